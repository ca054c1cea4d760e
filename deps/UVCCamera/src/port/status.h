#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Result codes of the camera port, in the HRESULT form the library's logic is
// written against: negative means failure, 0 and other non-negative values success.
using HRESULT = std::int32_t;

constexpr HRESULT MakeHresult(std::uint32_t code) { return static_cast<HRESULT>(code); }

// Wraps a Win32-style error number the way the device driver reports it.
constexpr HRESULT HRESULT_FROM_WIN32(std::uint32_t error) {
    return error == 0 ? 0 : MakeHresult((error & 0x0000FFFFu) | 0x80070000u);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = MakeHresult(0x80004002u);
constexpr HRESULT E_POINTER = MakeHresult(0x80004003u);
constexpr HRESULT E_FAIL = MakeHresult(0x80004005u);
constexpr HRESULT E_INVALIDARG = MakeHresult(0x80070057u);
constexpr HRESULT E_NOTIMPL = MakeHresult(0x80004001u);

constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
constexpr std::uint32_t ERROR_MORE_DATA = 234;
constexpr std::uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;
constexpr std::uint32_t ERROR_NOT_FOUND = 1168;
constexpr std::uint32_t ERROR_SET_NOT_FOUND = 1170;
constexpr std::uint32_t ERROR_BUSY = 170;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// "0x800700ea" for log lines.
inline std::string HresultText(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08x", static_cast<unsigned>(hr));
    return text;
}
