#pragma once

#include <string>

namespace thinkingdata {
namespace internal {

// Printable ASCII, tab, line feed, carriage return and well-formed UTF-8 of two to four
// bytes (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidText(const std::string& text);

// Appends the text as a JSON string: the seven short escapes, \u00XX for any other control
// byte, everything else copied.
void AppendJsonString(const std::string& text, std::string* out);

// A bounded, single-line rendering of an outside text for a log line.
std::string LogExcerpt(const std::string& text);

// Hands a diagnostic to the program's log handler, or to stderr without one.
void Log(const std::string& message);

}  // namespace internal
}  // namespace thinkingdata
