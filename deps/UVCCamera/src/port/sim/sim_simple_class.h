#pragma once

// The camera in its simple-class personality: a vendor USB device (4255:1234)
// driven with vendor control requests on interface 0 and two bulk endpoints.
// It takes a firmware image in 512 KiB pieces and checks it against its MD5
// trailer, restarts as a UVC camera when told to, serves files from its
// storage, takes photos and streams data for the speed test.
//
// The state below is the family's state of a SimCamera (family<T>() /
// WithFamily<T>()); tests change the settings to script the device.

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "port/clock.h"
#include "port/sim/sim_request.h"

namespace sim {

class SimCamera;

constexpr std::uint16_t kSimSimpleClassVendorId = 0x4255;
constexpr std::uint16_t kSimSimpleClassProductId = 0x1234;

struct SimSimpleClassDevice {
    // What a flash does to the camera once it is told to return to UVC mode.
    enum class Outcome {
        NewVersion,   // restarts with the image's version
        SameVersion,  // restarts with the version it had
        NeverReturns  // stays off the bus
    };

    // ---- settings
    Outcome outcome = Outcome::NewVersion;
    // The version a flashed image carries; empty: the current one with its build number + 1.
    std::string image_version;
    // From the return command to the UVC camera's reappearance, with and without an image to write.
    port::Clock::Duration write_and_restart_time = std::chrono::seconds(12);
    port::Clock::Duration restart_time = std::chrono::seconds(3);
    // Bytes per second on either bulk endpoint.
    std::uint32_t bulk_rate = 40 * 1000 * 1000;
    // Endpoints (0x01, 0x82) that stop answering: transfers end only by their time-out.
    std::set<std::uint8_t> stalled_endpoints;
    // The control pipe stops answering: vendor requests end only by their time-out,
    // and one without a time-out waits while the device stays wedged.
    bool control_wedged = false;
    // The IN endpoint answers every read at once, with no data.
    bool empty_reads = false;
    // Status reads deliver at most this many bytes of their block (a short answer).
    std::size_t status_bytes = 0xFFFF;
    // Files whose download fails with 0x71 (cannot be read).
    std::set<std::string> unreadable;
    // Status reads that answer "not ready yet" before the size of a download is known.
    int download_ready_after = 1;
    // The state the camera shows after a download's data went out (0 and 2 end the exchange).
    std::uint8_t download_end_state = 2;
    // Where the next photo is stored (its raw twin gets ".raw" for ".jpg").
    std::string photo_path = "A:\\DCIM\\IMG0001.jpg";
    // Status reads before photo mode and a capture are reported.
    int photo_mode_after = 2;
    int photo_capture_after = 3;

    // Storage by camera path as the host names it.
    std::map<std::string, std::vector<std::uint8_t>> storage;

    // What the camera is doing; a restart forgets it.
    struct Session {
        // Firmware upload (command 4).
        std::uint32_t upload_size = 0;
        std::string upload_path;
        std::uint8_t upload_state = 0;  // 1 receiving, 2 accepted, 3 rejected
        std::vector<std::uint8_t> upload_data;
        // File download (command 5).
        std::string download_path;
        std::uint8_t download_state = 0;
        std::int32_t download_size = 0;
        int download_polls = 0;
        std::vector<std::uint8_t> download_pending;  // still to go out on 0x82
        // Photo (command 6).
        bool photo_mode = false;
        int photo_mode_polls = 0;
        bool capturing = false;
        int capture_polls = 0;
        std::string last_photo;
        // Speed test (command 1).
        bool streaming = false;
    } session;

    // What happened, for tests.
    int upload_pieces = 0;
    std::vector<std::uint8_t> accepted_image;  // the last image that passed its check
    int rejected_images = 0;
    std::vector<std::string> downloads;  // paths asked for, in order
    int photos_taken = 0;
    std::uint64_t streamed_bytes = 0;
    int return_commands = 0;
};

// Fills a new camera's storage with its factory log files.
void InstallSimpleClassDevice(SimCamera& camera);

// The device's answers, run by ProcessRequest with the camera's lock held.
// request carries the setup (flags = bmRequestType, id = wValue) or the bulk
// endpoint (id); data is the host's buffer. Status: 0 or a negative libusb error;
// bytes_returned: the bytes moved. *takes: how long the bulk transfer lasted.
HRESULT AnswerSimpleClassControl(SimCamera& camera, SimRequest& request, std::uint8_t* data);
HRESULT AnswerSimpleClassBulk(SimCamera& camera, SimRequest& request, std::uint8_t* data, std::uint32_t timeout_ms,
                              port::Clock::Duration* takes);
// Whether a bulk transfer on endpoint would get an answer now.
bool SimpleClassEndpointReady(const SimSimpleClassDevice& device, std::uint8_t endpoint);

}  // namespace sim
