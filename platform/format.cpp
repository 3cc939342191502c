#include "platform/format.h"

#include <cstdarg>
#include <cstdio>

namespace lotvista {

std::string format(const char* templ, ...) {
  std::va_list args;
  va_start(args, templ);
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, templ, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, templ, again);
  va_end(again);
  return text;
}

}  // namespace lotvista
