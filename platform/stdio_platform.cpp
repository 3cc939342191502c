#include "platform/stdio_platform.h"

#include "platform/file_names.h"

namespace lotvista {
namespace {

class FileSource : public ByteSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  ~FileSource() override { std::fclose(file_); }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  int read_byte() override { return std::fgetc(file_); }

 private:
  std::FILE* file_;
};

class StdioOutputFile : public OutputFile {
 public:
  explicit StdioOutputFile(std::FILE* file) : file_(file) {}
  ~StdioOutputFile() override { close(); }
  StdioOutputFile(const StdioOutputFile&) = delete;
  StdioOutputFile& operator=(const StdioOutputFile&) = delete;

  void write(std::string_view bytes) override {
    if (file_ != nullptr) std::fwrite(bytes.data(), 1, bytes.size(), file_);
  }
  void close() override {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }

 private:
  std::FILE* file_;
};

}  // namespace

void StdoutSink::write(std::string_view text) { write_standard_stream(stdout, text); }

void StdoutSink::flush() { std::fflush(stdout); }

int StdinSource::read_byte() {
  console_.flush();
  return std::fgetc(stdin);
}

std::unique_ptr<ByteSource> StdioFileSystem::open_for_reading(const std::string& name) {
  std::FILE* file = open_file(name, "rb");
  if (file == nullptr) return nullptr;
  // A directory opens on some systems and then fails every read: try one byte.
  const int first = std::fgetc(file);
  if (first == EOF && std::ferror(file)) {
    std::fclose(file);
    return nullptr;
  }
  if (first != EOF) std::ungetc(first, file);
  return std::make_unique<FileSource>(file);
}

std::unique_ptr<OutputFile> StdioFileSystem::create_for_writing(const std::string& name) {
  std::FILE* file = open_file(name, "wb");
  if (file == nullptr) return nullptr;
  return std::make_unique<StdioOutputFile>(file);
}

}  // namespace lotvista
