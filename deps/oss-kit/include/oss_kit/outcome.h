/*
 * Carries what an upload returns: a success with the object's ETag, or an error with a code and a
 * message. Callers ask isSuccess() first and then read the matching half; the other half is
 * default-constructed, so reading it gives empty strings.
 */
#pragma once

#include <string>

namespace AlibabaCloud {
namespace OSS {

class OssError {
public:
    OssError() = default;
    OssError(const std::string& code, const std::string& message) : code_(code), message_(message) {}

    const std::string& Code() const { return code_; }
    const std::string& Message() const { return message_; }

private:
    std::string code_;
    std::string message_;
};

class PutObjectResult {
public:
    PutObjectResult() = default;
    explicit PutObjectResult(const std::string& etag) : etag_(etag) {}
    const std::string& ETag() const { return etag_; }

private:
    std::string etag_;
};

// Either a result (success) or an error; the error of a success is empty.
class PutObjectOutcome {
public:
    // The constructor chosen fixes the state for good, and no default constructor exists, so
    // success_ is never left unset.
    explicit PutObjectOutcome(const PutObjectResult& result) : success_(true), result_(result) {}
    explicit PutObjectOutcome(const OssError& error) : success_(false), error_(error) {}

    bool isSuccess() const { return success_; }
    const OssError& error() const { return error_; }
    const PutObjectResult& result() const { return result_; }

private:
    bool success_;
    PutObjectResult result_;
    OssError error_;
};

}  // namespace OSS
}  // namespace AlibabaCloud
