#pragma once

namespace AlibabaCloud {
namespace OSS {

// One-time global set-up and tear-down of the kit's transport; safe to call more than once.
void InitializeSdk();
void ShutdownSdk();
bool IsSdkInitialized();

}  // namespace OSS
}  // namespace AlibabaCloud
