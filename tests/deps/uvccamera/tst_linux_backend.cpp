// The real backend against fixture sysfs trees and a scripted uvcvideo driver:
// discovery, the extension unit through UVCIOC_CTRL_QUERY, driver errors and
// the video input.
#include <gtest/gtest.h>

#include <cerrno>

#include "port/linux/device_io.h"
#include "port/linux/usb_descriptors.h"
#include "supported_devices.h"
#include "uvc_camera.h"
#include "v4l2_fixture.h"
#include "win/device/dshow_helper.h"
#include "win/extension_unit.h"

namespace {

using orlo_test::CameraDescriptors;
using orlo_test::OrloUnitGuid;
using orlo_test::OtherUnitGuid;
using orlo_test::ScriptedDriver;
using orlo_test::SysfsTree;
using port::v4l2::FindExtensionUnits;
using port::v4l2::UnitIdFor;

// Runs the Linux backend without hardware: a temporary sysfs tree supplies the devices, and a
// scripted driver answers and logs the requests that would go to uvcvideo. Listing reads only the
// tree; an entry from the list then leads to a filter, its KsControl and, through the descriptors,
// the unit number used on the wire. Replies and failures are scripted in the order the code will
// ask for them. A log line such as "GET_CUR 4/3 170" gives the request, unit 4, selector 3 and 170
// bytes. The remaining tests cover descriptor parsing, errno mapping, the FFmpeg input and the
// udev rules.
constexpr std::uint16_t kVendor = 0x3A4C, kOrlo = 0x0101, kOrloPro = 0x0102;
const HRESULT kNotConnected = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);
// 0x80070000 combined with the Win32 error code, here 0x1F or 31, a general device failure.
const HRESULT kGenFailure = MakeHresult(0x8007001Fu);
const HRESULT kMoreData = HRESULT_FROM_WIN32(ERROR_MORE_DATA);

// Our unit comes second and has number 4, so a parser that stops at the first unit, or code that
// assumes a fixed number, fails the tests.
std::vector<std::uint8_t> OrloBlob() {
    return CameraDescriptors(kVendor, kOrlo, {{3, OtherUnitGuid()}, {4, OrloUnitGuid()}});
}

port::Guid GuidOf(const std::vector<std::uint8_t>& bytes) { return port::Guid::FromBytes(bytes.data()); }

// Units are looked up by GUID because their number is up to the device. The number passed to
// FindExtensionUnits selects the interface: 0 is video control here, and 1 and 2 must yield
// nothing.
TEST(UsbDescriptorsTest, ExtensionUnitsOfTheVideoControlInterface) {
    const auto blob = OrloBlob();
    const auto units = FindExtensionUnits(blob, 0);
    // The audio function's feature unit shares the subtype number and is not one.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].unit_id, 3);
    EXPECT_EQ(UnitIdFor(units, GuidOf(OrloUnitGuid())), 4);
    EXPECT_FALSE(UnitIdFor(units, port::Guid{}).has_value());
    EXPECT_TRUE(FindExtensionUnits(blob, 1).empty());  // streaming interface
    EXPECT_TRUE(FindExtensionUnits(blob, 2).empty());  // audio control

    // Damaged blobs give the units before the damage and never loop.
    const std::size_t ours = blob.size() - 9 - 9 - 9 - 14 - 9 - 5 - 7 - 9 - 27;
    // The first cut keeps 10 of our unit's 27 bytes, so only unit 3 is left; the second ends
    // exactly behind the unit and keeps both. The single byte claims a length of 18 that is not
    // there.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t units;
    } cases[] = {
        {"cut inside our unit", {blob.begin(), blob.begin() + static_cast<long>(ours) + 10}, 1},
        {"cut after it", {blob.begin(), blob.begin() + static_cast<long>(ours) + 27}, 2},
        {"empty", {}, 0},
        {"one byte", {0x12}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FindExtensionUnits(c.bytes, 0).size(), c.units) << c.what;
    auto zero_length = blob;
    // A walk that advances by the length byte would stay here forever, so a zero has to end it.
    zero_length[ours] = 0;
    EXPECT_EQ(FindExtensionUnits(zero_length, 0).size(), 1u);
    auto overlong = blob;
    // 0xF0 claims 240 bytes where only 98 remain, so the unit must be dropped instead of read past
    // the end.
    overlong[ours] = 0xF0;
    EXPECT_EQ(FindExtensionUnits(overlong, 0).size(), 1u);
}

