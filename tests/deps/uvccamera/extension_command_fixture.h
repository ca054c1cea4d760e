#pragma once

// One simulated camera and an extension controller on it; helpers to read what
// went over the wire for one selector.

#include <memory>
#include <vector>

#include "sim_camera_fixture.h"

namespace orlo_test {

using Bytes = std::vector<std::uint8_t>;

// What the driver reports for a request the device stalled.
const HRESULT kGenFailure = MakeHresult(0x8007001Fu);

class ExtensionCommandTest : public SimCameraTest {
protected:
    void SetUp() override {
        SimCameraTest::SetUp();
        camera_ = AddCamera();
        controller_ = std::make_unique<uvc::UVCCameraExtendController>(EntryFor(*camera_));
    }

    // Every request of one kind on a selector, oldest first.
    std::vector<sim::SimRequest> Wire(std::uint32_t selector, sim::SimOp op) const {
        return camera_->Requests(sim::SimMatch::Selector(selector, op));
    }
    // The payloads written to a selector, oldest first.
    std::vector<Bytes> Writes(std::uint32_t selector) const {
        std::vector<Bytes> payloads;
        for (const auto& request : Wire(selector, sim::SimOp::Set)) payloads.push_back(request.data);
        return payloads;
    }
    // The single payload written to a selector (empty when not exactly one).
    Bytes OnlyWrite(std::uint32_t selector) const {
        const auto payloads = Writes(selector);
        return payloads.size() == 1 ? payloads[0] : Bytes{};
    }
    // A controller of a camera that is gone: no interface, nothing sent.
    std::unique_ptr<uvc::UVCCameraExtendController> UnpluggedController() {
        camera_->Unplug();
        return std::make_unique<uvc::UVCCameraExtendController>(EntryFor(*camera_));
    }
    template <class T>
    T Family() {
        T copy;
        camera_->WithFamily<T>([&copy](T& state) { copy = state; });
        return copy;
    }

    std::shared_ptr<sim::SimCamera> camera_;
    std::unique_ptr<uvc::UVCCameraExtendController> controller_;
};

// Bytes [from, from + count) of a payload.
inline Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

}  // namespace orlo_test
