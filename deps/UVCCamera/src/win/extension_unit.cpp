/*
 * Carries byte payloads to and from the camera's vendor extension unit through KsProperty. Reads
 * and writes both ask for the selector's size first and then transfer exactly that many bytes
 * through a temporary buffer, because the selector's size and the fixed 255-byte payload may
 * differ. BuildExtensionUnitRequest makes the header for all of these calls; the flags alone tell
 * a get from a set.
 */
#include "win/extension_unit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "uvc_log.h"

namespace {

// Asks the camera how many bytes the selector holds. S_OK with the size, or the
// failing status; a success without a size is refused since the transfer that
// follows would carry nothing the camera sent.
HRESULT QuerySelectorSize(port::KsControl* ks, std::uint32_t selector, std::uint32_t* size) {
    auto request = BuildExtensionUnitRequest(selector, port::kPropertyTypeGet | port::kPropertyTypeTopology);
    std::uint32_t returned = 0;
    const HRESULT hr = ks->KsProperty(request.data(), port::kPropertyNodeRequestSize, nullptr, 0, &returned);
    // With no output buffer, ERROR_MORE_DATA is the expected answer and returned holds the needed
    // size. A plain success brings no size to work with and is turned into E_FAIL.
    if (hr != HRESULT_FROM_WIN32(ERROR_MORE_DATA)) {
        if (FAILED(hr)) return hr;
        UVC_LOG(ERROR) << "extension unit selector " << selector << ": size query answered " << HresultText(hr)
                   << " without a size";
        return E_FAIL;
    }
    // Zero would leave nothing to transfer, and the upper bound limits the buffers that the
    // callers allocate from this size.
    if (returned == 0 || returned > kExtensionUnitMaxSelectorSize) {
        UVC_LOG(ERROR) << "extension unit selector " << selector << ": unusable size " << returned;
        return E_FAIL;
    }
    *size = returned;
    return S_OK;
}

}  // namespace

std::array<std::uint8_t, port::kPropertyNodeRequestSize> BuildExtensionUnitRequest(std::uint32_t selector,
                                                                                   std::uint32_t flags) {
    std::array<std::uint8_t, port::kPropertyNodeRequestSize> request{};
    std::copy(kExtensionUnitSet.bytes.begin(), kExtensionUnitSet.bytes.end(), request.begin());
    // The 16-byte set id fills bytes 0..15, so the three little-endian fields start at 16, 20 and
    // 24. Bytes 28..31 stay zero.
    port::PutLe32(&request[16], selector);
    port::PutLe32(&request[20], flags);
    port::PutLe32(&request[24], kExtensionUnitNode);
    return request;
}

HRESULT ReadExtensionUnit(port::KsControl* ks, std::uint32_t selector, ExtensionUnitPayload* payload,
                          ExtensionUnitTransfer* transfer) {
    if (!ks || !payload) return E_POINTER;
    std::uint32_t n = 0;
    HRESULT hr = QuerySelectorSize(ks, selector, &n);
    if (hr != S_OK) return hr;

    std::vector<std::uint8_t> buffer(n, 0);
    // The caller's payload is also placed in the buffer handed to the get, cut to n bytes if the
    // selector is smaller.
    std::memcpy(buffer.data(), payload->data(), std::min<std::uint32_t>(n, kExtensionUnitPayloadSize));
    auto request = BuildExtensionUnitRequest(selector, port::kPropertyTypeGet | port::kPropertyTypeTopology);
    std::uint32_t returned = 0;
    hr = ks->KsProperty(request.data(), port::kPropertyNodeRequestSize, buffer.data(), n, &returned);
    // Callers return SUCCEEDED(hr) for anything but S_OK, so another success code passed on here
    // would report success without data.
    if (hr != S_OK) {
        if (FAILED(hr)) return hr;
        UVC_LOG(ERROR) << "extension unit selector " << selector << ": read ended with " << HresultText(hr);
        return E_FAIL;
    }
    // Only what the camera actually sent counts; the rest of the payload is zero.
    const std::uint32_t delivered = std::min({returned, n, kExtensionUnitPayloadSize});
    // Cleared only after the transfer succeeded, which keeps the payload unchanged on failure and
    // leaves no old bytes behind a short reply.
    payload->fill(0);
    std::memcpy(payload->data(), buffer.data(), delivered);
    if (transfer) *transfer = {n, delivered};
    return S_OK;
}

HRESULT WriteExtensionUnit(port::KsControl* ks, std::uint32_t selector, const ExtensionUnitPayload& payload) {
    if (!ks) return E_POINTER;
    std::uint32_t n = 0;
    HRESULT hr = QuerySelectorSize(ks, selector, &n);
    if (hr != S_OK) return hr;

    std::vector<std::uint8_t> buffer(n, 0);
    // For a 52-byte selector the first 52 payload bytes travel; for a 300-byte one all 255 do,
    // followed by 45 zeros.
    std::memcpy(buffer.data(), payload.data(), std::min<std::uint32_t>(n, kExtensionUnitPayloadSize));
    auto request = BuildExtensionUnitRequest(selector, port::kPropertyTypeSet | port::kPropertyTypeTopology);
    std::uint32_t returned = 0;
    return ks->KsProperty(request.data(), port::kPropertyNodeRequestSize, buffer.data(), n, &returned);
}
