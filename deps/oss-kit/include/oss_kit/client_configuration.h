#pragma once

#include <string>

namespace AlibabaCloud {
namespace OSS {

struct ClientConfiguration {
    // Longest wait for the connection (TCP and TLS) to be set up.
    long connectTimeoutMs = 10000;
    // The request fails when no byte moves in either direction for this long; a stall limit,
    // not a total one, so large images on slow links still go through.
    long requestTimeoutMs = 30000;
    // PEM file of further certificate authorities trusted besides the system's; empty for none.
    std::string extraCaFile;
    // Plain http is refused; with this set it is allowed for a loopback endpoint only.
    bool allowHttpForLoopback = false;
};

}  // namespace OSS
}  // namespace AlibabaCloud
