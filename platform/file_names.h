// File names and command-line arguments as UTF-8 on every system. On Linux the
// bytes are the name; on Windows a name is turned from UTF-8 into the system's
// wide characters, so the same bytes name the same file on both, and arguments
// are read from the wide command line into UTF-8.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lotvista {

// std::fopen of a UTF-8 name.
std::FILE* open_file(const std::string& utf8_name, const char* mode);

// A path for the standard library's file functions.
std::filesystem::path file_path(const std::string& utf8_name);

// argv after the program's name, as UTF-8.
std::vector<std::string> utf8_arguments(int argc, char** argv);

// Writes UTF-8 text to standard output or standard error (stream is stdout or
// stderr). A Windows console is given the characters themselves, as wide
// characters, so that no code page can garble them (a sequence cut between two
// writes waits for its end); anywhere else the bytes go out as they are. False
// when the text could not be written whole.
bool write_standard_stream(std::FILE* stream, std::string_view text);

// While one lives, the console reads and writes UTF-8 (Windows only; the code
// pages it found are restored at its end), and std::cout and std::cerr write
// through write_standard_stream.
class Utf8Console {
 public:
  Utf8Console();
  ~Utf8Console();
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

  struct Streams;

 private:
  [[maybe_unused]] unsigned input_code_page_ = 0;  // used on Windows only
  [[maybe_unused]] unsigned output_code_page_ = 0;
  [[maybe_unused]] Streams* streams_ = nullptr;
};

}  // namespace lotvista
