// What the run needs from the world: standard input as bytes, the console, and a
// file system that opens the batch input file and creates the results file. The
// program uses the stdio implementation in stdio_platform.h; tests and the fuzzer
// use memory_platform.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/text_stream.h"

namespace lotvista {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void write(std::string_view text) = 0;
  virtual void flush() = 0;
};

// A file being written. Failed writes are not reported: the run goes on.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Null when the file cannot be opened, or cannot be read (a directory, say).
  virtual std::unique_ptr<ByteSource> open_for_reading(const std::string& name) = 0;
  // Creates the file, or empties an existing one; null when that fails.
  virtual std::unique_ptr<OutputFile> create_for_writing(const std::string& name) = 0;
};

struct Platform {
  ByteSource& standard_input;
  TextSink& console;
  FileSystem& files;
};

}  // namespace lotvista
