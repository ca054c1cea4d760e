// The gimbal command channel: framed commands written to selector 4 and, for
// commands with an answer, the framed reply read back from it.
#include <cstring>
#include <vector>

#include "uvc_log.h"
#include "win/extension_unit_commands.h"
#include "win/motion/gimbal_frame.h"
#include "win/uvc_camera_win.h"

namespace {

// Querying and setting parameters use different command bytes; ExchangeGimbalParam picks one by
// whether n is zero.
constexpr std::uint8_t kGimbalVersion = 0x03, kGimbalCommand30 = 0x30, kGimbalCommand32 = 0x32,
                       kGimbalCommand41 = 0x41, kGimbalParamQuery = 0x40, kGimbalParam = 0x04;
constexpr std::size_t kGimbalParamSize = 4;
constexpr std::size_t kMaxGimbalParams = kGimbalMaxPayload / kGimbalParamSize;  // 62

// Reply offsets: the length byte, then the payload.
constexpr std::size_t kReplyLength = kGimbalLengthOffset, kReplyPayload = kGimbalPayloadOffset;
// Four header bytes plus a 32-bit version: a reply needs at least 8 bytes to hold one.
constexpr std::size_t kVersionReplyMinimum = kReplyPayload + sizeof(std::uint32_t);
// Offsets within the frame, not the payload: these are the first three payload bytes, after the
// four of the header.
constexpr std::size_t kParamReplyStatus = 4, kParamReplyFlags = 5, kParamReplyValid = 6;

// Builds the frame into *frame and writes it; the frame stays there so a
// following read starts from it.
HRESULT WriteGimbalFrame(port::KsControl* ks, std::uint8_t command, const std::uint8_t* payload,
                         std::size_t length, ExtensionUnitPayload* frame) {
    if (!BuildGimbalFrame(command, payload, length, frame)) return E_INVALIDARG;
    return WriteExtensionUnit(ks, kSelectorGimbal, *frame);
}

bool SendGimbalFrame(port::KsControl* ks, std::uint8_t command, const std::uint8_t* payload,
                     std::size_t length) {
    // Callers pass the result of GetKsControlInterface unchecked, so null is caught here. Their
    // temporary shared_ptr lives until this call returns, which keeps ks valid.
    if (!ks) return false;
    ExtensionUnitPayload frame{};
    return SUCCEEDED(WriteGimbalFrame(ks, command, payload, length, &frame));
}

// The three flags of a parameter reply: a clear bit means the flag is set.
void TakeParamFlags(std::uint8_t bits, std::uint8_t flags[3]) {
    // Bits 0 to 2 map to flags[0] to flags[2]; bits of 0x05 give {0, 1, 0}.
    for (int i = 0; i < 3; ++i) flags[i] = ((bits >> i) & 1u) == 0 ? 1 : 0;
}

}  // namespace

bool WinUVCCameraExtendController::GetPTZVersionInfo(PTZVersionInfo* info) {
    if (!info) return false;
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    ExtensionUnitPayload frame{};
    HRESULT hr = WriteGimbalFrame(ks.get(), kGimbalVersion, nullptr, 0, &frame);
    // A success code other than S_OK ends the exchange with true and *info untouched.
    if (hr != S_OK) return SUCCEEDED(hr);
    ExtensionUnitTransfer transfer;
    hr = ReadExtensionUnit(ks.get(), kSelectorGimbal, &frame, &transfer);
    if (hr != S_OK) return SUCCEEDED(hr);
    UVC_LOG(INFO) << "GetDeviceInfo: " << BytesToHexString(frame.data(), static_cast<int>(transfer.delivered));
    if (transfer.delivered < kVersionReplyMinimum) {
        UVC_LOG(ERROR) << "GetPTZVersionInfo: reply of " << transfer.delivered << " bytes holds no version";
        return false;
    }
    info->version = port::GetLe32(&frame[kReplyPayload]);
    std::memcpy(info->data, &frame[kVersionReplyMinimum], sizeof(info->data));
    return true;
}

