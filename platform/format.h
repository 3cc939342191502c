// printf-style formatting into a std::string, for the dialog's message templates.
#pragma once

#include <cstddef>
#include <string>

namespace lotvista {

std::string format(const char* templ, ...) __attribute__((format(printf, 1, 2)));

// The value rounded to four decimals, as "%.4f" writes it.
double rounded_to_4_decimals(double value);

// The shortest decimal text that reads back as the same double, without an
// exponent where a plain number will do: 2.5, 0.1, 100.
std::string shortest_text(double value);

// The text filled with blanks to width bytes, on the left when right-aligned;
// text already as wide is left as it is.
std::string padded(const std::string& text, std::size_t width, bool right);

}  // namespace lotvista
