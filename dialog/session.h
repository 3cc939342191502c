// What the phases of one run share: the console, standard input, the stream the
// answers come from, the line buffer and the results file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "dialog/line_input.h"
#include "platform/platform.h"
#include "platform/text_stream.h"
#include "report/results_file.h"

namespace lotvista {

struct Session {
  explicit Session(const Platform& platform)
      : console(platform.console), files(platform.files), standard_input(platform.standard_input) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void say(std::string_view text) { console.write(text); }
  bool keyboard_mode() const { return input_stream == &standard_input; }

  TextSink& console;
  FileSystem& files;
  TextStream standard_input;
  std::unique_ptr<ByteSource> batch_file;
  std::unique_ptr<TextStream> batch_stream;
  TextStream* input_stream = &standard_input;  // the batch input file or standard input
  // A batch input file named but not read (the run went on at the keyboard):
  // its name, and why, for standard error at the end.
  std::string unread_batch_file;
  std::string unread_batch_why;
  LineBuffer buffer;
  ResultsFile results;
};

}  // namespace lotvista
