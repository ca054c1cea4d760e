#pragma once

// The camera's side of its protocol: identifiers as they appear on the wire and
// helpers the protocol families share.

#include <cstdint>
#include <string>
#include <vector>

#include "port/guid.h"

namespace sim {

class SimCamera;

// The vendor extension unit's property set, bytes as sent: 2D 67 F1 FA 1B B7 93 47 8C 91 7B 1C 9B 7F 95 F8.
constexpr port::Guid kSimExtensionUnitSet{
    {0x2D, 0x67, 0xF1, 0xFA, 0x1B, 0xB7, 0x93, 0x47, 0x8C, 0x91, 0x7B, 0x1C, 0x9B, 0x7F, 0x95, 0xF8}};
constexpr std::uint32_t kSimExtensionUnitNode = 1;

// Registers the extension unit's property set; its selectors are registered by
// the families that answer them.
void InstallExtensionUnit(SimCamera& camera);

// Selectors 1, 3, 11, 12, 13, 14 and 23: the device as a whole.
void InstallDeviceSelectors(SimCamera& camera);

// Writes text into block[offset, offset + width): cut at the width, zero behind.
void PutTextField(std::vector<std::uint8_t>* block, std::size_t offset, std::size_t width, const std::string& text);
// The bytes before the first zero.
std::string TextUntilZero(const std::vector<std::uint8_t>& bytes);

}  // namespace sim
