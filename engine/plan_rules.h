// The console's rules for a plan's answers, in one place for every program that
// needs them: the dialog asks for the answers and shows the messages, and the
// companions learn what the console would make of a plan they write or are
// given. Nothing is refused and nothing is asked twice: a missing or
// out-of-range value is replaced by a fixed rule, and the replacement is
// announced. The reject number of a stage decides whether a further stage is
// asked for.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "records.h"

namespace lotvista {

// Where the answers come from and where the messages go. A count or percentage
// that cannot be read is 0, as an empty answer.
class PlanAnswers {
 public:
  virtual ~PlanAnswers() = default;
  virtual Count count(const char* prompt) = 0;        // one of the eight plan prompts
  virtual double percentage(const char* prompt) = 0;  // the testing efficiency
  virtual void say(const std::string& message) = 0;   // a replacement or a notice
};

// The plan the dialog keeps from the answers, stage by stage, then the efficiency.
SamplingPlan take_plan(PlanAnswers& answers);

// The answers of a plan as a batch file gives them: n1, a1, r1, and n2, a2, r2
// and n3, a3 for the stages it has.
std::vector<Count> plan_answers(const SamplingPlan& plan);

// What the console makes of answers given in a row: the counts in the dialog's
// order (those it does not ask for are not read; those missing are empty
// answers) and the efficiency in percent.
struct TakenPlan {
  SamplingPlan plan;
  std::size_t counts_read = 0;
  std::vector<std::string> messages;  // each as the console writes it
};
TakenPlan take_answers(const std::vector<Count>& counts, double efficiency_percent);

// Whether the console, given the plan's answers and the efficiency in percent,
// keeps that very plan, reading every count and no more.
bool console_keeps(const SamplingPlan& plan, double efficiency_percent);

// Why the console would not keep the plan, in words ("always accepts: Ac ≥ n;
// the console cannot hold it"); empty when it keeps it.
std::string console_change(const SamplingPlan& plan, double efficiency_percent);

}  // namespace lotvista
