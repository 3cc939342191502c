#include "report/plan_summary.h"

#include "report/format.h"

namespace lotvista {
namespace {

const char* heading(int stages) {
  if (stages == 1) return "\n\nSUMMARY: One Stage Sampling...\n";
  if (stages == 2) return "\n\nSUMMARY: Two Stage Sampling...\n";
  return "\n\nSUMMARY: Three Stage Sampling...\n";
}

// One plan value: "%d" on the console, "%4d" and the label in the file.
void count_line(TextSink& console, ResultsFile& results, const char* label, int value) {
  console.write(format("\n%s = %d", label, value));
  results.write(format("\n%4d, = %s,,,,", value, label));
}

}  // namespace

void write_plan_summary(const SamplingPlan& plan, TextSink& console, ResultsFile& results) {
  console.write(heading(plan.stages));
  console.write(format("\nFirst Stage Sample Size = %d", plan.n1));
  results.write(format("%4d, = First Stage Sample Size,,,,", plan.n1));  // the file's first line
  console.write("\nMAJOR Nonconformance Reject Number = 1 at ALL Stages.");
  results.write("\nMAJOR, Nonconformance Reject Number = 1, at ALL Stages.,,,");
  count_line(console, results, "First Stage MINOR Nonconformance Accept Number", plan.a1);
  count_line(console, results, "First Stage MINOR Nonconformance Reject Number", plan.r1);
  if (plan.stages >= 2) {
    count_line(console, results, "Second Stage Sample Size", plan.n2);
    count_line(console, results, "Second Stage MINOR Nonconformance Accept Number", plan.a2);
    count_line(console, results, "Second Stage MINOR Nonconformance Reject Number", plan.r2);
  }
  if (plan.stages == 3) {
    count_line(console, results, "Third Stage Sample Size", plan.n3);
    count_line(console, results, "Final MINOR Nonconformance Accept Number", plan.a3);
  }
  const double efficiency_percent = plan.efficiency * 100;
  console.write(format("\nTesting Efficiency = %6.1lf%%", efficiency_percent));
  results.write(format("\n%6.1lf, = Testing Efficiency %%,,,,", efficiency_percent));
  console.write("\n\nPress a KEY to start calculations...");
  results.write("\n         ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@ ,%Yield@");
  results.write("\nIn%TOTAL,00%Major,10%Major,25%Major,50%Major,100%Major");
  results.write("\n   0.00,100.00,100.00,100.00,100.00,100.00");
}

}  // namespace lotvista
