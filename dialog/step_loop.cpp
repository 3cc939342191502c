/*
 * Evaluates a settled plan at one entered percentage after another. Each percentage is split by
 * the major shares, turned into acceptance probabilities, shown on the console and written as one
 * row of results. The table is indexed by share and step, and step moves on only after a new
 * percentage. An entry equal to the one before is shown again from the table, with no evaluation
 * and no new row.
 */
#include "dialog/step_loop.h"

#include "dialog/evaluate_share.h"
#include "dialog/line_parse.h"
#include "engine/plan_evaluator.h"
#include "engine/unit_probabilities.h"
#include "platform/format.h"

namespace lotvista {
namespace {

constexpr double PERCENTAGE_CAP = 99.0;

void show_share(Session& s, int share, double percentage, double major, double minor, double acceptance) {
  s.say(format("\n\n For Incoming TOTAL Nonconformance Percentage = %6.2lf,", percentage));
  s.say(format("\n%3.0lf%% Incoming MAJOR Nonconformance Percentage = %6.2lf,", MAJOR_SHARES[share] * 100,
               major));
  s.say(format("\n and Incoming MINOR Nonconformance Percentage = %6.2lf,", minor));
  s.say(format("\n Expected First-Pass Yield Percentage   = %6.2lf.\n", acceptance * 100));
}

}  // namespace

void run_step_loop(Session& s, const SamplingPlan& plan) {
  PlanEvaluator evaluator(plan);
  UnitProbabilities units;
  ResultTable table;
  double previous = 0.0;
  double percentage = 0.10;  // an entry without a number at the first prompt evaluates this
  int step = 0;
  while (step < MAX_STEPS) {
    s.say(format("\n\nStep Number = %d", step));
    s.say("\n\nEnter TOTAL (Major+Minor) Nonconformance Percentage: ");
    if (!read_input_line(*s.input_stream, s.buffer, VALUE_LINE_LIMIT)) return;  // the input has ended
    // A line without a number leaves percentage unchanged, so after the first step it counts as a
    // repeat.
    parse_real(s.buffer, percentage);
    if (percentage < 0) return;
    if (percentage >= 100) {
      s.say("\nTotal Nonconformance Percentage has been set to 99%.\n");
      percentage = PERCENTAGE_CAP;
    }
    // Compared after the cap, so 100 followed by 120 is a repeat: both have become 99.
    const bool repeat = percentage == previous;
    for (int share = 0; share < SHARE_COUNT; ++share) {
      const ShareSplit split = split_by_share(percentage, share);
      double& entry = table.acceptance[share][step];
      if (!repeat) entry = evaluate_share(split.major, split.minor, plan.efficiency, evaluator, units);
      // A repeat shows the last new step again: 1.0 for the 0.00 % start before any.
      const double shown = !repeat ? entry : step == 0 ? 1.0 : table.acceptance[share][step - 1];
      show_share(s, share, percentage, split.major, split.minor, shown);
      if (s.keyboard_mode()) {
        s.say("\n  Press ENTER...");
        read_console_line(s.standard_input, s.buffer);
      }
    }
    if (!repeat) s.results.write_data_row(percentage, table, step);
    previous = percentage;
    s.say("\n\nTo QUIT, enter a NEGATIVE Total Nonconformance Percentage...");
    // Must come after write_data_row, which is given the step just filled.
    if (!repeat) ++step;
  }
}

}  // namespace lotvista
