/*
 * Checks how camera ids are read out of device path text, and how simulated cameras are listed and
 * then found again. The path tests call the parser directly: with hand-picked paths, with random
 * ones whose expected ids come from a regular expression, and with long ones under a time limit.
 * The discovery tests fill the fixture's registry, list it with GetCaptureDeviceList and look
 * entries up with FindCaptureDevice. Listing may not bind or query a camera, while a successful
 * lookup binds the camera and hands out a live filter.
 */
#include "win/device/dshow_helper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <regex>
#include <sstream>

#include "log_capture.h"
#include "sim_camera_fixture.h"
#include "supported_devices.h"

namespace {

using orlo_test::SimCameraTest;

const std::string kClassSuffix = "#{65e8773d-8f56-11d0-a3b9-00a0c9223196}\\global";

struct PathCase {
    const char* name;
    std::string path;
    bool parsed;
    std::uint16_t vendor_id;
    std::uint16_t product_id;
};

TEST(DevicePath, ReadsIdsOnlyFromPathsOfCompositeVideoFunctions) {
    const std::string valid = "\\\\?\\usb#vid_3a4c&pid_0101&mi_00#6&2a5c31f0&0&0000" + kClassSuffix;
    // Ids are read as stream extraction reads hex: 12zz stops at the z and gives 0x12, empty text
    // gives 0, and 123456 does not fit and becomes 0xFFFF. The instance part needs three '&':
    // 6&2a5c31f0&0&0000 passes, while 6&2a5c31f0&0000 with two is rejected.
    const PathCase cases[] = {
        {"upper-case markers", "\\\\?\\USB#VID_3A4C&PID_0102&MI_00#6&2A5C31F0&0&0000#{X}\\GLOBAL", true, 0x3A4C,
         0x0102},
        {"lower-case markers, mixed hex", "\\\\?\\usb#vid_3a4C&pid_01aB&mi_02#7&1&2&3" + kClassSuffix, true, 0x3A4C,
         0x01AB},
        {"mixed-case markers", "usb#Vid_046d&PiD_0825&mI_00#6&a&0&0#x", true, 0x046D, 0x0825},
        {"no &MI_ (not composite)", "\\\\?\\usb#vid_3a4c&pid_0101#5&1f&0&1" + kClassSuffix, false, 0, 0},
        {"too few '&' in the instance", "\\\\?\\usb#vid_3a4c&pid_0101&mi_00#6&2a5c31f0&0000" + kClassSuffix, false,
         0, 0},
        {"no '#' after the instance", "usb#vid_3a4c&pid_0101&mi_00#6&2a5c31f0&0&0000", false, 0, 0},
        {"garbage behind the hex digits", "usb#vid_12zz&pid_0101&mi_00#6&a&0&0#x", true, 0x0012, 0x0101},
        {"garbage behind the path", valid + " trailing #&& junk", true, 0x3A4C, 0x0101},
        {"repeated markers take the last complete set", "usb#vid_1111&pid_2222&mi_00#vid_3333&pid_4444&mi_01#6&a&0&0#x",
         true, 0x3333, 0x4444},
        {"id wider than 16 bits", "usb#vid_123456&pid_0101&mi_00#6&a&0&0#x", true, 0xFFFF, 0x0101},
        {"empty id", "usb#vid_&pid_0101&mi_00#6&a&0&0#x", true, 0x0000, 0x0101},
        {"over-long path", valid + std::string(kMaxDevicePathLength, 'x'), false, 0, 0},
        {"empty path", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        // Preset to a value that no case expects, so that a rejected path shows by leaving both
        // outputs as they were.
        std::uint16_t vendor_id = 0xBEEF;
        std::uint16_t product_id = 0xBEEF;
        GetVidPidFromDevicePath(c.path, &vendor_id, &product_id);
        if (c.parsed) {
            EXPECT_EQ(vendor_id, c.vendor_id) << c.name;
            EXPECT_EQ(product_id, c.product_id) << c.name;
        } else {
            EXPECT_EQ(vendor_id, 0xBEEF) << c.name;
            EXPECT_EQ(product_id, 0xBEEF) << c.name;
        }
    }
}

// The ids must be exactly those the expression's leftmost greedy match gives;
// std::regex is affordable as a reference on short texts.
TEST(DevicePath, AgreesWithTheExpressionOnGeneratedPaths) {
    // Groups 2 and 4 hold the id texts. The leading .* is greedy, so the last marker set that
    // still lets the rest match wins.
    const std::regex expression("\\b(.*VID_)(.*)(&PID_)(.*)(&MI_)(.*)(#.*&)(.*)(&.*)(&.*)(.*#)(.*)",
                                std::regex::ECMAScript | std::regex::icase);
    // Separators are listed several times so that they are drawn more often. The line end is there
    // because . does not match it, so markers split over two lines form no set.
    const char* const tokens[] = {"vid_", "VID_", "&pid_", "&PiD_", "&mi_", "&MI_", "#", "#", "&", "&", "&",
                                  "1",    "a",    "F",     "z",     "_",    " ",    "\n", "-", "0x", "9f"};
    // The fixed seed and plain modulo give the same texts on every run, as the engine's sequence
    // is set by the C++ standard.
    std::mt19937 random(20240917);
    int matched = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string path;
        const int count = static_cast<int>(random() % 14);
        for (int t = 0; t < count; ++t) path += tokens[random() % (sizeof(tokens) / sizeof(tokens[0]))];
        // Prefix and suffix together complete a match unless a line end falls between them, which
        // helps to reach the count of matches required below.
        if (random() % 2 == 0) path = "usb#vid_3a&pid_7&mi_0#" + path;
        if (random() % 2 == 0) path += "&&&#";

        std::uint16_t vendor_id = 0xBEEF;
        std::uint16_t product_id = 0xBEEF;
        GetVidPidFromDevicePath(path, &vendor_id, &product_id);

        std::smatch match;
        if (std::regex_search(path, match, expression)) {
            ++matched;
            std::uint16_t expected_vendor = 0;
            std::uint16_t expected_product = 0;
            // A failed extraction still stores a value, 0 for no digits and 0xFFFF for a number
            // too large, and a sign or 0x is accepted; the parser has to agree on all of these.
            std::istringstream(match[2].str()) >> std::hex >> expected_vendor;
            std::istringstream(match[4].str()) >> std::hex >> expected_product;
            ASSERT_EQ(vendor_id, expected_vendor) << '"' << path << '"';
            ASSERT_EQ(product_id, expected_product) << '"' << path << '"';
        } else {
            ASSERT_EQ(vendor_id, 0xBEEF) << '"' << path << '"';
            ASSERT_EQ(product_id, 0xBEEF) << '"' << path << '"';
        }
    }
    EXPECT_GT(matched, 200);  // the corpus exercises both outcomes
}

TEST(DevicePath, HostilePathsAreParsedQuickly) {
    std::string ampersands = "usb#vid_1&pid_2&mi_0#&&&#";
    // With the '#' added later this text is exactly kMaxDevicePathLength long, which is still
    // accepted. The many '&' give a backtracking matcher a huge number of ways to split the text.
    ampersands.resize(kMaxDevicePathLength - 1, '&');
    std::string no_end = "usb#vid_1&pid_2&mi_0#";
    no_end.resize(kMaxDevicePathLength, '&');
    const auto start = std::chrono::steady_clock::now();
    std::uint16_t vendor_id = 0xBEEF;
    std::uint16_t product_id = 0xBEEF;
    GetVidPidFromDevicePath(no_end, &vendor_id, &product_id);
    EXPECT_EQ(vendor_id, 0xBEEF);
    GetVidPidFromDevicePath(ampersands + "#", &vendor_id, &product_id);
    EXPECT_EQ(vendor_id, 1);
    EXPECT_EQ(product_id, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

class DiscoveryTest : public SimCameraTest {};

TEST_F(DiscoveryTest, ListsSupportedCamerasOnlyWithIndicesInEnumerationOrder) {
    auto first = AddCamera();
    registry().Add(sim::SimCamera::CreateOtherWebcam(0));
    auto second = AddCamera();
    sim::SimCameraIdentity single_function;  // supported ids, but not a composite device's path
    // Name and ids are those of a supported model, so only the path without &mi_ can rule this one
    // out.
    single_function.friendly_name = kSupportedDevices[0].model_name;
    single_function.vendor_id = kSupportedVendorId;
    single_function.product_id = kSupportedDevices[0].product_id;
    single_function.device_path = "\\\\?\\usb#vid_3a4c&pid_0101#5&1f&0&1" + kClassSuffix;
    registry().Add(sim::SimCamera::Create(single_function));
    auto unnamed = sim::SimCamera::CreateDefault(7);
    // Inserted right behind the first camera, so a rejected device stands between the two that are
    // expected.
    registry().Insert(1, sim::SimCamera::Create([&] {
        auto identity = unnamed->identity();
        identity.friendly_name_readable = false;
        return identity;
    }()));
    registry().Add(sim::SimCamera::Create([&] {
        auto identity = sim::SimCamera::CreateDefault(8)->identity();
        identity.display_name_readable = false;
        return identity;
    }()));

    std::vector<CaptureDeviceInfo> list;
    EXPECT_EQ(uvc::GetCaptureDeviceList(&list), S_OK);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].SameDevice(EntryFor(*first)));
    EXPECT_EQ(list[0].index, 0);
    EXPECT_TRUE(list[1].SameDevice(EntryFor(*second)));
    // Indices count accepted cameras: the other webcam was added between the two, yet the second
    // gets 1.
    EXPECT_EQ(list[1].index, 1);
    EXPECT_EQ(list[0].friendly_name, "Zentavix Orlo");
    EXPECT_EQ(list[1].friendly_name, "Zentavix Orlo Pro");

    // Discovery never opens a device.
    for (const auto& camera : registry().Cameras()) {
        EXPECT_EQ(camera->BindCount(), 0);
        EXPECT_TRUE(camera->Journal().empty());
    }
}

TEST_F(DiscoveryTest, AppendsToTheCallersList) {
    AddCamera();
    std::vector<CaptureDeviceInfo> list{{"kept", "kept", 9}};
    uvc::GetCaptureDeviceList(&list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].display_name, "kept");
    // Numbering starts at 0 for the cameras this call found, whatever the list already held.
    EXPECT_EQ(list[1].index, 0);
}

