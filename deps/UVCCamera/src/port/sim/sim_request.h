#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "port/clock.h"
#include "port/guid.h"
#include "port/status.h"

namespace sim {

// Which of the camera's interfaces a request came through.
enum class SimChannel {
    ExtensionUnit,  // property requests on the vendor extension unit
    KsProperty,     // property requests on any other property set
    CameraControl,  // standard camera controls (pan, tilt, zoom, focus, exposure…)
    VideoProcAmp,   // standard picture controls (brightness, contrast, white balance…)
    UsbControl,     // vendor control transfers of the simple-class USB device
    UsbBulk,        // bulk transfers of the simple-class USB device
};

enum class SimOp {
    SizeQuery,  // a get without data
    Get,
    Set,
    Range,  // the range of a standard control
};

// One request as it reached the camera, kept in the camera's journal.
struct SimRequest {
    std::uint64_t sequence = 0;
    port::Clock::Duration time{0};  // on the simulated clock
    SimChannel channel = SimChannel::KsProperty;
    SimOp op = SimOp::Get;
    port::Guid set;
    std::uint32_t id = 0;  // the selector for the extension unit
    std::uint32_t flags = 0;
    std::vector<std::uint8_t> property;  // the request block as sent
    std::uint32_t length = 0;            // data length the host passed
    // Set: the bytes the host sent. Get: the bytes the camera delivered.
    std::vector<std::uint8_t> data;
    HRESULT status = S_OK;
    std::uint32_t bytes_returned = 0;
};

// Selects requests for faults and journal queries; unset fields match anything.
struct SimMatch {
    std::optional<SimChannel> channel;
    std::optional<SimOp> op;
    std::optional<std::uint32_t> id;

    bool Matches(const SimRequest& request) const {
        return (!channel || *channel == request.channel) && (!op || *op == request.op) &&
               (!id || *id == request.id);
    }
    // Requests on one extension-unit selector, optionally of one kind.
    static SimMatch Selector(std::uint32_t selector, std::optional<SimOp> op = std::nullopt) {
        return {SimChannel::ExtensionUnit, op, selector};
    }
};

std::string Describe(const SimRequest& request);
inline std::ostream& operator<<(std::ostream& os, const SimRequest& request) { return os << Describe(request); }

}  // namespace sim
