// printf-style formatting into a std::string, for the dialog's message templates.
#pragma once

#include <string>

namespace lotvista {

std::string format(const char* templ, ...) __attribute__((format(printf, 1, 2)));

}  // namespace lotvista
