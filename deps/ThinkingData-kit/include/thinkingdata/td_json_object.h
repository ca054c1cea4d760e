#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace thinkingdata {
namespace utils {

// Typed properties kept in ascending byte order of their keys, written as compact JSON.
// Setting a present key replaces its value and type.
class TDJSONObject {
public:
    enum class ValueType { NUMBER, INT, STRING, LIST, DATETIME, BOOL, OBJECT, OBJECTS };
    struct ValueNode;

    // Longest text, in bytes, a STRING or LIST item may hold.
    static constexpr std::size_t kMaxTextBytes = 8192;

    TDJSONObject();
    TDJSONObject(const TDJSONObject& other);
    TDJSONObject(TDJSONObject&& other) noexcept;
    TDJSONObject& operator=(const TDJSONObject& other);
    TDJSONObject& operator=(TDJSONObject&& other) noexcept;
    ~TDJSONObject();

    void SetNumber(const std::string& key, double value);
    void SetInt(const std::string& key, std::int64_t value);
    // Texts that are too long or not clean UTF-8 are refused (logged); an earlier value stays.
    void SetString(const std::string& key, const std::string& value);
    // The items are checked like SetString; one bad item refuses the whole list.
    void SetList(const std::string& key, const std::vector<std::string>& value);
    void SetDateTime(const std::string& key, std::time_t seconds, int milliseconds);
    void SetBool(const std::string& key, bool value);
    void SetObject(const std::string& key, const TDJSONObject& value);
    void SetObjects(const std::string& key, const std::vector<TDJSONObject>& value);

    // Copies every property of `other` over this object's (the other's value wins).
    void Merge(const TDJSONObject& other);

    bool Contains(const std::string& key) const;
    bool Empty() const { return properties_.empty(); }
    std::size_t Size() const { return properties_.size(); }

    // Compact JSON without any whitespace or trailing line feed.
    std::string ToJson() const;
    void AppendJson(std::string* out) const;

private:
    ValueNode& Slot(const std::string& key);

    std::vector<std::pair<std::string, ValueNode>> properties_;
};

struct TDJSONObject::ValueNode {
    ValueType type = ValueType::INT;
    double number = 0;
    std::int64_t integer = 0;
    bool boolean = false;
    std::string text;
    std::vector<std::string> list;
    std::time_t seconds = 0;
    int milliseconds = 0;
    // OBJECT holds exactly one entry.
    std::vector<TDJSONObject> objects;
};

}  // namespace utils

// The property object of one event.
class PropertiesNode : public utils::TDJSONObject {};

}  // namespace thinkingdata