TEST_F(DiscoveryTest, OnlyPresentCamerasInTheirVideoPersonalityAreListed) {
    // The two cameras that must be left out are added first, so index 0 for the third shows that
    // they use up no number.
    auto unplugged = AddCamera();
    auto switched = AddCamera();
    auto listed = AddCamera();
    unplugged->Unplug();
    switched->SetPersonality(sim::Personality::SimpleClass);
    auto list = ListDevices();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].SameDevice(EntryFor(*listed)));
    EXPECT_EQ(list[0].index, 0);
}

TEST_F(DiscoveryTest, NoVideoDeviceGivesAnEmptyListAndFailure) {
    std::vector<CaptureDeviceInfo> list;
    // No video device at all is a failure, but one unsupported webcam turns it into S_OK with an
    // empty list, so a caller has to check both.
    EXPECT_EQ(uvc::GetCaptureDeviceList(&list), E_FAIL);
    EXPECT_TRUE(list.empty());
    registry().Add(sim::SimCamera::CreateOtherWebcam(0));
    EXPECT_EQ(uvc::GetCaptureDeviceList(&list), S_OK);
    EXPECT_TRUE(list.empty());
}

TEST_F(DiscoveryTest, EnumerationFailuresAreLoggedAndReturned) {
    AddCamera();
    // The log prints this as a signed 32-bit number: 0x80070005 is 2147942405, and less 2^32 that
    // gives -2147024891.
    const HRESULT denied = MakeHresult(0x80070005u);
    struct Case {
        sim::SimRegistry::EnumerationStage stage;
        const char* log;
    } cases[] = {
        {sim::SimRegistry::EnumerationStage::CreateEnumerator, "CoCreateInstance failed! hr= -2147024891"},
        {sim::SimRegistry::EnumerationStage::EnumerateCategory, "Couldn't create class enumerator! hr= -2147024891"},
    };
    for (const auto& c : cases) {
        registry().FailNextEnumeration(c.stage, denied);
        std::vector<CaptureDeviceInfo> list;
        orlo_test::LogCapture capture;
        EXPECT_EQ(uvc::GetCaptureDeviceList(&list), denied);
        const std::string log = capture.text().toStdString();
        EXPECT_NE(log.find(c.log), std::string::npos) << log;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(ListDevices().size(), 1u);  // the fault was for one enumeration only
    }
}

