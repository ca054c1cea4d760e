/*
 * Plays a USB device that is driven by vendor control requests and two bulk endpoints. A host
 * sends a command block, then polls the status block of the same command, and a session shared by
 * all handlers records what the command started. An upload command opens the OUT endpoint for an
 * image. A download or the speed test opens the IN endpoint. Several state changes happen inside
 * the status reads, so a host that stops polling also stops the exchange. The return command takes
 * the camera off the bus and, unless the script says otherwise, schedules its restart as a UVC
 * camera with an empty session.
 */
#include "port/sim/sim_simple_class.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "firmware_version.h"
#include "port/bytes.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_protocol.h"
#include "port/sim/sim_registry.h"
#include "port/usb_port.h"

namespace sim {
namespace {

// Setup packets the firmware answers; anything else stalls the control pipe.
constexpr std::uint8_t kCommandType = 0x41, kCommandRequest = 0x01;
constexpr std::uint8_t kStatusType = 0xC1, kStatusRequest = 0x81;
constexpr std::uint8_t kEndpointOut = 0x01, kEndpointIn = 0x82;

constexpr std::uint16_t kSpeedTest = 1, kReturnToUvc = 2, kUpload = 4, kDownload = 5, kPhoto = 6;

// Bytes of each command's block.
std::uint16_t BlockSize(std::uint16_t command) {
    // The sizes follow from the layouts used below: 9 bytes before a path of 128 gives 137, 9
    // before 216 gives 225, and 2 before 128 gives 130. The 0 for an unknown command makes
    // AnswerSimpleClassControl stall the request.
    switch (command) {
    case kSpeedTest:
    case kReturnToUvc:
        return 1;
    case kUpload:
        return 137;
    case kDownload:
        return 225;
    case kPhoto:
        return 130;
    default:
        return 0;
    }
}

// The host sends the image in whole pieces of this size, zero-padded.
constexpr std::size_t kUploadPiece = 524288;
constexpr std::size_t kMd5Size = 16;
// Data on the IN endpoint goes out in packets of this size; the last one is padded.
constexpr std::size_t kMaxPacket = 512;

// Reported in byte 8 of the upload status. Receiving is the one state in which the OUT endpoint
// takes data.
constexpr std::uint8_t kUploadReceiving = 1, kUploadAccepted = 2, kUploadRejected = 3;
// Reported in byte 8 of the download status. Busy covers both the wait for the size and the time
// the data is going out.
constexpr std::uint8_t kDownloadBusy = 1, kDownloadUnavailable = 0x70, kDownloadUnreadable = 0x71;

// Rounds up to whole pieces: 600000 bytes give 2 pieces, 1048576 bytes, while an exact multiple
// stays as it is.
std::size_t PaddedUploadSize(std::uint32_t size) { return (size + kUploadPiece - 1) / kUploadPiece * kUploadPiece; }

// The firmware's own check: the image ends with the raw MD5 of everything before it.
bool TrailerMatches(const std::vector<std::uint8_t>& image) {
    // An image no longer than the trailer has no content to check, and the subtraction below would
    // wrap for a shorter one.
    if (image.size() <= kMd5Size) return false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_size = 0;
    if (EVP_Digest(image.data(), image.size() - kMd5Size, digest, &digest_size, EVP_md5(), nullptr) != 1 ||
        digest_size != kMd5Size) {
        return false;
    }
    return std::memcmp(digest, image.data() + image.size() - kMd5Size, kMd5Size) == 0;
}

std::vector<std::uint8_t> TextFile(const std::string& text) { return {text.begin(), text.end()}; }

// A small JPEG-framed picture and a raw frame one byte over 4 MiB, so fetching
// it takes more than one 4 MiB transfer.
std::vector<std::uint8_t> JpegBytes(int number) {
    // The photo number shifts the pattern, so consecutive photos differ in content. The result is
    // 4 + 3000 + 2 = 3006 bytes long.
    std::vector<std::uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xE0};
    for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7 + number));
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}

std::vector<std::uint8_t> RawBytes(int number) {
    std::vector<std::uint8_t> bytes(4194305);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + number);
    return bytes;
}

