#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace AlibabaCloud {
namespace OSS {

// One object upload; the content is read from its current position to its end, in pieces.
class PutObjectRequest {
public:
    PutObjectRequest(const std::string& bucket, const std::string& key, const std::shared_ptr<std::iostream>& content)
        : bucket_(bucket), key_(key), content_(content) {}

    const std::string& Bucket() const { return bucket_; }
    const std::string& Key() const { return key_; }
    const std::shared_ptr<std::iostream>& Body() const { return content_; }

private:
    std::string bucket_;
    std::string key_;
    std::shared_ptr<std::iostream> content_;
};

}  // namespace OSS
}  // namespace AlibabaCloud
