// The platform of the real program: stdin, stdout and files through <cstdio>.
#pragma once

#include <cstdio>

#include "platform/platform.h"

namespace lotvista {

class StdoutSink : public TextSink {
 public:
  void write(std::string_view text) override;
  void flush() override;
};

class StderrSink : public TextSink {
 public:
  void write(std::string_view text) override;
  void flush() override;
};

// Flushes the console before every read, so a prompt always stands before the
// read that answers it.
class StdinSource : public ByteSource {
 public:
  explicit StdinSource(TextSink& console) : console_(console) {}
  int read_byte() override;

 private:
  TextSink& console_;
};

class StdioFileSystem : public FileSystem {
 public:
  std::unique_ptr<ByteSource> open_for_reading(const std::string& name) override;
  std::unique_ptr<OutputFile> create_for_writing(const std::string& name) override;
};

}  // namespace lotvista
