/*
 * Carries names, arguments and console text between UTF-8 and what the system takes, with one set
 * of definitions for Windows and one for other systems. On Windows, names pass through a
 * conversion to wide characters, and arguments are read from the wide command line. Console output
 * gathers in a pending string per stream until its UTF-8 sequences are complete. Utf8Console
 * routes std::cout and std::cerr into that same path for as long as it lives; elsewhere it does
 * nothing and bytes pass unchanged.
 */
#include "platform/file_names.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <iostream>
#include <streambuf>
#endif

namespace lotvista {

#ifdef _WIN32

namespace {

std::wstring widened(const std::string& utf8) {
  // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  // The first call measures and the second fills. The explicit byte count means no terminator is
  // counted: the two bytes of "é" give a length of 1.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string narrowed(const wchar_t* wide) {
  // With -1 the length includes the terminator: 3 for "é", 1 for an empty string, 0 for a failure.
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  utf8.pop_back();  // the terminator
  return utf8;
}

}  // namespace

std::FILE* open_file(const std::string& utf8_name, const char* mode) {
  return _wfopen(widened(utf8_name).c_str(), widened(mode).c_str());
}

// A path built from the narrow string would be read in the system's code page, not as UTF-8.
std::filesystem::path file_path(const std::string& utf8_name) { return std::filesystem::path(widened(utf8_name)); }

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // Falls back on argv as it stands; the test on argc keeps the range valid when there is not even
  // a program name.
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int k = 1; k < count; ++k) arguments.push_back(narrowed(wide[k]));
  // The strings share one block, which may be freed because each has been copied.
  LocalFree(wide);
  return arguments;
}

namespace {

// What a console stream holds back: the start of a UTF-8 sequence whose end has
// not been written yet.
std::string g_pending[2];

}  // namespace

bool write_standard_stream(std::FILE* stream, std::string_view text) {
  HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, which then gets the bytes unchanged.
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode))
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  // WriteConsoleW bypasses stdio, so text still buffered there must go out first to keep the
  // order.
  std::fflush(stream);
  std::string& pending = g_pending[stream == stderr ? 1 : 0];
  pending.append(text.data(), text.size());
  // Keep back a lead byte and the continuation bytes after it at the very end.
  std::size_t complete = pending.size();
  // Three steps back are enough, as a sequence has at most 4 bytes. If "é" arrives as C3 and then
  // A9, the first write finds a lead byte needing 2 with 1 present and holds it; the second finds
  // both and lets them go.
  for (std::size_t back = 1; back <= 3 && back <= pending.size(); ++back) {
    const unsigned char c = static_cast<unsigned char>(pending[pending.size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    const std::size_t needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (needed > back) complete = pending.size() - back;
    break;
  }
  const std::wstring wide = widened(pending.substr(0, complete));
  // Removed before the write is tried, so text that fails is not sent again with the next call.
  pending.erase(0, complete);
  DWORD written = 0;
  // Nothing to write is a success: the text was empty or is waiting for its end.
  return wide.empty() ||
         (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0 &&
          written == wide.size());
}

// std::cout and std::cerr through write_standard_stream.
struct Utf8Console::Streams {
  // No put area is set, so single characters reach overflow and blocks reach xsputn at once, with
  // nothing held in this object.
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(std::FILE* stream) : stream_(stream) {}

   protected:
    int_type overflow(int_type c) override {
      // An eof argument means there is no character to write; the answer must differ from eof,
      // which would signal failure.
      if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
      const char byte = traits_type::to_char_type(c);
      return write_standard_stream(stream_, std::string_view(&byte, 1)) ? c : traits_type::eof();
    }
    // A failed write (a full disk, a closed pipe) fails the stream, as on Linux.
    std::streamsize xsputn(const char* text, std::streamsize count) override {
      return write_standard_stream(stream_, std::string_view(text, static_cast<std::size_t>(count))) ? count : 0;
    }
    int sync() override { return std::fflush(stream_) == 0 ? 0 : -1; }

   private:
    std::FILE* stream_;
  };
  Buffer out{stdout};
  Buffer err{stderr};
  std::streambuf* earlier_out = nullptr;
  std::streambuf* earlier_err = nullptr;
};

Utf8Console::Utf8Console()
    : input_code_page_(GetConsoleCP()), output_code_page_(GetConsoleOutputCP()), streams_(new Streams) {
  // The earlier code pages are already saved by the initializers above; they must be read before
  // these calls.
  SetConsoleCP(CP_UTF8);
  SetConsoleOutputCP(CP_UTF8);
  streams_->earlier_out = std::cout.rdbuf(&streams_->out);
  streams_->earlier_err = std::cerr.rdbuf(&streams_->err);
}

Utf8Console::~Utf8Console() {
  // Flushed while the streams still use the buffers below; these must be detached before they are
  // deleted.
  std::cout.flush();
  std::cerr.flush();
  // rdbuf also clears the stream's error state, so a failed write has to be noticed before this.
  std::cout.rdbuf(streams_->earlier_out);
  std::cerr.rdbuf(streams_->earlier_err);
  delete streams_;
  // A saved 0 means that there was no code page to read, so none is restored.
  if (input_code_page_ != 0) SetConsoleCP(input_code_page_);
  if (output_code_page_ != 0) SetConsoleOutputCP(output_code_page_);
}

#else

std::FILE* open_file(const std::string& utf8_name, const char* mode) { return std::fopen(utf8_name.c_str(), mode); }

std::filesystem::path file_path(const std::string& utf8_name) { return std::filesystem::path(utf8_name); }

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool write_standard_stream(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif

}  // namespace lotvista