// Leaves the simple class: off the bus now, back as a UVC camera later (or never).
void ScheduleReturnToUvc(SimCamera& camera, SimSimpleClassDevice& device) {
    // An accepted image is what turns a plain return into a flash. The outcome, the version and
    // the longer delay all depend on it, and they are worked out here because the restart clears
    // the session.
    const bool flashing = device.session.upload_state == kUploadAccepted;
    std::string version = camera.state().info.firmware_version;
    if (flashing && device.outcome == SimSimpleClassDevice::Outcome::NewVersion) {
        version = device.image_version.empty() ? uvc::NextFirmwareBuild(version) : device.image_version;
    }
    // NeverReturns applies to a flash alone; a return without an accepted image still schedules
    // the restart.
    const bool returns = !(flashing && device.outcome == SimSimpleClassDevice::Outcome::NeverReturns);
    const auto delay = flashing ? device.write_and_restart_time : device.restart_time;
    // The restart below clears this again; with NeverReturns that restart is not scheduled.
    camera.state().status.upgrading = flashing;
    SimCamera* const self = &camera;
    // Handed to RunAfterRequest because this code runs inside the return command, with the
    // camera's lock held. The values are captured by copy, as this function has ended by the time
    // they are used.
    camera.RunAfterRequest([self, version, returns, delay] {
        self->Unplug();
        if (!returns) return;
        // The delay counts from the unplugging. The captured pointer does not keep the camera
        // alive, so it is compared with the listed cameras before anything is done through it.
        SimRegistry::Instance().clock().Schedule(delay, [self, version] {
            // Only a camera still in the simulated world restarts.
            for (auto& listed : SimRegistry::Instance().Cameras()) {
                if (listed.get() != self) continue;
                listed->UpdateState([&](SimCameraState& state) {
                    state.info.firmware_version = version;
                    state.status.upgrading = false;
                });
                // Clears the upload state too, otherwise the next return would count as another
                // flash. Settings, storage and the test counters are kept.
                listed->WithFamily<SimSimpleClassDevice>(
                    [](SimSimpleClassDevice& device) { device.session = {}; });
                listed->SetPersonality(Personality::Uvc);
                listed->Replug();
                return;
            }
        });
    });
}

// Carries out a command block whose length AnswerSimpleClassControl has matched to the command. It
// records the start of the work in the session; the progress comes later from Status and the bulk
// transfers.
HRESULT Command(SimCamera& camera, SimSimpleClassDevice& device, std::uint16_t command,
                const std::vector<std::uint8_t>& block) {
    auto& session = device.session;
    // The path runs from the offset to the first zero byte or to the end of the block.
    const auto path_at = [&block](std::size_t offset) {
        return TextUntilZero(std::vector<std::uint8_t>(block.begin() + offset, block.end()));
    };
    switch (command) {
    case kSpeedTest:
        session.streaming = block[0] == 1;
        return S_OK;
    case kReturnToUvc:
        ++device.return_commands;
        ScheduleReturnToUvc(camera, device);
        return S_OK;
    case kUpload:
        if (block[8] != 1) return S_OK;  // only "upload starts" means anything to the camera
        session.upload_size = port::GetLe32(block.data());
        session.upload_path = path_at(9);
        session.upload_data.clear();
        // A size of 16 or less cannot hold more than the trailer, so it is rejected before any
        // data. The OUT endpoint then stays closed and the host sees the rejection in the status.
        session.upload_state = session.upload_size > kMd5Size ? kUploadReceiving : kUploadRejected;
        if (session.upload_state == kUploadRejected) ++device.rejected_images;
        return S_OK;
    case kDownload:
        // The old exchange is dropped first, so leftover bytes of an earlier file cannot come out
        // ahead of the new one.
        session.download_pending.clear();
        session.download_size = 0;
        session.download_polls = 0;
        session.download_state = 0;
        session.download_path.clear();
        if (block[8] != 1) return S_OK;  // anything else ends the exchange
        session.download_path = path_at(9);
        device.downloads.push_back(session.download_path);
        // The unreadable set is looked at first, so a test can make a stored file fail without
        // removing it.
        session.download_state = device.unreadable.count(session.download_path)  ? kDownloadUnreadable
                                 : device.storage.count(session.download_path) ? kDownloadBusy
                                                                                : kDownloadUnavailable;
        return S_OK;
    case kPhoto:
        if (block[0] == 1 && !session.photo_mode) session.photo_mode_polls = 0;
        // A capture request during a running capture is ignored and does not restart its count.
        // Clearing the last photo keeps the status from reporting the previous one as the new
        // result.
        if (block[1] == 0x80 && !session.capturing) {
            session.capturing = true;
            session.capture_polls = 0;
            session.last_photo.clear();
        }
        return S_OK;
    }
    return port::kUsbErrorPipe;
}

