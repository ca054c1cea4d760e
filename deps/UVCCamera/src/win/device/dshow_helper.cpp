/*
 * Lists the supported video-input devices and finds a listed one again to bind its capture filter.
 * Both paths enumerate afresh through EnumerateVideoInputs. GetCaptureDeviceList reads the vendor
 * and product ids out of each display name and keeps the supported devices; FindCaptureDevice
 * later matches such an entry by its two names.
 */
#include "win/device/dshow_helper.h"

#include <cctype>
#include <sstream>
#include <string_view>

#include "supported_devices.h"
#include "uvc_log.h"

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Only the text is lowered, so the marker must be given in lower case.
bool MarkerAt(std::string_view s, std::size_t pos, std::string_view marker) {
    if (pos + marker.size() > s.size()) return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[pos + i])) != marker[i]) return false;
    }
    return true;
}

// Start of the last occurrence of a lower-case marker that ends at or before limit.
std::size_t LastMarkerEndingBy(std::string_view s, std::string_view marker, std::size_t limit) {
    if (limit == npos || limit < marker.size()) return npos;
    // With limit 10 and a marker of 4 characters the first position tried is 6, covering 6 to 9.
    // The decrement inside the condition lets position 0 be tried without the unsigned counter
    // wrapping round.
    for (std::size_t pos = limit - marker.size() + 1; pos-- > 0;) {
        if (MarkerAt(s, pos, marker)) return pos;
    }
    return npos;
}

// Last position of c before limit.
std::size_t LastCharBefore(std::string_view s, char c, std::size_t limit) {
    // An npos limit is passed on, so one failed step makes the whole chain in MatchDevicePath
    // fail.
    if (limit == npos || limit == 0) return npos;
    const std::size_t pos = s.rfind(c, limit - 1);
    return pos;
}

// The vendor and product groups of the expression
//   \b(.*VID_)(.*)(&PID_)(.*)(&MI_)(.*)(#.*&)(.*)(&.*)(&.*)(.*#)(.*)
// searched case-insensitively, as its leftmost greedy match assigns them. The
// expression is evaluated directly: a backtracking engine needs seconds for a
// hundred characters of '&' and recurses once per character.
bool MatchDevicePath(std::string_view path, std::string_view* vendor, std::string_view* product) {
    // Works line by line, because '.' in the expression does not match a line break.
    std::size_t line_start = 0;
    while (line_start <= path.size()) {
        std::size_t line_end = path.find_first_of("\r\n", line_start);
        if (line_end == npos) line_end = path.size();
        const std::string_view s = path.substr(line_start, line_end - line_start);
        // Latest '#' from which "#…&", "&…", "&…" and "…#" can still follow.
        std::size_t pos = LastCharBefore(s, '#', s.size());
        // Walks back from the end. In "usb#vid_1234&pid_5678&mi_00#7&1a&0&00#x" it starts at the
        // '#' before x, steps over "&00", "&0" and "&1a", and finds the '#' after "mi_00". The
        // markers before that give vendor "1234" and product "5678".
        for (int i = 0; i < 3; ++i) pos = LastCharBefore(s, '&', pos);
        const std::size_t hash = LastCharBefore(s, '#', pos);
        const std::size_t mi = LastMarkerEndingBy(s, "&mi_", hash);
        const std::size_t pid = LastMarkerEndingBy(s, "&pid_", mi);
        const std::size_t vid = LastMarkerEndingBy(s, "vid_", pid);
        if (vid != npos) {
            *vendor = s.substr(vid + 4, pid - (vid + 4));
            *product = s.substr(pid + 5, mi - (pid + 5));
            return true;
        }
        line_start = line_end + 1;
    }
    return false;
}

// Reading stops at the first character that is not a hex digit: "1234" gives 0x1234. Text without
// digits gives 0, and a value too large for 16 bits gives 0xFFFF.
std::uint16_t ReadHex16(std::string_view text) {
    std::istringstream stream{std::string(text)};
    std::uint16_t value = 0;
    stream >> std::hex >> value;
    return value;
}