// Callers test for failure by sign, so every errno has to become a negative status, also one that
// is not in the table, such as 12345. A device that is gone keeps its own status, apart from the
// general failure used for transfer errors.
TEST(DriverErrorTest, ErrnoBecomesANegativeStatus) {
    struct Case {
        int error;
        HRESULT status;
    } cases[] = {
        {ENODEV, kNotConnected},
        {ESHUTDOWN, kNotConnected},
        {ENOENT, HRESULT_FROM_WIN32(ERROR_NOT_FOUND)},
        {EIO, kGenFailure},
        {EPIPE, kGenFailure},
        {EPROTO, kGenFailure},
        {EACCES, MakeHresult(0x80070005u)},
        {EBUSY, HRESULT_FROM_WIN32(ERROR_BUSY)},
        {EINVAL, E_INVALIDARG},
        {ENOTTY, HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED)},
        {ETIMEDOUT, MakeHresult(0x80070079u)},
        {12345, kGenFailure},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(port::v4l2::StatusFromErrno(c.error), c.status) << c.error;
        EXPECT_LT(port::v4l2::StatusFromErrno(c.error), 0) << c.error;
    }
}

// Installs a backend built on the fixture tree and the scripted driver as the one the library
// uses. Tests then go through the same public functions as an application.
class LinuxBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A camera with its metadata node, an unsupported webcam, a camera whose
        // descriptors declare no extension unit (numbered so name order would
        // put it first) and a loopback node.
        tree_.AddUsbCamera("1-2", kVendor, kOrlo, "Zentavix Orlo", {0, 1}, OrloBlob());
        tree_.AddUsbCamera("1-3", 0x0C45, 0x6713, "Integrated Webcam", {2, 3},
                           CameraDescriptors(0x0C45, 0x6713, {}));
        tree_.AddUsbCamera("1-4.1", kVendor, kOrloPro, "Zentavix Orlo Pro", {10, 11},
                           CameraDescriptors(kVendor, kOrloPro, {{3, OtherUnitGuid()}}));
        tree_.AddPlatformNode(6, "Dummy video device (0x0000)");
        port::LinuxBackendOptions options;
        options.paths = tree_.paths();
        options.ioctl = driver_.function();
        backend_ = std::make_shared<port::LinuxBackend>(options);
        port::SetBackend(backend_);
    }
    // The installed backend is shared by the whole process; left in place, it would outlast this
    // test's tree and driver.
    void TearDown() override { port::SetBackend(nullptr); }

    // EXPECT is used because gtest's ASSERT macros only work in functions returning void.
    static std::vector<CaptureDeviceInfo> List() {
        std::vector<CaptureDeviceInfo> list;
        EXPECT_EQ(uvc::GetCaptureDeviceList(&list), S_OK);
        return list;
    }

    // Returns null if the entry no longer leads to a device. Each call looks the device up again.
    std::shared_ptr<port::KsControl> KsControlOf(const CaptureDeviceInfo& entry) {
        std::shared_ptr<port::CaptureFilter> filter;
        EXPECT_EQ(FindCaptureDevice(entry, &filter), S_OK);
        return filter ? filter->QueryKsControl() : nullptr;
    }

    // The tree and the driver are declared before backend_, so they are destroyed after the
    // fixture's reference to it.
    SysfsTree tree_;
    ScriptedDriver driver_;
    std::shared_ptr<port::LinuxBackend> backend_;
};

