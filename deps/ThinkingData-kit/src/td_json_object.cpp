/*
 * Holds a JSON object as a vector of key and typed value pairs sorted by key, and writes it out as
 * text. The setters go through Slot, which finds or makes the entry and blanks it, then fill in
 * the type and its matching field. Strings and list items are checked first, and a refused one is
 * logged and leaves the object unchanged. ToJson walks the entries through AppendJson and
 * AppendValue, which call each other for nested objects.
 */
#include "thinkingdata/td_json_object.h"

#include "td_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace thinkingdata {
namespace utils {

namespace {

using ValueType = TDJSONObject::ValueType;

// Why a text is refused, or nullptr when it is accepted.
const char* TextProblem(const std::string& text) {
    // The limit counts bytes, not characters, and is tested first so that an overlong text is not
    // scanned.
    if (text.size() > TDJSONObject::kMaxTextBytes) return "is too long";
    if (!internal::IsValidText(text)) return "is not valid UTF-8 string";
    return nullptr;
}

void LogRefused(const char* kind, const std::string& key, const char* problem, const std::string& text) {
    internal::Log(std::string(kind) + " property '" + key + "' " + problem + ", value: " + internal::LogExcerpt(text));
}

// "%g" of the C locale whatever the process locale; NaN and infinities have no JSON form.
void AppendNumber(double value, std::string* out) {
    // Written as 0, so one bad number cannot make the whole document unparsable.
    if (!std::isfinite(value)) value = 0;
    char buffer[32];
    // Six significant digits: 0.1 stays 0.1, while 1234567 becomes 1.23457e+06. Use SetInt where
    // digits must survive. Such a text fits well within 32 bytes.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // to_chars writes no NUL, so result.ptr marks the end.
    out->append(buffer, result.ptr);
}

void AppendDateTime(std::time_t seconds, int milliseconds, std::string* out) {
    std::tm local{};
    // The text is in the process's local time zone and carries no offset. localtime_r fills our
    // own struct, so threads do not share a buffer.
    localtime_r(&seconds, &local);
    char buffer[64];
    // tm counts years from 1900 and months from 0: 124 and 0 print as 2024 and 01. The quotes are
    // part of the format, as the value is a JSON string.
    std::snprintf(buffer, sizeof buffer, "\"%04d-%02d-%02d %02d:%02d:%02d.%03d\"", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
    out->append(buffer);
}

// Commas go before each item but the first, so an empty vector gives "[]".
template <typename Item, typename AppendItem>
void AppendArray(const std::vector<Item>& items, std::string* out, AppendItem append) {
    out->push_back('[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out->push_back(',');
        append(items[i]);
    }
    out->push_back(']');
}

void AppendValue(const TDJSONObject::ValueNode& node, std::string* out) {
    switch (node.type) {
        case ValueType::NUMBER: AppendNumber(node.number, out); break;
        case ValueType::INT: out->append(std::to_string(node.integer)); break;
        case ValueType::STRING: internal::AppendJsonString(node.text, out); break;
        case ValueType::LIST:
            AppendArray(node.list, out, [out](const std::string& text) { internal::AppendJsonString(text, out); });
            break;
        case ValueType::DATETIME: AppendDateTime(node.seconds, node.milliseconds, out); break;
        case ValueType::BOOL: out->append(node.boolean ? "true" : "false"); break;
        // Relies on SetObject having stored exactly one element; front() on an empty vector would
        // be undefined.
        case ValueType::OBJECT: node.objects.front().AppendJson(out); break;
        case ValueType::OBJECTS:
            AppendArray(node.objects, out, [out](const TDJSONObject& object) { object.AppendJson(out); });
            break;
    }
}

}  // namespace

TDJSONObject::TDJSONObject() = default;
TDJSONObject::TDJSONObject(const TDJSONObject& other) = default;
TDJSONObject::TDJSONObject(TDJSONObject&& other) noexcept = default;
TDJSONObject& TDJSONObject::operator=(const TDJSONObject& other) = default;
TDJSONObject& TDJSONObject::operator=(TDJSONObject&& other) noexcept = default;
TDJSONObject::~TDJSONObject() = default;

// Binary search works because entries are inserted at their sorted place. That also fixes the
// output order: "#time" precedes "#type" whichever was set first. The returned reference is good
// only until the next insertion, which may move the entries.
TDJSONObject::ValueNode& TDJSONObject::Slot(const std::string& key) {
    auto it = std::lower_bound(
        properties_.begin(), properties_.end(), key,
        [](const std::pair<std::string, ValueNode>& entry, const std::string& k) { return entry.first < k; });
    if (it == properties_.end() || it->first != key) it = properties_.insert(it, {key, ValueNode{}});
    // Wipes what an earlier value of another type left behind, and lets SetObject push onto an
    // empty vector.
    it->second = ValueNode{};
    return it->second;
}

void TDJSONObject::SetNumber(const std::string& key, double value) {
    ValueNode& node = Slot(key);
    node.type = ValueType::NUMBER;
    node.number = value;
}

void TDJSONObject::SetInt(const std::string& key, std::int64_t value) {
    ValueNode& node = Slot(key);
    node.type = ValueType::INT;
    node.integer = value;
}

void TDJSONObject::SetString(const std::string& key, const std::string& value) {
    // Returning before Slot is what keeps an earlier value under this key when the new one is
    // refused.
    if (const char* problem = TextProblem(value)) {
        LogRefused("String", key, problem, value);
        return;
    }
    ValueNode& node = Slot(key);
    node.type = ValueType::STRING;
    node.text = value;
}

void TDJSONObject::SetList(const std::string& key, const std::vector<std::string>& value) {
    // All items are checked before anything is stored, so one bad item refuses the whole list
    // instead of shortening it.
    for (const std::string& item : value) {
        if (const char* problem = TextProblem(item)) {
            LogRefused("List", key, problem, item);
            return;
        }
    }
    ValueNode& node = Slot(key);
    node.type = ValueType::LIST;
    node.list = value;
}

void TDJSONObject::SetDateTime(const std::string& key, std::time_t seconds, int milliseconds) {
    ValueNode& node = Slot(key);
    node.type = ValueType::DATETIME;
    node.seconds = seconds;
    node.milliseconds = milliseconds;
}

void TDJSONObject::SetBool(const std::string& key, bool value) {
    ValueNode& node = Slot(key);
    node.type = ValueType::BOOL;
    node.boolean = value;
}

void TDJSONObject::SetObject(const std::string& key, const TDJSONObject& value) {
    TDJSONObject copy = value;  // value may be this object or one of its parts
    ValueNode& node = Slot(key);
    node.type = ValueType::OBJECT;
    node.objects.push_back(std::move(copy));
}

void TDJSONObject::SetObjects(const std::string& key, const std::vector<TDJSONObject>& value) {
    // Copied before Slot runs, since value may belong to the entry about to be blanked or moved.
    std::vector<TDJSONObject> copy = value;
    ValueNode& node = Slot(key);
    node.type = ValueType::OBJECTS;
    node.objects = std::move(copy);
}

void TDJSONObject::Merge(const TDJSONObject& other) {
    // The copy makes merging an object with itself harmless: Slot blanks the entry before the
    // assignment, which would otherwise lose the value being read.
    const std::vector<std::pair<std::string, ValueNode>> entries = other.properties_;
    // Entries of other win over those with the same key; the remaining ones stay. A nested object
    // is replaced whole, not merged.
    for (const auto& entry : entries) Slot(entry.first) = entry.second;
}

bool TDJSONObject::Contains(const std::string& key) const {
    return std::any_of(properties_.begin(), properties_.end(), [&](const auto& entry) { return entry.first == key; });
}

std::string TDJSONObject::ToJson() const {
    std::string out;
    AppendJson(&out);
    return out;
}

// Appends to the caller's text, so nested objects extend one buffer instead of building a string
// per level.
void TDJSONObject::AppendJson(std::string* out) const {
    out->push_back('{');
    bool first = true;
    for (const auto& [key, node] : properties_) {
        if (!first) out->push_back(',');
        first = false;
        internal::AppendJsonString(key, out);
        out->push_back(':');
        AppendValue(node, out);
    }
    out->push_back('}');
}

}  // namespace utils
}  // namespace thinkingdata
