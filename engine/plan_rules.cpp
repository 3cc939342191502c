/*
 * Builds a sampling plan from a stream of answers, replacing values out of range as it goes, and
 * predicts what that process would do to a plan already written down. take_plan runs the stage
 * functions in order, and each corrects its answers before the next uses them, since later limits
 * are computed from earlier results. RowOfAnswers feeds the same functions from a vector instead
 * of a user. console_keeps and console_change rest on that replay, so a rule changed in a stage
 * function changes their verdicts too.
 */
#include "engine/plan_rules.h"

#include "engine/unit_probabilities.h"
#include "platform/format.h"
#include "report/plan_text.h"

namespace lotvista {
namespace {

// Runs after the other accept-number rules of a stage, because a quarter of a large sample can
// itself pass the limit: n1 = 5000 gives 1250, which ends as 999.
void cap_accept_number(PlanAnswers& s, Count& accept) {
  if (accept > MAX_ACCEPT_NUMBER) {
    accept = MAX_ACCEPT_NUMBER;
    s.say("\nAccept Numbers cannot exceed 999.\n");
  }
}

// Sizes of the second and third stage: only the default and the maximum.
void check_later_sample_size(PlanAnswers& s, Count& n, const char* stage) {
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
bool raise_reject_number(PlanAnswers& s, Count& reject, Count accept, const char* sampling) {
  if (reject <= accept + 1) {
    reject = static_cast<Count>(accept + 1);
    s.say(format("\nA Reject Number of %d is the minimum allowed for\n", reject));
    s.say(format("%s Stage Sampling with Accept Number of %d.\n", sampling, accept));
  }
  // After a raise the two sides are equal, so this is false and the plan ends at this stage. With
  // accept 2, an entry of 3 or less becomes 3 and stops, while 5 is kept and asks for another
  // stage.
  return reject > accept + 1;
}

// True when the plan goes on to a second stage.
bool enter_first_stage(PlanAnswers& s, SamplingPlan& p) {
  p.stages = 1;
  p.n1 = s.count("\n\nEnter First Stage Sample Size: ");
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

  // Below -1 becomes 0, but -1 itself is a valid entry and stays. An entry of n1 or more would
  // accept whatever the sample showed, so it drops to a quarter of n1, rounded down.
  p.a1 = s.count("\nEnter First Stage MINOR Nonconformance Accept Number: ");
  if (p.a1 < -1) {
    p.a1 = 0;
    s.say("\nStage 1 Accept Number will be 0, the default.\n");
  } else if (p.a1 == -1) {
    s.say("\nA Stage 1 Accept Number of -1 indicates that the lot cannot be accepted\n");
    s.say("at this first stage even if zero nonconformances are observed.\n");
  } else if (p.a1 >= p.n1) {
    p.a1 = static_cast<Count>(p.n1 / 4);
    s.say(format("\nStage 1 Accept Number will be %d, which is about one-fourth the Sample Size of %d.\n",
                 p.a1, p.n1));
  }
  cap_accept_number(s, p.a1);

  p.r1 = s.count("\nEnter First Stage MINOR Nonconformance Reject Number: ");
  // With r1 at least 1, a plan whose a1 is -1 has a reject number above a1 + 1 = 0, so it goes on
  // to a second stage.
  if (p.r1 < 1) p.r1 = 1;
  return raise_reject_number(s, p.r1, p.a1, "Single");
}

// True when the plan goes on to a third stage.
bool enter_second_stage(PlanAnswers& s, SamplingPlan& p) {
  p.stages = 2;
  p.n2 = s.count("\nEnter Second Stage Sample Size: ");
  check_later_sample_size(s, p.n2, "Second");

  p.a2 = s.count("\nEnter Second Stage MINOR Nonconformance Accept Number: ");
  // This minimum is applied before the one-fourth rule and not again after it, so a2 can end below
  // a1. With n1 = 2000, a1 = 999 and n2 = 1, an entry of 2001 reaches the total of 2001 and
  // becomes 500.
  if (p.a2 < p.a1) {
    p.a2 = p.a1;
    s.say(format("\nSecond Stage Accept Number will be %d, which is the minimum allowed when\n", p.a2));
    s.say(format("the First Stage Accept Number is %d.\n", p.a1));
  }
  // Only a notice: whether a third stage follows is decided by the r2 answer below.
  if (p.a2 <= p.r1 - 2) {
    s.say("\nA Third Stage is required when the Second Stage Accept Number is");
    s.say("\ntwo or more units smaller than the First Stage Reject Number.");
  }
  const int two_stage_size = p.n1 + p.n2;
  if (p.a2 >= two_stage_size) {
    p.a2 = static_cast<Count>(two_stage_size / 4);
    s.say(format("\nSecond Stage Accept Number will be %d, which is about one-fourth of the", p.a2));
    s.say(format("\n1st and 2nd Stage Sample Size of %d.\n", two_stage_size));
  }
  cap_accept_number(s, p.a2);

  p.r2 = s.count("\nEnter Second Stage MINOR Nonconformance Reject Number: ");
  return raise_reject_number(s, p.r2, p.a2, "Two");
}

// The last stage asks for no reject number, so there is nothing to return.
void enter_third_stage(PlanAnswers& s, SamplingPlan& p) {
  p.stages = 3;
  p.n3 = s.count("\nEnter Third Stage Sample Size: ");
  check_later_sample_size(s, p.n3, "Third");

  p.a3 = s.count("\nEnter Third Stage MINOR Nonconformance Accept Number: ");
  // As in the second stage, the minimum comes first and the one-fourth rule can undo it: three
  // samples of 50 with r2 = 200 raise a3 to 199, which is over 150 and so becomes 37.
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

void enter_efficiency(PlanAnswers& s, SamplingPlan& p) {
  const double percent = s.percentage("\nSpecify Testing Efficiency (Percentage): ");
  // An unreadable answer arrives as 0 and takes this branch, as does exactly 100, so full
  // efficiency is stored as 1.00 without a multiplication.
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

// Answers given in a row; the messages kept, the prompts passed over.
class RowOfAnswers : public PlanAnswers {
 public:
  // Keeps references to counts and taken, so both must outlive this object.
  RowOfAnswers(const std::vector<Count>& counts, double efficiency, TakenPlan& taken)
      : counts_(counts), efficiency_(efficiency), taken_(taken) {}
  Count count(const char*) override {
    // Counts the request even past the end of the row, so that counts_read exceeds the row's
    // length when the dialog wanted more answers than were given.
    const std::size_t k = taken_.counts_read++;
    return k < counts_.size() ? counts_[k] : 0;
  }
  double percentage(const char*) override { return efficiency_; }
  void say(const std::string& message) override { taken_.messages.push_back(message); }

 private:
  const std::vector<Count>& counts_;
  double efficiency_;
  TakenPlan& taken_;
};

}  // namespace

SamplingPlan take_plan(PlanAnswers& answers) {
  SamplingPlan plan;
  // The && chain stops at the first stage that leaves no room for another, so stages holds the
  // last one entered. The efficiency is asked for in every case.
  if (enter_first_stage(answers, plan) && enter_second_stage(answers, plan)) enter_third_stage(answers, plan);
  enter_efficiency(answers, plan);
  return plan;
}

std::vector<Count> plan_answers(const SamplingPlan& p) {
  std::vector<Count> counts = {p.n1, p.a1, p.r1};
  if (p.stages >= 2) counts.insert(counts.end(), {p.n2, p.a2, p.r2});
  if (p.stages == 3) counts.insert(counts.end(), {p.n3, p.a3});
  return counts;
}

TakenPlan take_answers(const std::vector<Count>& counts, double efficiency_percent) {
  TakenPlan taken;
  RowOfAnswers answers(counts, efficiency_percent, taken);
  taken.plan = take_plan(answers);
  return taken;
}

bool console_keeps(const SamplingPlan& plan, double efficiency_percent) {
  const std::vector<Count> counts = plan_answers(plan);
  const TakenPlan taken = take_answers(counts, efficiency_percent);
  const SamplingPlan& t = taken.plan;
  // Too few and too many answers both show in counts_read. A one-stage plan of 20, 1, 4 fails: r1
  // = 4 is above 2, so a second stage is asked for and six counts are read, not three. The
  // efficiency is compared exactly, so the plan's value must come from efficiency_fraction or be
  // one of the fixed values.
  return taken.counts_read == counts.size() && t.stages == plan.stages && plan_answers(t) == counts &&
         t.efficiency == plan.efficiency;
}

std::string console_change(const SamplingPlan& plan, double efficiency_percent) {
  if (console_keeps(plan, efficiency_percent)) return "";
  const std::string cannot = "; the console cannot hold it";
  // Checks run from the first stage on, so the earliest stage that accepts every lot is the one
  // named. Other differences fall through to the text of the replacement plan.
  if (plan.a1 >= plan.n1)
    return plan.stages == 1 ? "always accepts: Ac \u2265 n" + cannot
                            : "always accepts at the first stage: Ac \u2265 n1" + cannot;
  if (plan.stages >= 2 && plan.a2 >= plan.n1 + plan.n2)
    return "always accepts at the second stage: Ac \u2265 n1 + n2" + cannot;
  if (plan.stages == 3 && plan.a3 >= plan.n1 + plan.n2 + plan.n3)
    return "always accepts at the third stage: Ac \u2265 n1 + n2 + n3" + cannot;
  return "the console would run " + plan_text(take_answers(plan_answers(plan), efficiency_percent).plan) +
         " in its place" + cannot;
}

}  // namespace lotvista
