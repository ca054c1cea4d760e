// Property objects as they go on the wire: byte-ordered keys, compact JSON, the number and
// time forms, and which texts are accepted.
#include "comma_locale.h"

#include <thinkingdata/client_environment.h>
#include <thinkingdata/td_json_object.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace {

using thinkingdata::PropertiesNode;
using thinkingdata::utils::TDJSONObject;

// Checks the exact JSON text that property objects produce and which strings their setters take:
// properties are set, ToJson is called, and the text is compared with a literal. The class here
// gathers the library's log messages under a mutex; its constructor registers a handler that
// points back at the object, and its destructor removes it. A test therefore creates it before the
// setters whose refusals it wants to read. Two tests first change the time zone or the locale, on
// which the form of times and numbers could depend.
class KitLog {
public:
    KitLog() {
        thinkingdata::SetLogHandler([this](const std::string& message) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(message);
        });
    }
    // The handler holds this object's address, so it has to go before the members do; a destructor
    // body runs ahead of member destruction.
    ~KitLog() { thinkingdata::SetLogHandler(nullptr); }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST(TDJSONObjectTest, GoldenObjectWithEveryTypeInByteOrder) {
    // POSIX counts offsets west of Greenwich as positive, so -05:30 means five and a half hours
    // ahead of UTC and second 0 prints as 05:30:00. tzset makes the C library take up the new
    // value.
    setenv("TZ", "XYZ-05:30", 1);
    tzset();
    TDJSONObject inner;
    inner.SetInt("n", 1);
    inner.SetString("#k", "v");

    PropertiesNode props;
    props.SetString("a_text", "tab\there \"q\" \\ / \xC3\xA9");
    props.SetNumber("a_number", 15.85);
    props.SetNumber("Amount", 100);
    props.SetNumber("_big", 1234567);
    props.SetInt("a_int", -42);
    props.SetInt("a", 7);
    props.SetBool("a_bool", false);
    props.SetList("a_list", {"x", "y\nz"});
    props.SetObject("a_object", inner);
    props.SetDateTime("a_time", 0, 7);
    props.SetString("#preset", "p");
    props.SetObjects("a_objects", {inner, TDJSONObject()});

    // The keys were set in another order; the output sorts them by byte value: '#' (0x23), 'A'
    // (0x41), '_' (0x5F), 'a' (0x61). A key that is a prefix of another comes first, so "a"
    // precedes "a_bool".
    EXPECT_EQ(props.ToJson(),
              "{\"#preset\":\"p\",\"Amount\":100,\"_big\":1.23457e+06,\"a\":7,\"a_bool\":false,\"a_int\":-42,"
              "\"a_list\":[\"x\",\"y\\nz\"],\"a_number\":15.85,\"a_object\":{\"#k\":\"v\",\"n\":1},"
              "\"a_objects\":[{\"#k\":\"v\",\"n\":1},{}],\"a_text\":\"tab\\there \\\"q\\\" \\\\ / \xC3\xA9\","
              "\"a_time\":\"1970-01-01 05:30:00.007\"}");
    EXPECT_EQ(TDJSONObject().ToJson(), "{}");
}

TEST(TDJSONObjectTest, SettingAPresentKeyReplacesValueAndType) {
    PropertiesNode props;
    props.SetString("k", "v");
    props.SetInt("k", 2);
    TDJSONObject other;
    other.SetBool("k", true);
    other.SetInt("j", 1);
    // The incoming value wins: k has gone from string to integer and now becomes a boolean, while
    // j is simply added.
    props.Merge(other);
    EXPECT_EQ(props.ToJson(), "{\"j\":1,\"k\":true}");
}

TEST(TDJSONObjectTest, NumbersUseTheCFormInAnyLocaleAndStayValidJson) {
    orlo_test::CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%g", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the locale really is in force

    // Six significant digits are kept, so 123456 stays plain but 1234567 rounds to 1.23457e+06.
    // JSON has no NaN or infinity; those become 0.
    const struct {
        double value;
        const char* json;
    } cases[] = {
        {15.85, "15.85"},
        {29.97, "29.97"},
        {100, "100"},
        {1234567, "1.23457e+06"},
        {-1.5, "-1.5"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {123456, "123456"},
        {0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        PropertiesNode props;
        props.SetNumber("n", c.value);
        EXPECT_EQ(props.ToJson(), std::string("{\"n\":") + c.json + "}") << c.value;
    }
}

TEST(TDJSONObjectTest, TextsAreCheckedForLengthAndUtf8) {
    const struct {
        std::string text;
        bool accepted;
    } cases[] = {
        {std::string(8192, 'a'), true},
        {std::string(8193, 'a'), false},
        {"", true},
        {"tab\tlf\ncr\r", true},
        {"form\ffeed", false},
        {"del\x7f", false},
        {"ctl\x01", false},
        {"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true},  // é € 😀 U+10FFFF
        {"\xC0\xAF", false},                                                // overlong '/'
        {"\xE0\x80\xAF", false},                                            // overlong, three bytes
        {"\xF0\x80\x80\xAF", false},                                        // overlong, four bytes
        {"\xED\xA0\x80", false},                                            // surrogate
        {"\xF4\x90\x80\x80", false},                                        // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"cut \xC3", false},
        {"cut \xE2\x82", false},
        {"lone \x80", false},
    };
    for (const auto& c : cases) {
        KitLog log;
        PropertiesNode props;
        // The earlier value makes a refusal visible: a refused text must leave "old" in place,
        // neither clearing nor removing the key.
        props.SetString("s", "old");
        props.SetString("s", c.text);
        // One bad item refuses the whole list, so the good "ok" is not kept either and the key
        // stays absent.
        props.SetList("l", {"ok", c.text});
        const std::string json = props.ToJson();
        if (c.accepted) {
            EXPECT_TRUE(log.lines().empty()) << c.text.size();
            EXPECT_EQ(json.find("\"old\""), std::string::npos) << c.text.size();
            EXPECT_TRUE(props.Contains("l"));
        } else {
            EXPECT_NE(json.find("\"s\":\"old\""), std::string::npos) << json.substr(0, 80);
            EXPECT_FALSE(props.Contains("l")) << json.substr(0, 80);
            const std::vector<std::string> lines = log.lines();
            // One message per refused setter, in call order. The assertion has to stop the test
            // here because both entries are indexed below.
            ASSERT_EQ(lines.size(), 2u);
            const char* problem =
                c.text.size() > 8192 ? "' is too long, value: " : "' is not valid UTF-8 string, value: ";
            EXPECT_EQ(lines[0].rfind(std::string("String property 's") + problem, 0), 0u) << lines[0];
            EXPECT_EQ(lines[1].rfind(std::string("List property 'l") + problem, 0), 0u) << lines[1];
            EXPECT_LT(lines[0].size(), 400u);  // a rejected value is shown in part only
        }
    }
}

TEST(TDJSONObjectTest, EscapesAreTheShortJsonOnesAndControlBytesInKeys) {
    PropertiesNode props;
    props.SetString("s", "\"\\/\t\n\r");
    props.SetInt(std::string("k\x01\b\f", 4), 1);
    EXPECT_EQ(props.ToJson(), "{\"k\\u0001\\b\\f\":1,\"s\":\"\\\"\\\\/\\t\\n\\r\"}");
}

}  // namespace
