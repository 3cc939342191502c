#include "dialog/plan_entry.h"

#include "dialog/line_parse.h"
#include "engine/plan_rules.h"

namespace lotvista {
namespace {

// The answers typed or read from the batch file, one line each, after the prompt.
class SessionAnswers : public PlanAnswers {
 public:
  explicit SessionAnswers(Session& s) : s_(s) {}
  Count count(const char* prompt) override {
    Count value = 0;
    read(prompt);
    parse_int16(s_.buffer, value);
    return value;
  }
  double percentage(const char* prompt) override {
    double value = 0.0;
    read(prompt);
    parse_real(s_.buffer, value);
    return value;
  }
  void say(const std::string& message) override { s_.say(message); }

 private:
  void read(const char* prompt) {
    s_.say(prompt);
    read_input_line(*s_.input_stream, s_.buffer, VALUE_LINE_LIMIT);
  }
  Session& s_;
};

}  // namespace

SamplingPlan enter_sampling_plan(Session& s) {
  SessionAnswers answers(s);
  return take_plan(answers);
}

}  // namespace lotvista
