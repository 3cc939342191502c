// Small pieces that the companion programs' command lines share.
#pragma once

#include <optional>
#include <string>

namespace lotvista {

// An argument as written, split where it is "--option=value".
struct Argument {
  std::string option;
  std::optional<std::string> attached;  // the value after "=", if any
};

Argument split_argument(const std::string& argument);

// The whole text as a finite decimal number; nothing for anything else.
std::optional<double> number_of(const std::string& text);

}  // namespace lotvista
