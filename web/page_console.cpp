#include "web/page_console.h"

#include <algorithm>
#include <memory>
#include <set>

#include "dialog/line_input.h"
#include "dialog/plan_entry.h"
#include "dialog/run.h"
#include "dialog/session.h"
#include "platform/utf8_text.h"

namespace lotvista::web {
namespace {

// Answers for the dialog, and what it writes back. A text written just before
// the dialog starts to read an answer is that answer's prompt; what follows it
// up to the next prompt is what the dialog said about the answer.
class Dialog : public ByteSource, public TextSink {
 public:
  explicit Dialog(std::string answers) : answers_(std::move(answers)) {}

  int read_byte() override {
    if (line_start_) {
      line_start_ = false;
      if (!chunks_.empty()) prompts_.insert(chunks_.size() - 1);
    }
    if (at_ >= answers_.size()) {
      line_start_ = true;  // every later read finds the end again
      return -1;
    }
    const unsigned char c = static_cast<unsigned char>(answers_[at_++]);
    if (c == '\n') line_start_ = true;
    return c;
  }
  void write(std::string_view text) override { chunks_.emplace_back(text); }
  void flush() override {}

  // What was said after each prompt, prompts in order.
  std::vector<std::string> said_after_prompts() const {
    std::vector<std::string> said;
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
      if (prompts_.count(k) != 0)
        said.emplace_back();
      else if (!said.empty())
        said.back() += chunks_[k];
    }
    return said;
  }

 private:
  std::string answers_;
  std::size_t at_ = 0;
  bool line_start_ = true;
  std::vector<std::string> chunks_;
  std::set<std::size_t> prompts_;
};

class NoFiles : public FileSystem {
 public:
  std::unique_ptr<ByteSource> open_for_reading(const std::string&) override { return nullptr; }
  std::unique_ptr<OutputFile> create_for_writing(const std::string&) override { return nullptr; }
};

std::string lines(const std::vector<std::string>& answers) {
  std::string text;
  for (const std::string& answer : answers) text += answer_line(answer) + "\n";
  return text;
}

// The answers the dialog reads for a plan that asks `asked` of the plan fields.
std::vector<std::string> plan_answers(const PlanFields& fields, int asked) {
  std::vector<std::string> answers(fields.begin(), fields.begin() + asked);
  answers.push_back(fields[EFFICIENCY_FIELD]);
  return answers;
}

// The plan fields a plan of so many stages asks for.
int fields_of_stages(int stages) { return stages == 1 ? 3 : stages == 2 ? 6 : 8; }

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  int read_byte() override { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : -1; }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
};

class StringSink : public TextSink {
 public:
  void write(std::string_view text) override { text_ += text; }
  void flush() override {}
  std::string text_;
};

// The batch file, whatever name the run opens it by, and the results file it writes.
class BatchFiles : public FileSystem {
 public:
  explicit BatchFiles(std::string batch) : batch_(std::move(batch)) {}
  std::unique_ptr<ByteSource> open_for_reading(const std::string&) override {
    return std::make_unique<StringSource>(batch_);
  }
  std::unique_ptr<OutputFile> create_for_writing(const std::string& name) override {
    return std::make_unique<File>(*this, name);
  }
  std::string written_name, written_bytes;

 private:
  class File : public OutputFile {
   public:
    File(BatchFiles& files, std::string name) : files_(files), name_(std::move(name)) {}
    void write(std::string_view bytes) override { bytes_ += bytes; }
    void close() override {
      files_.written_name = name_;
      files_.written_bytes = bytes_;
    }
    std::string fault() const override { return ""; }

   private:
    BatchFiles& files_;
    std::string name_, bytes_;
  };
  std::string batch_;
};

}  // namespace

std::string answer_line(const std::string& field, std::size_t room) {
  std::string line;
  for (std::size_t at = 0; at < field.size();) {
    const std::size_t length = std::max<std::size_t>(1, utf8_sequence_length(field, at));
    const std::string_view piece = std::string_view(field).substr(at, length);
    at += length;
    if (piece == "\n" || piece == "\r" || piece == "\x1A") continue;
    if (line.size() + piece.size() > room) break;
    line += piece;
  }
  return line;
}

PlanEntry enter_plan(const PlanFields& fields) {
  // Whether a stage follows depends only on the answers before it, so the plan
  // read with the efficiency after the first stage's answers has one stage
  // exactly when the whole plan has, and likewise for two.
  PlanEntry entry;
  for (const int stages : {1, 2, 3}) {
    const int asked = fields_of_stages(stages);
    Dialog dialog(lines(plan_answers(fields, asked)));
    NoFiles files;
    Session session(Platform{dialog, dialog, files});
    const SamplingPlan plan = enter_sampling_plan(session);
    if (plan.stages != stages) continue;
    entry.plan = plan;
    const std::vector<std::string> said = dialog.said_after_prompts();
    for (int k = 0; k < asked; ++k) {
      entry.asked[k] = true;
      entry.said[k] = said[k];
    }
    entry.asked[EFFICIENCY_FIELD] = true;
    entry.said[EFFICIENCY_FIELD] = said[asked];
    break;
  }
  return entry;
}

ConsoleRun run_console(const std::string& name, const PlanFields& fields, const std::vector<std::string>& percentages) {
  ConsoleRun run;
  run.entry = enter_plan(fields);
  std::vector<std::string> batch = {answer_line(name, NAME_ROOM)};
  for (const std::string& answer : plan_answers(fields, fields_of_stages(run.entry.plan.stages))) batch.push_back(answer);
  for (const std::string& percentage : percentages) batch.push_back(percentage);
  batch.push_back("-1");
  StringSource input("B\n" + answer_line(name, NAME_ROOM) + "\n\n");
  StringSink console;
  run.batch = lines(batch);
  BatchFiles files(run.batch);
  run.status = run_lotvista(Platform{input, console, files});
  run.console = console.text_;
  run.file_name = files.written_name;
  run.file_bytes = files.written_bytes;
  return run;
}

}  // namespace lotvista::web
