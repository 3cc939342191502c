#include "platform/file_names.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace lotvista {

#ifdef _WIN32

namespace {

std::wstring widened(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string narrowed(const wchar_t* wide) {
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

std::filesystem::path file_path(const std::string& utf8_name) { return std::filesystem::path(widened(utf8_name)); }

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int k = 1; k < count; ++k) arguments.push_back(narrowed(wide[k]));
  LocalFree(wide);
  return arguments;
}

Utf8Console::Utf8Console() : input_code_page_(GetConsoleCP()), output_code_page_(GetConsoleOutputCP()) {
  SetConsoleCP(CP_UTF8);
  SetConsoleOutputCP(CP_UTF8);
}

Utf8Console::~Utf8Console() {
  if (input_code_page_ != 0) SetConsoleCP(input_code_page_);
  if (output_code_page_ != 0) SetConsoleOutputCP(output_code_page_);
}

#else

std::FILE* open_file(const std::string& utf8_name, const char* mode) { return std::fopen(utf8_name.c_str(), mode); }

std::filesystem::path file_path(const std::string& utf8_name) { return std::filesystem::path(utf8_name); }

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif

}  // namespace lotvista
