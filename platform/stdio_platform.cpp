/*
 * Connects the platform interfaces to C stdio and to staged files. A file opened for reading is
 * owned, and closed, by the source handed out. Failure to open shows as a null pointer, while a
 * failed write is held back until close() and then read from fault().
 */
#include "platform/stdio_platform.h"

#include "platform/file_names.h"
#include "platform/whole_files.h"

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

// Written beside its target and put in its place whole by close().
class StagedOutputFile : public OutputFile {
 public:
  bool open(const std::string& name) {
    std::string ignored;
    return file_.open(name, ignored);
  }
  void write(std::string_view bytes) override { file_.write(bytes); }
  void close() override {
    // A second close() must neither finish nor commit again, and it leaves the first fault_
    // standing.
    if (closed_) return;
    closed_ = true;
    // Committing needs a finished file, so it runs only when finish() succeeds; whichever step
    // fails puts its reason in fault_.
    if (file_.finish(fault_)) commit_files({&file_}, {}, fault_);
  }
  std::string fault() const override { return fault_; }

 private:
  // If the object goes away without close(), this member's destructor discards the temporary file.
  StagedFile file_;
  bool closed_ = false;
  std::string fault_;
};

}  // namespace

void StdoutSink::write(std::string_view text) { write_standard_stream(stdout, text); }

void StdoutSink::flush() { std::fflush(stdout); }

void StderrSink::write(std::string_view text) { write_standard_stream(stderr, text); }

void StderrSink::flush() { std::fflush(stderr); }

int StdinSource::read_byte() {
  console_.flush();
  return std::fgetc(stdin);
}

std::unique_ptr<ByteSource> StdioFileSystem::open_for_reading(const std::string& name) {
  std::FILE* file = open_file(name, "rb");
  if (file == nullptr) return nullptr;
  // A directory opens on some systems and then fails every read: try one byte.
  const int first = std::fgetc(file);
  // EOF without an error is merely an empty file, which still opens.
  if (first == EOF && std::ferror(file)) {
    std::fclose(file);
    return nullptr;
  }
  if (first != EOF) std::ungetc(first, file);
  return std::make_unique<FileSource>(file);
}

std::unique_ptr<OutputFile> StdioFileSystem::create_for_writing(const std::string& name) {
  auto file = std::make_unique<StagedOutputFile>();
  if (!file->open(name)) return nullptr;
  return file;
}

}  // namespace lotvista