// Four devices are in the tree, but the webcam's ids are not supported and the loopback node is no
// USB camera. Each remaining camera has two video nodes and must still appear once.
TEST_F(LinuxBackendTest, ListsTheSupportedCamerasOnce) {
    const auto list = List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].friendly_name, "Zentavix Orlo");
    EXPECT_EQ(list[0].index, 0);
    EXPECT_EQ(list[1].friendly_name, "Zentavix Orlo Pro");
    EXPECT_EQ(list[1].index, 1);
    EXPECT_EQ(list[0].display_name,
              "\\\\?\\usb#vid_3a4c&pid_0101&mi_00#v4l2&1-2&1&0000#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global");
    std::uint16_t vendor = 0, product = 0;
    // The ids are parsed back out of the path text, so its vid_ and pid_ parts have to stay
    // readable for this function.
    GetVidPidFromDevicePath(list[1].display_name, &vendor, &product);
    EXPECT_EQ(vendor, kVendor);
    EXPECT_EQ(product, kOrloPro);

    // Stable across listings, so entries find their device again.
    const auto again = List();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_TRUE(again[0].SameDevice(list[0]));
    EXPECT_TRUE(again[1].SameDevice(list[1]));
    EXPECT_TRUE(driver_.log().empty());  // listing never talks to a camera
}

// An empty tree and a missing sysfs folder give the same result: E_FAIL and no entries.
TEST_F(LinuxBackendTest, NoVideoDevicesAtAll) {
    SysfsTree empty;
    port::LinuxBackendOptions options;
    options.paths = empty.paths();
    port::SetBackend(std::make_shared<port::LinuxBackend>(options));
    std::vector<CaptureDeviceInfo> list;
    EXPECT_EQ(uvc::GetCaptureDeviceList(&list), E_FAIL);
    EXPECT_TRUE(list.empty());
    options.paths.sys_root = empty.root() + "/no/such/folder";
    port::SetBackend(std::make_shared<port::LinuxBackend>(options));
    EXPECT_EQ(uvc::GetCaptureDeviceList(&list), E_FAIL);
}

// Follows one read and one write down to the driver. Both must address unit 4, the number that the
// descriptors give our GUID, and both ask for the selector's size before they move data.
TEST_F(LinuxBackendTest, ReadsTheUnitFoundByItsGuid) {
    std::vector<std::uint8_t> block(170, 0);
    const std::string uuid = "5a4e54584f524c4f2023091700001000";
    const std::string firmware = "v1.3.1.5_build14";
    // The text fields sit at fixed offsets, 33 and 97, in the 170-byte block. The zeros around
    // them end each string.
    std::copy(uuid.begin(), uuid.end(), block.begin() + 33);
    std::copy(firmware.begin(), firmware.end(), block.begin() + 97);
    // The script is used up in order: the length answers GET_LEN, the block answers GET_CUR.
    driver_.ReplyLength(170);
    driver_.Reply(block);

    uvc::UVCCameraExtendController controller(List()[0]);
    DeviceInfo info;
    ASSERT_TRUE(controller.GetDeviceInfo(&info));
    EXPECT_EQ(info.uuid, uuid);
    EXPECT_EQ(info.firmware_version, firmware);
    EXPECT_EQ(driver_.log(), (std::vector<std::string>{"GET_LEN 4/3 2", "GET_CUR 4/3 170"}));

    driver_.ClearLog();
    driver_.ReplyLength(255);
    // An empty reply lets the coming SET_CUR succeed; a write has no data to return.
    driver_.Reply({});
    ASSERT_TRUE(controller.SetSerialNumber("ZXO23001001"));
    EXPECT_EQ(driver_.log(), (std::vector<std::string>{"GET_LEN 4/12 2", "SET_CUR 4/12 255"}));
    const auto written = driver_.written();
    ASSERT_EQ(written.size(), 1u);
    ASSERT_EQ(written[0].size(), 255u);
    EXPECT_EQ(std::string(written[0].begin(), written[0].begin() + 11), "ZXO23001001");
    // The 11 characters are followed by 244 zeros, so nothing left over in the buffer reaches the
    // camera.
    EXPECT_TRUE(std::all_of(written[0].begin() + 11, written[0].end(), [](std::uint8_t b) { return b == 0; }));
}

