#pragma once

#include <cstdint>

// How much memory a test and the encoders it ran have needed at most.
namespace peak {

// The highest resident memory of this process so far, in bytes.
std::int64_t resident();

// The highest resident memory of any child this process has waited for, in bytes.
std::int64_t childResident();

}  // namespace peak