// The monikers are meant for use only when status is S_OK.
struct Enumeration {
    HRESULT status = S_OK;
    std::vector<std::shared_ptr<port::Moniker>> monikers;
};

// Creates the enumerator and lists the video-input category; logs as both
// discovery and re-discovery do.
Enumeration EnumerateVideoInputs(bool log_empty) {
    Enumeration result;
    std::shared_ptr<port::DeviceEnumerator> enumerator;
    HRESULT hr = port::GetBackend()->CreateDeviceEnumerator(&enumerator);
    if (FAILED(hr) || !enumerator) {
        result.status = FAILED(hr) ? hr : E_FAIL;
        UVC_LOG(ERROR) << "CoCreateInstance failed! hr= " << result.status;
        return result;
    }
    hr = enumerator->EnumerateVideoInputDevices(&result.monikers);
    if (FAILED(hr)) {
        UVC_LOG(ERROR) << "Couldn't create class enumerator! hr= " << hr;
        result.status = hr;
    } else if (hr == S_FALSE || result.monikers.empty()) {
        if (log_empty) UVC_LOG(ERROR) << "Couldn't create class enumerator!";
        // An empty category arrives as a success code and is turned into a failure here, so
        // callers need only compare with S_OK.
        result.status = E_FAIL;
    }
    return result;
}

}  // namespace

// Leaves both outputs untouched when the path is too long or does not match, so callers set their
// defaults beforehand.
void GetVidPidFromDevicePath(const std::string& path, std::uint16_t* vendor_id, std::uint16_t* product_id) {
    if (!vendor_id || !product_id) return;
    if (path.size() > kMaxDevicePathLength) {
        UVC_LOG(WARNING) << "device path of " << path.size() << " characters not parsed";
        return;
    }
    std::string_view vendor;
    std::string_view product;
    if (!MatchDevicePath(path, &vendor, &product)) return;
    *vendor_id = ReadHex16(vendor);
    *product_id = ReadHex16(product);
}

// Appends to the list without clearing it. Devices whose names cannot be read are skipped.
HRESULT GetCaptureDeviceList(std::vector<CaptureDeviceInfo>* list) {
    if (!list) return E_POINTER;
    Enumeration devices = EnumerateVideoInputs(false);
    if (devices.status != S_OK) return devices.status;

    std::int32_t kept = 0;
    for (const auto& moniker : devices.monikers) {
        std::string display_name;
        if (FAILED(moniker->GetDisplayName(&display_name))) continue;
        std::uint16_t vendor_id = 0xFFFF;
        std::uint16_t product_id = 0xFFFF;
        GetVidPidFromDevicePath(display_name, &vendor_id, &product_id);
        std::string friendly_name;
        if (FAILED(moniker->ReadFriendlyName(&friendly_name))) continue;
        if (IsSupportedDevice(vendor_id, product_id)) {
            // The index counts kept devices only: if the first of three is unsupported, the other
            // two get 0 and 1.
            list->push_back({friendly_name, display_name, kept});
            ++kept;
        }
    }
    return S_OK;
}

// Writes *filter only when it returns S_OK. No match, or a match that cannot be bound, gives
// S_FALSE, so callers must not test with SUCCEEDED.
HRESULT FindCaptureDevice(const CaptureDeviceInfo& entry, std::shared_ptr<port::CaptureFilter>* filter) {
    if (!filter) return E_POINTER;
    Enumeration devices = EnumerateVideoInputs(true);
    if (devices.status != S_OK) return devices.status;

    for (const auto& moniker : devices.monikers) {
        std::string display_name;
        std::string friendly_name;
        if (FAILED(moniker->GetDisplayName(&display_name))) continue;
        if (FAILED(moniker->ReadFriendlyName(&friendly_name))) continue;
        // Both names must agree, since two devices can share a friendly name.
        if (friendly_name != entry.friendly_name || display_name != entry.display_name) continue;
        std::shared_ptr<port::CaptureFilter> bound;
        if (SUCCEEDED(moniker->BindToFilter(&bound)) && bound) {
            *filter = std::move(bound);
            return S_OK;
        }
    }
    return S_FALSE;
}
