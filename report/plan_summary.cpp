/*
 * Sends the plan to two outputs side by side: readable lines to the console and comma-separated
 * lines to the results file. The stage count decides the heading and which plan lines appear. The
 * table head and the starting row come last, so yield rows must be written after this call.
 */
#include "report/plan_summary.h"

#include <string>

#include "platform/format.h"
#include "report/results_format.h"

namespace lotvista {
namespace {

namespace text = results_format;

// Any count other than 1 or 2 gets the three-stage heading.
const char* heading(int stages) {
  if (stages == 1) return "\n\nSUMMARY: One Stage Sampling...\n";
  if (stages == 2) return "\n\nSUMMARY: Two Stage Sampling...\n";
  return "\n\nSUMMARY: Three Stage Sampling...\n";
}

// One plan value: "%d" on the console, "%4d" and the label in the file.
void count_line(TextSink& console, ResultsFile& results, const char* label, int value) {
  // A value of 80 shows as "80" on the console and as "  80" in the file, where four places also
  // hold the largest sample size, 5000.
  console.write(format("\n%s = %d", label, value));
  results.write(format("\n%4d, = %s,,,,", value, label));
}

}  // namespace

void write_plan_summary(const SamplingPlan& plan, TextSink& console, ResultsFile& results) {
  console.write(heading(plan.stages));
  console.write(format("\n%s = %d", text::FIRST_SAMPLE_SIZE, plan.n1));
  results.write(format("%4d, = %s,,,,", plan.n1, text::FIRST_SAMPLE_SIZE));  // the file's first line
  console.write("\nMAJOR Nonconformance Reject Number = 1 at ALL Stages.");
  results.write(std::string("\n") + text::MAJOR_LINE);
  count_line(console, results, text::FIRST_ACCEPT, plan.a1);
  count_line(console, results, text::FIRST_REJECT, plan.r1);
  if (plan.stages >= 2) {
    count_line(console, results, text::SECOND_SAMPLE_SIZE, plan.n2);
    count_line(console, results, text::SECOND_ACCEPT, plan.a2);
    count_line(console, results, text::SECOND_REJECT, plan.r2);
  }
  if (plan.stages == 3) {
    count_line(console, results, text::THIRD_SAMPLE_SIZE, plan.n3);
    count_line(console, results, text::FINAL_ACCEPT, plan.a3);
  }
  // A fraction of 0.95 prints as 95.0. The file's label brings its own percent sign as an
  // argument, so that sign is not doubled.
  const double efficiency_percent = plan.efficiency * 100;
  console.write(format("\nTesting Efficiency = %6.1lf%%", efficiency_percent));
  results.write(format("\n%6.1lf, = %s,,,,", efficiency_percent, text::EFFICIENCY));
  console.write("\n\nPress a KEY to start calculations...");
  results.write(std::string("\n") + text::YIELD_HEAD_LINE);
  results.write(std::string("\n") + text::SHARE_HEAD_LINE);
  results.write(std::string("\n") + text::START_ROW);
}

}  // namespace lotvista
