// Keyboard or batch input, the batch input file, and the results file.
#pragma once

#include <string>

#include "dialog/session.h"

namespace lotvista {

constexpr const char* DEFAULT_BASE_NAME = "lotvista";
constexpr std::size_t BASE_NAME_MAX = 8;

// Ends a base name before its first "." or blank within 8 characters, or after 8
// characters; an empty result becomes DEFAULT_BASE_NAME. A valid UTF-8 sequence
// counts as one character and any other byte as one, so a name is never cut
// inside a letter; an ASCII name is cut at bytes as before.
std::string cut_base_name(const std::string& name);

// Sets session.input_stream and opens session.results, with the fall-backs to
// keyboard input and to "lotvista.csv". False when standard input ends before the
// input source question has a valid answer; then nothing has been opened.
bool select_input_and_output(Session& session);

}  // namespace lotvista