bool WinUVCCameraExtendController::SendGimbalCommand30() {
    return SendGimbalFrame(GetKsControlInterface().get(), kGimbalCommand30, nullptr, 0);
}

bool WinUVCCameraExtendController::QueryGimbalCommand30(int* value) {
    if (!value) return false;
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    // Nothing is written: the reply of an earlier command 0x30 is read.
    ExtensionUnitPayload frame{};
    // An empty payload cannot be refused, so the result is not checked. The frame carries length
    // 0, which the test below tells from an answer.
    BuildGimbalFrame(kGimbalCommand30, nullptr, 0, &frame);
    ExtensionUnitTransfer transfer;
    const HRESULT hr = ReadExtensionUnit(ks.get(), kSelectorGimbal, &frame, &transfer);
    if (hr != S_OK) return SUCCEEDED(hr);
    // The answer is one byte at offset 4, so at least 5 bytes must have arrived.
    if (frame[kReplyLength] != 1 || transfer.delivered <= kReplyPayload) return false;
    *value = frame[kReplyPayload];
    return true;
}

bool WinUVCCameraExtendController::SendGimbalCommand32(const std::uint8_t payload[3]) {
    if (!payload) return false;
    return SendGimbalFrame(GetKsControlInterface().get(), kGimbalCommand32, payload, 3);
}

bool WinUVCCameraExtendController::SendGimbalCommand41() {
    return SendGimbalFrame(GetKsControlInterface().get(), kGimbalCommand41, nullptr, 0);
}

bool WinUVCCameraExtendController::ExchangeGimbalParam(bool* ok, std::uint8_t flags[3], bool* valid,
                                                       std::uint8_t n, std::int32_t value) {
    if (!ok || !flags || !valid) return false;
    // 62 parameters take 248 of the 249 payload bytes; 63 would need 252.
    if (n > kMaxGimbalParams) {
        return RefuseCommand("ExchangeGimbalParam", std::to_string(n) + " parameters, at most " +
                                                        std::to_string(kMaxGimbalParams));
    }
    auto ks = GetKsControlInterface();
    if (!ks) return false;
    const std::uint8_t command = n == 0 ? kGimbalParamQuery : kGimbalParam;
    // Only the first parameter carries value, the others stay zero. With n = 3 and value = 1 the
    // 12 bytes are 01 00 00 00 and eight zeros.
    std::vector<std::uint8_t> payload(kGimbalParamSize * n, 0);
    if (n >= 1) port::PutLe32(payload.data(), static_cast<std::uint32_t>(value));

    ExtensionUnitPayload frame{};
    // For n = 0 the vector is empty and its data pointer may be null, which BuildGimbalFrame
    // accepts with length 0.
    HRESULT hr = WriteGimbalFrame(ks.get(), command, payload.data(), payload.size(), &frame);
    if (hr != S_OK) return SUCCEEDED(hr);
    ExtensionUnitTransfer transfer;
    hr = ReadExtensionUnit(ks.get(), kSelectorGimbal, &frame, &transfer);
    if (hr != S_OK) return SUCCEEDED(hr);

    *valid = false;
    // Before the read this byte held the request's length, 0 for a query or a multiple of 4 for a
    // set, so a leftover request cannot match the expected 3 or 2.
    const std::uint8_t length = frame[kReplyLength];
    const std::size_t needed = kReplyPayload + length;  // only answers the camera really sent count
    // A query's answer carries a third byte, its validity.
    const std::uint8_t expected = n == 0 ? 3 : 2;
    // A query needs 7 delivered bytes, a set 6. Otherwise *ok and flags keep what the caller had
    // in them.
    if (length == expected && transfer.delivered >= needed) {
        *ok = frame[kParamReplyStatus] == 0;
        TakeParamFlags(frame[kParamReplyFlags], flags);
        *valid = n >= 1 || frame[kParamReplyValid] == 1;
    }
    return true;
}
