#pragma once

#include "oss_kit/client_configuration.h"
#include "oss_kit/outcome.h"
#include "oss_kit/put_object_request.h"

#include <string>

namespace AlibabaCloud {
namespace OSS {

// Client of one storage endpoint with one set of (temporary) credentials. Nothing it reports
// carries the credentials or the request signature.
class OssClient {
public:
    OssClient(const std::string& endpoint, const std::string& accessKeyId, const std::string& accessKeySecret,
              const std::string& securityToken, const ClientConfiguration& configuration);
    ~OssClient();
    OssClient(const OssClient&) = delete;
    OssClient& operator=(const OssClient&) = delete;

    // Uploads the request's content as the object `key` of `bucket`.
    PutObjectOutcome PutObject(const PutObjectRequest& request) const;

private:
    std::string RedactCredentials(std::string text, const std::string& signature) const;

    std::string endpoint_;
    std::string access_key_id_;
    std::string access_key_secret_;
    std::string security_token_;
    ClientConfiguration configuration_;
};

}  // namespace OSS
}  // namespace AlibabaCloud
