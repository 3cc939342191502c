/*
 * Asks for a sampling plan stage by stage and brings the answers into range. The stage functions
 * fill one SamplingPlan and must run in order, since the later ones check against sizes, accept
 * numbers and reject numbers already settled. The first two return whether the reject number
 * leaves a gap above the accept number, and only such a gap leads to the next stage. Testing
 * efficiency is asked for whichever stage was the last. A line without a number leaves the field
 * as it was, and that value then passes through the same checks as a typed one.
 */
#include "dialog/plan_entry.h"

#include "dialog/line_parse.h"
#include "engine/unit_probabilities.h"
#include "platform/format.h"

namespace lotvista {
namespace {

// Entries are reduced to 16 bits before the callers' range checks see them: 40000 arrives as
// -25536 and is treated as too small.
void read_count(Session& s, const char* prompt, Count& field) {
  s.say(prompt);
  read_input_line(*s.input_stream, s.buffer, VALUE_LINE_LIMIT);
  parse_int16(s.buffer, field);
}

void cap_accept_number(Session& s, Count& accept) {
  if (accept > MAX_ACCEPT_NUMBER) {
    accept = MAX_ACCEPT_NUMBER;
    s.say("\nAccept Numbers cannot exceed 999.\n");
  }
}

// Sizes of the second and third stage: only the default and the maximum.
void check_later_sample_size(Session& s, Count& n, const char* stage) {
  // A size of 1 passes here, whereas the first stage raises it to 2.
  if (n <= 0) {
    n = 50;
    s.say(format("\n%s Stage Sample Size will be 50, the default.\n", stage));
  } else if (n > MAX_SAMPLE_SIZE) {
    n = MAX_SAMPLE_SIZE;
    s.say(format("\n%s Stage Sample Size will be 5,000...which is the maximum allowed here.\n", stage));
  }
}

// A reject number must exceed its accept number; the minimum is shown also when
// the entry was that minimum already. True when the entry leaves room for a
// further stage (a reject number above accept + 1).
bool raise_reject_number(Session& s, Count& reject, Count accept, const char* sampling) {
  // With accept 3, an entry of 5 is kept and gives true, because a count of 4 is still undecided;
  // an entry of 2 becomes 4 and gives false. Both callers cap accept beforehand, so accept + 1
  // fits a Count.
  if (reject <= accept + 1) {
    reject = static_cast<Count>(accept + 1);
    s.say(format("\nA Reject Number of %d is the minimum allowed for\n", reject));
    s.say(format("%s Stage Sampling with Accept Number of %d.\n", sampling, accept));
  }
  return reject > accept + 1;
}

// True when the plan goes on to a second stage.
bool enter_first_stage(Session& s, SamplingPlan& p) {
  // Each stage function sets this on entry, so it ends as the number of stages asked for.
  p.stages = 1;
  read_count(s, "\n\nEnter First Stage Sample Size: ", p.n1);
  if (p.n1 <= 0) {
    p.n1 = 50;
    s.say("\nFirst Stage Sample Size will be 50, the default.\n");
  } else if (p.n1 == 1) {
    p.n1 = 2;
    s.say("\nFirst Stage Sample Size will be 2, the minimum allowed.\n");
  } else if (p.n1 > MAX_SAMPLE_SIZE) {
    p.n1 = MAX_SAMPLE_SIZE;
    s.say("\nFirst Stage Sample Size will be 5,000...which is the maximum allowed here.\n");
  }

  read_count(s, "\nEnter First Stage MINOR Nonconformance Accept Number: ", p.a1);
  if (p.a1 < -1) {
    p.a1 = 0;
    s.say("\nStage 1 Accept Number will be 0, the default.\n");
  } else if (p.a1 == -1) {
    s.say("\nA Stage 1 Accept Number of -1 indicates that the lot cannot be accepted\n");
    s.say("at this first stage even if zero nonconformances are observed.\n");
  } else if (p.a1 >= p.n1) {
    // Integer division rounds down: a size of 50 gives 12 and a size of 2 gives 0, so the result
    // is below n1.
    p.a1 = static_cast<Count>(p.n1 / 4);
    s.say(format("\nStage 1 Accept Number will be %d, which is about one-fourth the Sample Size of %d.\n",
                 p.a1, p.n1));
  }
  // Must follow the one-fourth rule, which can itself pass the limit: with n1 = 5000 an entry of
  // 6000 first becomes 1250 and then 999.
  cap_accept_number(s, p.a1);

  read_count(s, "\nEnter First Stage MINOR Nonconformance Reject Number: ", p.r1);
  // With a1 = -1 this makes a second stage certain: r1 is at least 1, which is above a1 + 1 = 0,
  // so raise_reject_number returns true.
  if (p.r1 < 1) p.r1 = 1;
  return raise_reject_number(s, p.r1, p.a1, "Single");
}

// True when the plan goes on to a third stage.
bool enter_second_stage(Session& s, SamplingPlan& p) {
  p.stages = 2;
  read_count(s, "\nEnter Second Stage Sample Size: ", p.n2);
  check_later_sample_size(s, p.n2, "Second");

  read_count(s, "\nEnter Second Stage MINOR Nonconformance Accept Number: ", p.a2);
  if (p.a2 < p.a1) {
    p.a2 = p.a1;
    s.say(format("\nSecond Stage Accept Number will be %d, which is the minimum allowed when\n", p.a2));
    s.say(format("the First Stage Accept Number is %d.\n", p.a1));
  }
  // Only a notice; the reject number entered below still decides whether a third stage is asked
  // for.
  if (p.a2 <= p.r1 - 2) {
    s.say("\nA Third Stage is required when the Second Stage Accept Number is");
    s.say("\ntwo or more units smaller than the First Stage Reject Number.");
  }
  // The count runs on across stages, so the bound is the combined sample: sizes 50 and 50 bound a2
  // at 100, and the replacement is 25.
  const int two_stage_size = p.n1 + p.n2;
  if (p.a2 >= two_stage_size) {
    p.a2 = static_cast<Count>(two_stage_size / 4);
    s.say(format("\nSecond Stage Accept Number will be %d, which is about one-fourth of the", p.a2));
    s.say(format("\n1st and 2nd Stage Sample Size of %d.\n", two_stage_size));
  }
  cap_accept_number(s, p.a2);

  read_count(s, "\nEnter Second Stage MINOR Nonconformance Reject Number: ", p.r2);
  return raise_reject_number(s, p.r2, p.a2, "Two");
}

void enter_third_stage(Session& s, SamplingPlan& p) {
  p.stages = 3;
  read_count(s, "\nEnter Third Stage Sample Size: ", p.n3);
  check_later_sample_size(s, p.n3, "Third");

  read_count(s, "\nEnter Third Stage MINOR Nonconformance Accept Number: ", p.a3);
  // Counts up to r2 - 1 go on to stage three, and with a smaller a3 the highest of them would be
  // rejected whatever the third sample showed. With r2 = 6, an entry of 3 becomes 5.
  if (p.a3 < p.r2 - 1) {
    p.a3 = static_cast<Count>(p.r2 - 1);
    s.say(format("\nThe Third Stage Accept Number will be %d, which is the minimum allowed when\n", p.a3));
    s.say(format("the Second Stage Reject Number is %d.\n", p.r2));
  }
  const int three_stage_size = p.n1 + p.n2 + p.n3;
  if (p.a3 >= three_stage_size) {
    p.a3 = static_cast<Count>(three_stage_size / 4);
    s.say(format("\nThird Stage Accept Number will be %d, which is about one-fourth of the", p.a3));
    s.say(format("\nThree Stage Sample Total Size of %d.\n", three_stage_size));
  }
  cap_accept_number(s, p.a3);
}

void enter_efficiency(Session& s, SamplingPlan& p) {
  // Starting from 0 sends a line without a number into the branch for 100 %.
  double percent = 0.0;
  s.say("\nSpecify Testing Efficiency (Percentage): ");
  read_input_line(*s.input_stream, s.buffer, VALUE_LINE_LIMIT);
  parse_real(s.buffer, percent);
  // This test comes before the one for 10 %, so 0.5 gives 100 % whereas 5 gives 10 %.
  if (percent < 1 || percent >= 100) {
    p.efficiency = 1.00;
    s.say("\nTesting Efficiency will be 100%, the default.\n");
  } else if (percent < 10) {
    p.efficiency = 0.10;
    s.say("\nTesting Efficiency will be 10%, the minimum allowed here.\n");
  } else {
    p.efficiency = efficiency_fraction(percent);
  }
}

}  // namespace

SamplingPlan enter_sampling_plan(Session& s) {
  SamplingPlan plan;
  // The && stops at the first stage that returns false, and the fields of the stages after it keep
  // their initial values.
  if (enter_first_stage(s, plan) && enter_second_stage(s, plan)) enter_third_stage(s, plan);
  enter_efficiency(s, plan);
  return plan;
}

}  // namespace lotvista
