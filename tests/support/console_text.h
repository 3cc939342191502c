// What a program wrote to its console, as the tests compare it. The Windows build
// ends console lines with CR LF through the text-mode console, the convention
// there; built with LOTVISTA_CONSOLE_CRLF the tests compare after CR LF to LF.
// Files are always compared byte for byte.
#pragma once

#include <string>

namespace lotvista::testing {

inline std::string console_text(const std::string& bytes) {
#ifdef LOTVISTA_CONSOLE_CRLF
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') continue;
    text += bytes[k];
  }
  return text;
#else
  return bytes;
#endif
}

}  // namespace lotvista::testing