TEST_F(DiscoveryTest, FindCaptureDeviceNeedsBothNames) {
    auto camera = AddCamera();
    AddCamera();
    const CaptureDeviceInfo entry = EntryFor(*camera);
    std::shared_ptr<port::CaptureFilter> filter;

    EXPECT_EQ(FindCaptureDevice(entry, nullptr), E_POINTER);
    CaptureDeviceInfo friendly_only = entry;
    friendly_only.display_name += "x";
    // S_FALSE passes a SUCCEEDED check, so a caller has to compare with S_OK to know that it got a
    // filter.
    EXPECT_EQ(FindCaptureDevice(friendly_only, &filter), S_FALSE);
    CaptureDeviceInfo display_only = entry;
    display_only.friendly_name = "Zentavix Orlo ";
    EXPECT_EQ(FindCaptureDevice(display_only, &filter), S_FALSE);
    EXPECT_EQ(filter, nullptr);
    uvc::UVCCameraExtendController by_friendly_name(friendly_only);
    std::string serial;
    EXPECT_FALSE(by_friendly_name.GetSerialNumber(&serial));
    EXPECT_EQ(camera->BindCount(), 0);
    EXPECT_TRUE(camera->Journal().empty());

    EXPECT_EQ(FindCaptureDevice(entry, &filter), S_OK);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(camera->BindCount(), 1);
    EXPECT_EQ(camera->LiveFilterCount(), 1);
}

TEST_F(DiscoveryTest, FindCaptureDeviceReportsAnEmptyCategory) {
    std::shared_ptr<port::CaptureFilter> filter;
    orlo_test::LogCapture log;
    EXPECT_EQ(FindCaptureDevice({"Zentavix Orlo", "x", 0}, &filter), E_FAIL);
    EXPECT_TRUE(log.contains("E dshow_helper.cpp")) << log.text();
    // The line end straight after the exclamation mark shows that no hr value is logged here,
    // unlike in GetCaptureDeviceList.
    EXPECT_TRUE(log.contains("Couldn't create class enumerator!\n")) << log.text();
}

TEST_F(DiscoveryTest, NamesOutsideAsciiAreFoundAgain) {
    auto identity = sim::SimCamera::CreateDefault(0)->identity();
    // The lookup compares names, so this text has to survive listing unchanged to be found again.
    identity.friendly_name = "Zentavix Orlo – Büro 会议室";
    registry().Add(sim::SimCamera::Create(identity));
    auto list = ListDevices();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].friendly_name, identity.friendly_name);
    std::shared_ptr<port::CaptureFilter> filter;
    EXPECT_EQ(FindCaptureDevice(list[0], &filter), S_OK);
}

}  // namespace
