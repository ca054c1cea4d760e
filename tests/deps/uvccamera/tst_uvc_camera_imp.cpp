/*
 * Checks three helpers that keep no state: bytes to a hex dump, wide text to UTF-8, and firmware
 * text to five numbers. The tests pass in literals and compare the results directly, without a
 * simulated camera. Bad input has a defined answer too, such as an empty string, a null pointer or
 * zeros.
 */
#include "uvc_camera_imp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(BytesToHexString, TwoLowerCaseDigitsAndABlankPerByte) {
    const std::uint8_t two[] = {0x0F, 0xA0};
    EXPECT_EQ(BytesToHexString(two, 2), "0f a0 ");
    const std::uint8_t frame[] = {0xA5, 0xD0, 0x03, 0x00};
    EXPECT_EQ(BytesToHexString(frame, 4), "a5 d0 03 00 ");
    EXPECT_EQ(BytesToHexString(two, 0), "");
    EXPECT_EQ(BytesToHexString(two, -3), "");
    EXPECT_EQ(BytesToHexString(nullptr, 4), "");
}

TEST(WideToUtf8, EncodesEveryPlaneAndReplacesNonCharacters) {
    struct Case {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {L"Zentavix Orlo", "Zentavix Orlo"},
        {L"B\u00fcro \u4f1a\u8bae", "B\xc3\xbcro \xe4\xbc\x9a\xe8\xae\xae"},
        {std::wstring(1, static_cast<wchar_t>(0x1F600)), "\xf0\x9f\x98\x80"},
        {std::wstring(1, static_cast<wchar_t>(0xD800)), "\xef\xbf\xbd"},
        {L"", ""},
    };
    for (const auto& c : cases) {
        // The result is a new array that the caller must release with delete[], which this pointer
        // does.
        std::unique_ptr<char[]> text(WideToUtf8(c.wide.c_str()));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text.get()), c.utf8);
    }
    EXPECT_EQ(WideToUtf8(nullptr), nullptr);
}

TEST(ParseFirmwareVersion, ReadsAsFarAsThePatternMatches) {
    // Parsing stops at the first mismatch and keeps what it has: "v1.3.x.5_build14" gives 1 and 3,
    // then zeros. A number too large, such as 4294967296, is clamped to 2147483647, not wrapped to
    // 0.
    struct Case {
        const char* text;
        std::int32_t parts[5];
    } cases[] = {
        {"v0.2.19.4_build1", {0, 2, 19, 4, 1}},
        {"v1.3.1.5_build14", {1, 3, 1, 5, 14}},
        {"v1.3.1", {1, 3, 1, 0, 0}},
        {"1.3.1.5_build14", {0, 0, 0, 0, 0}},
        {"V1.3.1.5_build14", {0, 0, 0, 0, 0}},
        {"v1.3.x.5_build14", {1, 3, 0, 0, 0}},
        {"v 1.-2.+3.4_build 5", {1, -2, 3, 4, 5}},
        {"v1.2.3.4_BUILD5", {1, 2, 3, 4, 0}},
        {"v4294967296.0.0.0_build0", {2147483647, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const FirmwareVersionNumbers numbers = ParseFirmwareVersion(c.text);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(numbers.parts[i], c.parts[i]) << c.text << " part " << i;
    }
}

}  // namespace