// Covers the size rules of KsProperty. A get without a buffer is a size query, answered with
// ERROR_MORE_DATA and the size in returned. Later calls on the same control use that size without
// asking the driver again.
TEST_F(LinuxBackendTest, RequestsMoveExactlyTheAnnouncedSize) {
    auto ks = KsControlOf(List()[0]);
    ASSERT_TRUE(ks);
    auto get = BuildExtensionUnitRequest(11, port::kPropertyTypeGet | port::kPropertyTypeTopology);
    auto set = BuildExtensionUnitRequest(11, port::kPropertyTypeSet | port::kPropertyTypeTopology);
    // Filled with 0xEE so that bytes the call should not touch can be recognised.
    std::vector<std::uint8_t> buffer(64, 0xEE);
    std::uint32_t returned = 0;

    driver_.ReplyLength(8);
    EXPECT_EQ(ks->KsProperty(get.data(), 32, nullptr, 0, &returned), kMoreData);
    EXPECT_EQ(returned, 8u);
    // The size just announced is used; a short buffer is told the size, a long one gets the size.
    EXPECT_EQ(ks->KsProperty(get.data(), 32, buffer.data(), 4, &returned), kMoreData);
    EXPECT_EQ(returned, 8u);
    driver_.Reply({1, 2, 0, 1, 0, 0, 0, 0});
    EXPECT_EQ(ks->KsProperty(get.data(), 32, buffer.data(), 64, &returned), S_OK);
    EXPECT_EQ(returned, 8u);
    EXPECT_EQ(buffer[3], 1);
    // Eight bytes were announced, so index 8 is the first one that must keep its filling, although
    // the buffer has room for 64.
    EXPECT_EQ(buffer[8], 0xEE);
    // uvcvideo moves the selector's size or nothing.
    EXPECT_EQ(ks->KsProperty(set.data(), 32, buffer.data(), 64, &returned), E_INVALIDARG);
    driver_.Reply({});
    EXPECT_EQ(ks->KsProperty(set.data(), 32, buffer.data(), 8, &returned), S_OK);
    // Five calls led to three driver requests: the short get and the 64-byte set were both turned
    // down before reaching the driver.
    EXPECT_EQ(driver_.log(), (std::vector<std::string>{"GET_LEN 4/11 2", "GET_CUR 4/11 8", "SET_CUR 4/11 8"}));

    // A get without a size query first asks for the size itself.
    auto other = KsControlOf(List()[0]);
    driver_.ClearLog();
    driver_.ReplyLength(2);
    driver_.Reply({0x34, 0x12});
    auto shutter = BuildExtensionUnitRequest(29, port::kPropertyTypeGet | port::kPropertyTypeTopology);
    EXPECT_EQ(other->KsProperty(shutter.data(), 32, buffer.data(), 2, &returned), S_OK);
    EXPECT_EQ(driver_.log(), (std::vector<std::string>{"GET_LEN 4/29 2", "GET_CUR 4/29 2"}));

    // Malformed requests reach no device.
    driver_.ClearLog();
    // Each request breaks one rule: the topology flag is missing, the request is 20 bytes instead
    // of 32, or a length of 8 comes with a null buffer.
    auto no_topology = BuildExtensionUnitRequest(11, port::kPropertyTypeGet);
    EXPECT_EQ(ks->KsProperty(no_topology.data(), 32, nullptr, 0, &returned), E_INVALIDARG);
    EXPECT_EQ(ks->KsProperty(get.data(), 20, nullptr, 0, &returned), E_INVALIDARG);
    EXPECT_EQ(ks->KsProperty(get.data(), 32, nullptr, 8, &returned), E_INVALIDARG);
    // The driver's selector field has eight bits. Cut down to them, 300 would become 44 and
    // address another control, so it is refused instead.
    auto big_selector = BuildExtensionUnitRequest(300, port::kPropertyTypeGet | port::kPropertyTypeTopology);
    EXPECT_EQ(ks->KsProperty(big_selector.data(), 32, nullptr, 0, &returned), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    EXPECT_TRUE(driver_.log().empty());
}

// Lets each step of an exchange fail in turn. The status must be the one mapped from the errno,
// and no request may follow the failed one, which the expected number of requests checks.
TEST_F(LinuxBackendTest, DriverErrorsFailTheCommand) {
    const auto entry = List()[0];
    struct Case {
        const char* what;
        std::vector<int> errors;  // 0: the scripted step succeeds
        bool write;
        HRESULT status;
        std::size_t requests;
    } cases[] = {
        {"size query stalls", {EIO}, false, kGenFailure, 1},
        {"camera unplugged at the size query", {ENODEV}, false, kNotConnected, 1},
        {"read refused", {0, EPIPE}, false, kGenFailure, 2},
        {"camera unplugged at the read", {0, ENODEV}, false, kNotConnected, 2},
        {"write refused", {0, EIO}, true, kGenFailure, 2},
        {"unit unknown to the driver", {ENOENT}, true, HRESULT_FROM_WIN32(ERROR_NOT_FOUND), 1},
    };
    for (const auto& c : cases) {
        driver_.ClearLog();
        for (int error : c.errors) {
            // A zero scripts a successful size query announcing 11 bytes, so the error after it
            // hits the transfer itself.
            if (error) driver_.Fail(error);
            else driver_.ReplyLength(11);
        }
        // A control per case, so that a size learned in an earlier case cannot save a request and
        // upset the count.
        auto ks = KsControlOf(entry);
        ExtensionUnitPayload payload{};
        payload[0] = 0x5A;
        const HRESULT hr = c.write ? WriteExtensionUnit(ks.get(), 11, payload)
                                   : ReadExtensionUnit(ks.get(), 11, &payload);
        EXPECT_EQ(hr, c.status) << c.what;
        EXPECT_EQ(payload[0], 0x5A) << c.what;  // a failed read leaves the payload alone
        EXPECT_EQ(driver_.log().size(), c.requests) << c.what;
        // Scripted steps left over would mean that the code gave up too early, and they would
        // answer the next case's requests.
        EXPECT_EQ(driver_.pending(), 0u) << c.what;
    }

    // Operations report the failure as false.
    driver_.Fail(ENODEV);
    uvc::UVCCameraExtendController controller(entry);
    DeviceStatus status;
    EXPECT_FALSE(controller.GetDeviceStatus(&status));
}

// The second camera is supported by its ids but declares only a foreign unit. Sending to a guessed
// unit number could reach that one, so the commands must fail without any request.
TEST_F(LinuxBackendTest, CameraWithoutTheUnitSendsNothing) {
    const auto list = List();
    uvc::UVCCameraExtendController controller(list[1]);
    DeviceInfo info;
    EXPECT_FALSE(controller.GetDeviceInfo(&info));
    EXPECT_FALSE(controller.SetSerialNumber("x"));
    EXPECT_TRUE(driver_.log().empty());

    auto ks = KsControlOf(list[1]);
    auto get = BuildExtensionUnitRequest(3, port::kPropertyTypeGet | port::kPropertyTypeTopology);
    // Starts at 7 to show that the failed call sets it to 0 rather than leaving it alone.
    std::uint32_t returned = 7;
    EXPECT_EQ(ks->KsProperty(get.data(), 32, nullptr, 0, &returned), HRESULT_FROM_WIN32(ERROR_SET_NOT_FOUND));
    EXPECT_EQ(returned, 0u);
}

// The entry was listed before the node went away, as when a camera is unplugged with a list still
// on screen. The lookup returns S_FALSE, a success code, so callers must compare with S_OK or
// check the filter.
TEST_F(LinuxBackendTest, AVanishedNodeIsNotFoundAgain) {
    const auto entry = List()[0];
    tree_.RemoveDeviceNode(0);
    std::shared_ptr<port::CaptureFilter> filter;
    EXPECT_EQ(FindCaptureDevice(entry, &filter), S_FALSE);
    EXPECT_FALSE(filter);
    uvc::UVCCameraExtendController controller(entry);
    DeviceStatus status;
    EXPECT_FALSE(controller.GetDeviceStatus(&status));
    EXPECT_TRUE(driver_.log().empty());

    port::VideoInput input;
    EXPECT_EQ(port::GetVideoInput(entry.display_name, {}, &input), kNotConnected);
}

// MJPEG is offered second, so taking the driver's first format would fail here. The request's size
// and rate become FFmpeg options in text form.
TEST_F(LinuxBackendTest, VideoInputIsTheNodeWithMjpegPreferred) {
    const auto list = List();
    driver_.OfferFormats({V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_NV12});
    port::VideoInput input;
    ASSERT_EQ(port::GetVideoInput(list[0].display_name, {1920, 1080, 30}, &input), S_OK);
    EXPECT_EQ(input.format, "v4l2");
    EXPECT_EQ(input.url, tree_.root() + "/dev/video0");
    using Options = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(input.options,
              (Options{{"input_format", "mjpeg"}, {"video_size", "1920x1080"}, {"framerate", "30"}}));
    EXPECT_TRUE(input.nonblocking);
    EXPECT_FALSE(input.source);

    // A camera without MJPEG keeps its own format; an open request leaves size and rate to it.
    driver_.OfferFormats({V4L2_PIX_FMT_YUYV});
    ASSERT_EQ(port::GetVideoInput(list[1].display_name, {}, &input), S_OK);
    EXPECT_EQ(input.url, tree_.root() + "/dev/video10");
    EXPECT_TRUE(input.options.empty());

    // The ids belong to a supported camera, but no device sits at port 9-9, so a match by ids
    // alone would be wrong.
    EXPECT_EQ(port::GetVideoInput("\\\\?\\usb#vid_3a4c&pid_0101&mi_00#v4l2&9-9&1&0000#{x}\\global", {}, &input),
              kNotConnected);
    EXPECT_EQ(port::GetVideoInput(list[0].display_name, {}, nullptr), E_POINTER);
}

}  // namespace