// Stores the JPEG and its raw twin under the same number. With the default path the second file is
// A:\DCIM\IMG0001.raw; a path without .jpg gets no twin. A further photo at the same path replaces
// both.
void StorePhoto(SimSimpleClassDevice& device) {
    device.session.last_photo = device.photo_path;
    const int number = ++device.photos_taken;
    device.storage[device.photo_path] = JpegBytes(number);
    const auto jpg = device.photo_path.find(".jpg");
    if (jpg != std::string::npos) device.storage[device.photo_path.substr(0, jpg) + ".raw"] = RawBytes(number);
}

std::vector<std::uint8_t> Status(SimSimpleClassDevice& device, std::uint16_t command) {
    auto& session = device.session;
    std::vector<std::uint8_t> block(BlockSize(command), 0);
    switch (command) {
    case kSpeedTest:
        block[0] = session.streaming ? 1 : 0;
        break;
    case kUpload:
        port::PutLe32(block.data(), session.upload_size);
        block[8] = session.upload_state;
        PutTextField(&block, 9, 128, session.upload_path);
        break;
    case kDownload:
        // With download_ready_after at 1, the first poll reports size 0 and the second finds the
        // file. A 100-byte file then reports 100, while 512 bytes wait on the IN endpoint. Once
        // the size is set, further polls leave the pending data alone, so polling during the
        // transfer does not refill it.
        if (session.download_state == kDownloadBusy && session.download_size == 0 &&
            ++session.download_polls > device.download_ready_after) {
            const auto& file = device.storage[session.download_path];
            session.download_size = static_cast<std::int32_t>(file.size());
            session.download_pending = file;
            session.download_pending.resize((file.size() + kMaxPacket - 1) / kMaxPacket * kMaxPacket, 0);
        }
        port::PutLeInt32(block.data(), session.download_size);
        block[8] = session.download_state;
        PutTextField(&block, 9, 216, session.download_path);
        break;
    case kPhoto:
        // Captures count only in photo mode, but the poll that turns the mode on already counts
        // for one. With the defaults 2 and 3, a host asking for both at once sees the mode on poll
        // 2 and the stored photo on poll 4.
        if (!session.photo_mode && ++session.photo_mode_polls >= device.photo_mode_after) session.photo_mode = true;
        if (session.capturing && session.photo_mode && ++session.capture_polls >= device.photo_capture_after) {
            session.capturing = false;
            StorePhoto(device);
        }
        // Byte 1 is 0x80 while capturing, 0x81 once a photo is stored, and 0 when there is
        // neither.
        block[0] = session.photo_mode ? 1 : 0;
        if (session.capturing) block[1] = 0x80;
        else if (!session.last_photo.empty()) block[1] = 0x81;
        if (!session.last_photo.empty()) PutTextField(&block, 2, 128, session.last_photo);
        break;
    }
    return block;
}

// Runs while the state is receiving, which means fewer than the padded size has arrived, so the
// subtraction below cannot wrap. Bytes beyond the padded size are not taken, and the returned
// count shows that.
std::size_t ReceiveImage(SimSimpleClassDevice& device, const std::uint8_t* data, std::size_t length) {
    auto& session = device.session;
    const std::size_t padded = PaddedUploadSize(session.upload_size);
    const std::size_t moved = std::min(length, padded - session.upload_data.size());
    session.upload_data.insert(session.upload_data.end(), data, data + moved);
    ++device.upload_pieces;
    if (session.upload_data.size() < padded) return moved;
    // This has to come before the check, which looks for the MD5 in the last 16 bytes.
    session.upload_data.resize(session.upload_size);  // the padding is not part of the image
    if (TrailerMatches(session.upload_data)) {
        session.upload_state = kUploadAccepted;
        device.accepted_image = session.upload_data;
    } else {
        session.upload_state = kUploadRejected;
        ++device.rejected_images;
    }
    return moved;
}

