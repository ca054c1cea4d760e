#pragma once

#include <string>

namespace thinkingdata {
namespace internal {

// A fresh "#uuid" text: eight 15-bit random numbers in the form "%x%x-%x-%x-%x-%x%x%x".
// The engine is seeded from the system's entropy once per process.
std::string NewEventId();

}  // namespace internal
}  // namespace thinkingdata
