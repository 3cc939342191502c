/*
 * Turns numbers and message templates into text through the C library's printf family, and reads
 * such text back with strtod to round a number or to check that no digit was lost.
 */
#include "platform/format.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lotvista {

std::string format(const char* templ, ...) {
  std::va_list args;
  va_start(args, templ);
  // One pass over a va_list spends it, so measuring uses args and writing uses this copy.
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, templ, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, templ, again);
  va_end(again);
  return text;
}

double rounded_to_4_decimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return std::strtod(text, nullptr);
}

std::string shortest_text(double value) {
  char text[64];
  const bool plain = value == 0 || (std::fabs(value) >= 1e-4 && std::fabs(value) < 1e15);
  // 100 gives 1e+02 at precisions 1 and 2, both skipped, then 100 at 3. Seventeen digits bring
  // back every finite double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (plain && std::strchr(text, 'e') != nullptr) continue;  // 10, not 1e+01
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string padded(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

}  // namespace lotvista
