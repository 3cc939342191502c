// A plan of 1 to 7 stages: the plan type of every figure that is not the console
// program's. The console program, its dialog and its results file keep
// SamplingPlan (three stages at most, records.h); a StagedPlan is made from one
// and, when it has three stages or fewer, turned back into one.
//
// The trinomial process model, stage by stage: stage k inspects `size` more
// units; one found major unit rejects the lot at once; the found minor units are
// counted cumulatively from the start of stage 1, and after stage k the lot is
// accepted when that count is at most `accept`, rejected when it is at least
// `reject`, and otherwise goes on to stage k + 1. An accept number of -1 means no
// lot is accepted at that stage (the standard's "#"). The last stage decides
// every lot: its reject number is its accept number plus one.
//
// A plan is sound (plan_problem says why not) when it has 1 to MAX_STAGES stages,
// every size is from 1 to MAX_SAMPLE_SIZE, every accept number from -1 to
// MAX_ACCEPT_NUMBER with accept < reject at every stage, and the efficiency is
// from 0.10 to 1.00. The numbers need not rise from stage to stage (the
// standard's always do).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records.h"

namespace lotvista::analysis {

constexpr int MAX_STAGES = 7;

struct PlanStage {
  int size = 0;
  int accept = 0;  // cumulative; -1: no acceptance at this stage
  int reject = 1;  // cumulative; the last stage's is accept + 1
};

struct StagedPlan {
  std::vector<PlanStage> stages;
  double efficiency = 1.0;  // a fraction from 0.10 to 1.00

  int stage_count() const { return static_cast<int>(stages.size()); }
  bool operator==(const StagedPlan& other) const;
};

// What makes the plan unsound, or nothing.
std::optional<std::string> plan_problem(const StagedPlan& plan);

// The same plan as the dialog's record makes it: its stages, the last one's
// reject number set to its accept number plus one.
StagedPlan staged_plan(const SamplingPlan& plan);
// The dialog's record of a plan of at most three stages; nothing for more.
std::optional<SamplingPlan> sampling_plan(const StagedPlan& plan);

// The plan cut after stage k (1-based): stage k rejects above its accept number,
// so its acceptance is that of the whole plan by stage k.
StagedPlan cut_after(const StagedPlan& plan, int k);

// The most units the plan can take: the sum of its sample sizes.
int largest_sample(const StagedPlan& plan);

}  // namespace lotvista::analysis