namespace {

// The udev rule must follow the table of supported cameras.
TEST(UdevRuleTest, CoversEverySupportedCameraAndTheUpdateDevice) {
    // The path comes from the build, so the rules file itself is checked.
    const auto rules = port::v4l2::ReadSysfsText(ORLO_UDEV_RULES);
    ASSERT_TRUE(rules);
    // Builds the expected rule and searches for it as plain text, so spacing, key order and
    // lower-case four-digit ids in the rules file all matter. A rule that means the same but is
    // written differently fails.
    auto rule_for = [&rules](const char* subsystem, const char* attr, std::uint16_t vendor, std::uint16_t product) {
        // USB interfaces belong to the usb subsystem too, so the extra match limits the rule to
        // the device itself.
        const char* device_type = std::strcmp(subsystem, "usb") == 0 ? ", ENV{DEVTYPE}==\"usb_device\", " : ", ";
        char line[160];
        std::snprintf(line, sizeof(line),
                      "SUBSYSTEM==\"%s\"%s%s{idVendor}==\"%04x\", %s{idProduct}==\"%04x\", TAG+=\"uaccess\"",
                      subsystem, device_type, attr, vendor, attr, product);
        return rules->find(line) != std::string::npos;
    };
    for (const auto& model : kSupportedDevices) {
        // ATTR looks at the device's own attributes, where a USB device has its ids. A video node
        // has none, so its rule needs ATTRS, which also searches the parent devices.
        EXPECT_TRUE(rule_for("usb", "ATTR", model.vendor_id, model.product_id)) << model.model_name;
        EXPECT_TRUE(rule_for("video4linux", "ATTRS", model.vendor_id, model.product_id)) << model.model_name;
    }
    // The update device needs only the usb rule; no video node rule is expected for it.
    EXPECT_TRUE(rule_for("usb", "ATTR", 0x4255, 0x1234));
}

}  // namespace
