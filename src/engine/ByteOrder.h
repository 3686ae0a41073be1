// Reading the unsigned integers of file headers, in either byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace JXLConverter::detail {

// The `size` bytes (1 to 4) at `at`, most significant first.
inline std::uint32_t bigEndian(std::string_view bytes, std::size_t at, int size = 4) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
  return value;
}

// The `size` bytes (1 to 4) at `at`, least significant first.
inline std::uint32_t littleEndian(std::string_view bytes, std::size_t at, int size = 4) {
  std::uint32_t value = 0;
  for (int i = size; i-- > 0;) value = value << 8 | std::uint8_t(bytes[at + std::size_t(i)]);
  return value;
}

}  // namespace JXLConverter::detail
