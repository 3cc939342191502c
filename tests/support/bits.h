// A double's bits, for tests that compare results bit for bit.
#pragma once

#include <cstdint>
#include <cstring>

namespace lotvista::testing {

inline std::uint64_t bits(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

}  // namespace lotvista::testing
