/*
 * Wraps the extension-unit transfers for commands that need just one byte, and supplies the
 * refusal and bit-text helpers used for logging.
 */
#include "win/extension_unit_commands.h"

#include "uvc_log.h"

bool RefuseCommand(const char* operation, const std::string& detail) {
    UVC_LOG(WARNING) << "assert failed! " << operation << ": " << detail;
    return false;
}

std::string BitsText(std::uint32_t value, int width) {
    std::string text;
    // BitsText(5, 8) gives "00000101"; width must not exceed 32, the size of the shifted value.
    for (int bit = width - 1; bit >= 0; --bit) text += ((value >> bit) & 1u) ? '1' : '0';
    return text;
}

bool WriteByteCommand(port::KsControl* ks, std::uint32_t selector, int value) {
    ExtensionUnitPayload payload{};
    payload[0] = static_cast<std::uint8_t>(value & 0xFF);
    return SUCCEEDED(WriteExtensionUnit(ks, selector, payload));
}

bool ReadByteCommand(port::KsControl* ks, std::uint32_t selector, const std::function<void(std::uint8_t)>& deliver) {
    ExtensionUnitPayload reply{};
    const HRESULT hr = ReadExtensionUnit(ks, selector, &reply);
    // ReadExtensionUnit yields S_OK or a failing status, so this returns false and deliver is not
    // called.
    if (hr != S_OK) return SUCCEEDED(hr);
    deliver(reply[0]);
    return true;
}
