#pragma once

#include <string>

namespace AlibabaCloud {
namespace OSS {
namespace internal {

// The <Code> and <Message> of the service's XML error body; false when the body has neither.
bool ParseErrorReply(const std::string& body, std::string* code, std::string* message);

}  // namespace internal
}  // namespace OSS
}  // namespace AlibabaCloud
