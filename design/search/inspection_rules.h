// The pruning rules of the least-inspection search (least_inspection.h) and the
// facts they rest on. Each rule is used where it is named, with the facts it
// cites; HACKING.md indexes them.
//
//  I1 The limit (acceptance at the LTPD at most beta, or the AOQ at most L at
//     every quality) holds for a plan only if it holds for every plan that
//     accepts no more at any quality. Acceptance rises with every accept and
//     reject number and falls as a sample grows; the AOQ at full efficiency is
//     p h(p) with h = sum_k (w_k - w_{k+1}) P(accepted by stage k), w_k = 1 -
//     n_k / N falling in k, so it rises with each P(accepted by stage k) and
//     falls as a later sample grows. A plan cut after its first or second stage
//     (analysis/plan_cut.h) accepts no more than the plan at any quality, and
//     neither does its h.
//  I2 ATI = sum P_i n_i + P_R N at the average: every lot that reaches a stage
//     has that stage's units inspected, every rejected one all N. So the ATI is
//     at least n1 + P2 n2 + P3 n3, and at least n1 + P(rejected at stage 1)
//     (N - n1) + P2 n2; with A the acceptance at the average it is at least
//     A n1 + (1 - A) N, so at least N - (N - n1) A_max, where A_max bounds the
//     acceptance at the average of any plan on as many units that holds the
//     limit (I3); and a lot with a major among the first n1 units is never
//     accepted. It falls as an accept number rises (more lots pass, fewer are
//     screened) and never falls as a later sample grows.
//  I3 The likelihood-ratio bound, likelihood_ratio.h: at the LTPD directly; for
//     the AOQL, at qualities p0 above the average, where h(p0) <= L / p0 and
//     h(p0) >= OC(p0) (1 - n / N).
//  I4 The far tail of the first count, far_tail.h, with the ATI's cost N.
//  I5 After a stage at most the units drawn are counted: a reject number above
//     them plus one decides as that number does, with fewer later numbers.
//  I6 For every price lambda >= 0, the least of ATI + lambda Pa(LTPD) over
//     every rule on (stage, cumulative count) of K stages of n units, found by
//     backward induction, less lambda beta, is at most the ATI of every plan of
//     those stages that meets the consumer's point (count_rule_bound.h, with
//     its proof and its rounding).
//  I7 Three stages, with n, a1, r1 and a2 fixed. A plan of a larger r2 sends
//     more lots to the third sample, so its ASN at the average is no less;
//     as the engine sums it too (PlanScorer::asn: the same nonnegative terms
//     and more, added in the same order, and rounding never turns a larger sum
//     smaller). A plan of r2' and a3' that holds the limit has a3' at most the
//     largest a3 that holds it at a smaller r2 (I1). Its ATI is at least that
//     of the plan Q that goes on at every count up to that largest a3, h, and
//     accepts at stage 3 up to h (r2 = h + 1, or 2n + 1 past it): every lot the
//     first accepts, Q accepts at the same stage, and every other lot costs
//     the first N, no less than any lot costs Q (3n <= N).
#pragma once

#include "design/search/least_inspection.h"
#include "design/search/rule_counts.h"

namespace lotvista::design {

enum class InspectionRule {
  first_sample_past_ati,      // n1 alone past the best ATI (I2)
  acceptance_bound_ati,       // N - (N - n1) A_max past the best (I2, I3)
  least_accept_fails_limit,   // one stage: a1 = 0 fails the limit, so every a1 does (I1)
  smaller_accept_past_ati,    // an accept number below one past the best ATI (I2)
  first_stage_fails_limit,    // the plan cut after stage 1 fails: so every plan from it, larger a1 (I1)
  second_sizes_out,           // n2 whose bound from the most accepted after stage 1 is past the best (I2, I3)
  far_tail_ends_r1,           // no plan within the far tail's slack: none for a larger r1 (I4)
  reject_past_units,          // r1 - 1 >= n1 (I5)
  least_second_sample_rises,  // n2 below the least of the last a2 or r1 (I1)
  second_chance_past_ati,     // n1 + P2 n2 past the best; grows with a2 and r1 (I2)
  rejected_first_past_ati,    // n1 + P(rejected at 1) (N - n1) + P2 n2 past the best; grows with a2 (I2)
  fast_ati_at_least_n2,       // the ATI at the least n2 an a2 may have past the best (I2)
  limit_fails_at_cap,         // no n2 up to the largest holds the limit at this a2: nor larger a2, r1 (I1)
  limit_past_ati,             // the AOQ fails at the last n2 (least a3) within the best ATI (I1, I2)
  aoq_grid_point_settled,     // an AOQ grid point that an earlier point's h settles (h falls)
  most_after_first_ati,     // three stages: the most accepted after stage 1 leaves the ATI past the best (I2,
                            // I3)
  third_units_past_ati,     // three stages: an a2 whose lots going on cost 3n past the best (I2)
  third_stage_ratio_bound,  // three stages: the most stage 3 may accept leaves the ATI past (I2, I3)
  largest_a3_past_ati,      // three stages: the ATI at the largest a3 of an r2 past the best (I2)
  least_a3_fails_limit,     // three stages: a3 = r2 - 1 fails: every larger r2, a2 at the first r2 (I1)
  near_plan_by_fast_ati,  // a plan of the far tail whose fast ATI lies above the best, within the slack (I2,
                          // I4)
  count_rules_past_ati,   // three stages: n whose least ATI over every rule on the counts, priced, is past
                          // (I6)
  later_r2_rank_after,    // three stages: r2 above one whose ASN is past the best's, the ATI tying (I7)
  count
};
using InspectionRuleCounts = RuleCounts<InspectionRule>;

// least_inspection, counting each rule's prunings into `counts` when given.
InspectionResult least_inspection_counted(int stages, const InspectionProblem& problem,
                                          const DesignLimits& limits, InspectionRuleCounts* counts,
                                          const Progress& progress = {});

}  // namespace lotvista::design
