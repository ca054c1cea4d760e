// The selectors that concern the device as a whole.
#include "port/bytes.h"
#include "port/sim/sim_camera.h"
#include "port/sim/sim_protocol.h"

namespace sim {
namespace {

constexpr std::uint32_t kDeviceValue = 1, kDeviceInfo = 3, kDeviceStatus = 11, kSerialNumber = 12, kAliasName = 13,
                        kControlCommand = 14, kExtraInfo = 23;
constexpr std::uint32_t kTextSize = 255;

// Selector 3: name (32 bytes), flag, uuid (64), firmware version (64), three values.
std::vector<std::uint8_t> DeviceInfoBlock(const SimDeviceInfo& info) {
    // The fields take 32 + 1 + 64 + 64 + 4 + 4 + 1 = 170 bytes, at offsets 0, 32, 33, 97, 161, 165
    // and 169. Bytes 170 to 254 stay zero and fill the block up to the size this selector is
    // registered with.
    std::vector<std::uint8_t> block(255, 0);
    PutTextField(&block, 0, 32, info.name);
    block[32] = info.flag ? 1 : 0;
    PutTextField(&block, 33, 64, info.uuid);
    PutTextField(&block, 97, 64, info.firmware_version);
    port::PutLeInt32(&block[161], info.value1);
    port::PutLeInt32(&block[165], info.value2);
    block[169] = info.value3;
    return block;
}

// Selector 11: two state bytes, a reserved byte, the streaming and upgrading flags.
std::vector<std::uint8_t> DeviceStatusBlock(const SimDeviceStatus& status) {
    // Byte 3 merges the three stream flags, so a reader sees 1 when only the preview or only the
    // grabber runs and can't tell which. The last three zeros bring the reply to the 8 bytes
    // announced.
    return {status.state0, status.state1, status.reserved, static_cast<std::uint8_t>(status.AnyStream() ? 1 : 0),
            static_cast<std::uint8_t>(status.upgrading ? 1 : 0), 0, 0, 0};
}

// A text selector keeps the bytes before the first zero of what was written.
SimSelector TextSelector(std::string SimCameraState::*text) {
    // The pointer to member picks the string in SimCameraState, so one pair of handlers serves the
    // serial number, the alias and the extra info. Each call looks the string up again in the
    // camera it is given, so no reference to the state outlives a request.
    return {kTextSize,
            [text](SimCamera& camera) {
                // Only the characters are returned, without a terminator: "CAM" gives 3 bytes, and
                // the padding to 255 supplies the zeros after it.
                const std::string& value = camera.state().*text;
                return std::vector<std::uint8_t>(value.begin(), value.end());
            },
            [text](SimCamera& camera, const std::vector<std::uint8_t>& bytes) {
                // The stored text is replaced as a whole, so a write that starts with a zero byte
                // leaves it empty.
                camera.state().*text = TextUntilZero(bytes);
                return S_OK;
            }};
}

}  // namespace

// The handlers registered here run with the camera's lock held. They must therefore use state()
// directly; State() and UpdateState() take that same non-recursive mutex and would deadlock.
void InstallDeviceSelectors(SimCamera& camera) {
    camera.RegisterSelector(kDeviceValue, {4,
                                           [](SimCamera& c) {
                                               std::vector<std::uint8_t> bytes(4);
                                               // The cast keeps the bit pattern, so a negative
                                               // value survives the trip: -2 goes out as FE FF FF
                                               // FF.
                                               port::PutLe32(bytes.data(),
                                                             static_cast<std::uint32_t>(c.state().device_value));
                                               return bytes;
                                           },
                                           [](SimCamera& c, const std::vector<std::uint8_t>&) {
                                               c.state().device_value = 0;  // any write resets the counter
                                               return S_OK;
                                           }});
    camera.RegisterSelector(kDeviceInfo, {255, [](SimCamera& c) { return DeviceInfoBlock(c.state().info); },
                                          [](SimCamera& c, const std::vector<std::uint8_t>&) {
                                              // Clears what the user side may set; the factory
                                              // identity (uuid, firmware) stays.
                                              SimDeviceInfo& info = c.state().info;
                                              // The written bytes are not looked at; any write has
                                              // this effect. A read afterwards shows zeros in
                                              // bytes 0 to 32 and 161 to 169, while bytes 33 to
                                              // 160 are as before.
                                              info.name.clear();
                                              info.flag = false;
                                              info.value1 = info.value2 = 0;
                                              info.value3 = 0;
                                              return S_OK;
                                          }});
    // The empty write function makes the status read-only for requests; it changes only through
    // the camera's state.
    camera.RegisterSelector(kDeviceStatus, {8, [](SimCamera& c) { return DeviceStatusBlock(c.state().status); }, {}});
    camera.RegisterSelector(kSerialNumber, TextSelector(&SimCameraState::serial_number));
    camera.RegisterSelector(kAliasName, TextSelector(&SimCameraState::alias_name));
    camera.RegisterSelector(kExtraInfo, TextSelector(&SimCameraState::extra_info));
    // Here the read function is the empty one, so commands can be sent but not read back through
    // the selector.
    camera.RegisterSelector(kControlCommand, {1, {}, [](SimCamera& c, const std::vector<std::uint8_t>& bytes) {
                                                  // Commands are appended, not overwritten, so repeats
                                                  // and their order are kept. The empty check matters
                                                  // because SetSelectorSize can announce 0 bytes, and
                                                  // bytes[0] would then read past the end; such a
                                                  // write is recorded as 0.
                                                  c.state().control_commands.push_back(bytes.empty() ? 0 : bytes[0]);
                                                  return S_OK;
                                              }});
}

}  // namespace sim