// Streaming takes priority over a pending file. Its bytes count up across transfers: after 300
// bytes the next one starts with 44, which is 300 modulo 256.
std::size_t SendData(SimSimpleClassDevice& device, std::uint8_t* data, std::size_t length) {
    auto& session = device.session;
    if (session.streaming) {
        for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<std::uint8_t>(device.streamed_bytes + i);
        device.streamed_bytes += length;
        return length;
    }
    auto& pending = session.download_pending;
    const std::size_t moved = std::min(length, pending.size());
    std::memcpy(data, pending.data(), moved);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(moved));
    // The state changes with the last byte out, padding included, not when the size was reported.
    if (pending.empty()) session.download_state = device.download_end_state;
    return moved;
}

}  // namespace

void InstallSimpleClassDevice(SimCamera& camera) {
    auto& storage = camera.family<SimSimpleClassDevice>().storage;
    storage["A:\\AFLOG\\factory\\COMMON.txt"] = TextFile("boot count 41\nsensor ok\n");
    storage["A:\\AFLOG\\factory\\STAT.txt"] = TextFile("uptime 86400\nframes 2592000\n");
    storage["A:\\AFLOG\\factory\\FOCUS.txt"] = TextFile("focus calibration 12 34 56\n");
}

HRESULT AnswerSimpleClassControl(SimCamera& camera, SimRequest& request, std::uint8_t* data) {
    request.bytes_returned = 0;
    const auto& setup = request.property;
    const std::uint16_t command = static_cast<std::uint16_t>(request.id);
    const std::uint16_t index = port::GetLe16(&setup[4]);
    const bool is_command = setup[0] == kCommandType && setup[1] == kCommandRequest;
    const bool is_status = setup[0] == kStatusType && setup[1] == kStatusRequest;
    // The length must equal the block size exactly. The handlers index into the block by fixed
    // offsets, so this check comes before them.
    if ((!is_command && !is_status) || index != 0 || BlockSize(command) == 0 ||
        request.length != BlockSize(command) || !data) {
        return port::kUsbErrorPipe;
    }
    auto& device = camera.family<SimSimpleClassDevice>();
    if (is_command) {
        const HRESULT status = Command(camera, device, command, request.data);
        if (status == S_OK) request.bytes_returned = request.length;
        return status;
    }
    if (command == kReturnToUvc) return port::kUsbErrorPipe;  // nothing to report
    request.data = Status(device, command);
    // Cuts the block to the scripted length; bytes_returned then tells the host how short the
    // answer is.
    request.data.resize(std::min(request.data.size(), device.status_bytes));
    std::memcpy(data, request.data.data(), request.data.size());
    request.bytes_returned = static_cast<std::uint32_t>(request.data.size());
    return S_OK;
}

// A stalled endpoint is refused before anything else, even when data is waiting. Empty reads count
// as ready, because the device does answer them, with zero bytes.
bool SimpleClassEndpointReady(const SimSimpleClassDevice& device, std::uint8_t endpoint) {
    if (device.stalled_endpoints.count(endpoint)) return false;
    const auto& session = device.session;
    if (endpoint == kEndpointOut) return session.upload_state == kUploadReceiving;
    if (endpoint == kEndpointIn) return device.empty_reads || session.streaming || !session.download_pending.empty();
    return false;
}

HRESULT AnswerSimpleClassBulk(SimCamera& camera, SimRequest& request, std::uint8_t* data, std::uint32_t timeout_ms,
                              port::Clock::Duration* takes) {
    request.bytes_returned = 0;
    *takes = port::Clock::Duration::zero();
    const std::uint8_t endpoint = static_cast<std::uint8_t>(request.id);
    if (endpoint != kEndpointOut && endpoint != kEndpointIn) return port::kUsbErrorPipe;
    auto& device = camera.family<SimSimpleClassDevice>();
    if (!SimpleClassEndpointReady(device, endpoint)) {
        *takes = std::chrono::milliseconds(timeout_ms);  // the device never answers
        return port::kUsbErrorTimeout;
    }
    const std::size_t moved = endpoint == kEndpointOut ? ReceiveImage(device, data, request.length)
                              : device.empty_reads  ? 0
                                                    : SendData(device, data, request.length);
    // Multiplying before dividing keeps the fraction of a second: 524288 bytes at 40000000 per
    // second take 13107200 ns, about 13 ms.
    request.bytes_returned = static_cast<std::uint32_t>(moved);
    *takes = std::chrono::nanoseconds(static_cast<std::int64_t>(moved * 1000000000ull / device.bulk_rate));
    return S_OK;
}

}  // namespace sim
