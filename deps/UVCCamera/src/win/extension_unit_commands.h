#pragma once

// Small helpers shared by the extension-unit commands.

#include <cstdint>
#include <functional>
#include <string>

#include "win/extension_unit.h"

// Logs a caller's broken precondition ("assert failed!") and returns false, so
// a bad argument is refused before anything reaches the camera.
bool RefuseCommand(const char* operation, const std::string& detail);

// The lowest width bits of value as "0"/"1" characters, most significant first.
std::string BitsText(std::uint32_t value, int width);

// Writes the low 8 bits of value as byte 0 of a zero payload; true when the
// status is not negative. A null interface sends nothing and fails.
bool WriteByteCommand(port::KsControl* ks, std::uint32_t selector, int value);

// Reads a selector and hands byte 0 to deliver (only on S_OK); true when the
// status is not negative.
bool ReadByteCommand(port::KsControl* ks, std::uint32_t selector, const std::function<void(std::uint8_t)>& deliver);
