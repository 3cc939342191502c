// The pruning rules of the least-ASN search of a stream of lots (plan_search.h)
// and the facts they rest on. Each rule is used where it is named, with the
// facts it cites; HACKING.md indexes them.
//
//  A1 Acceptance falls as any sample grows and rises with any accept or reject
//     number: the counts only climb, and a plan accepting counts c accepts any
//     below them.
//  A2 ASN = n1 + n2 P2 + n3 P3, P_i the chance that stage i is reached: at least
//     n1 + P2 times the fewest later units. P2 = P(no major, a1 < d1 < r1) rises
//     with r1; P3 grows with r2 and falls as a2 rises.
//  A3 What a plan accepts by stage k is at most its acceptance, and what it does
//     not reject by then at least it; a lot with a found major is rejected, so
//     acceptance is at most P(no major among the units inspected).
//  A4 The likelihood-ratio bound, likelihood_ratio.h.
//  A5 The far tail of the first count, far_tail.h.
//  A6 After a stage at most the units drawn are counted: a reject number above
//     them plus one decides as that number does, with fewer later numbers to
//     choose from.
//  A7 With every stage of n units and every accept number within the dialog's
//     limit, Pa(AQL) - lambda Pa(LTPD) of every plan is at most the most of it
//     over every rule on the cumulative counts that accepts no count above the
//     limit, for every lambda >= 0 (accept_limit_bound.h, with its proof).
#pragma once

#include "design/search/plan_search.h"
#include "design/search/rule_counts.h"

namespace lotvista::design {

enum class AsnRule {
  fewest_units,                 // fewer units in all than the likelihood-ratio test needs (A4)
  majors_cap_first_sample,      // n1 past where no major among n1 units is too rare at the AQL (A3)
  accept_limit_caps_first_sample,  // n1 past where no major and d1 within the accept limit is too rare (A1, A3)
  count_rules_rule_out_n,       // equal stages: for some lambda, A7's most short of level - lambda beta (A7)
  first_sample_past_asn,        // n1 alone past the best ASN (A2)
  one_stage_least_a1,           // one stage: only the least a1 meeting the producer's point (A1)
  first_accepts_too_many,       // P(d1 <= a1) at the LTPD past beta, so for every larger a1 (A1, A3)
  first_passes_too_few,         // P(d1 <= a1) plus the most P2 the ASN allows short of the level (A2, A3)
  equal_stages_pass_too_few,    // equal stages: P(d1 <= a1) plus P(no major, count within the limit in 2n) short (A3)
  second_chance_past_asn,       // n1 + P2 times the fewest later units past the best ASN (A2)
  first_rejects_too_many,       // P(no major, d1 < r1) at the AQL short of the level (A3)
  reject_past_units,            // r1 - 1 >= n1 (A6)
  far_tail_ends_r1,             // no plan within the far tail's slack: none for a larger r1 (A5)
  second_sample_cap,            // n2 beyond (best ASN - n1) / P2 (A2)
  second_majors_cap,            // n2 beyond where lots with no major in n2 more are too few at the AQL (A3)
  consumer_fails_at_cap,        // the least a2 fails the LTPD at the largest n2: every a2, larger r1 (A1)
  second_bound_ends_r1,         // the bound at the cap short by more than the tail: no larger r1 (A4, A5)
  second_bound_at_cap,          // the bound at the largest n2 short of the level (A4)
  second_bound_least_n2,        // n2 below the least the bound allows; a2 whose least n2 is below it (A1, A4)
  second_sample_range_empty,    // the least n2 possible past the largest (A1, A4)
  consumer_fails_at_producer_cap,  // a2 whose least n2 for the consumer is past the producer's cap (A1, A3)
  a2_range_fails_aql,           // a range of a2 whose most accepting passes too few at its least n2 (A1)
  first_passing_a2_best,        // after the first a2 that passes, none is better (A1, A2)
  later_stages_pass_too_few,    // three stages: P(d1 <= a1) + P2 P(no major in n) short of the level (A3)
  later_stages_bound,           // three stages, no majors: the bound on the 2n later units short (A4)
  later_stages_bound_ends_r1,   // ... short by more than the tail: no larger r1 (A4, A5)
  third_consumer_fails,         // the least r2 and a3 of an a2 fail the LTPD: so every larger a2 (A1)
  third_chance_too_small,       // stage 2's acceptance and the most that may reach stage 3 short (A3)
  third_stage_accept_limit,     // stage 2's acceptance plus P(no major, count within the limit in 3n) short (A1, A3)
  least_r2_for_aql,             // r2 below where all that reaches stage 3 passing could meet the level (A1, A3)
  third_chance_past_asn,        // n (1 + P2 + P3) past the best ASN; P3 grows with r2 (A2)
  a2_skip_without_majors,       // a2 up to the least r2 - 2 that fail there as the last did (A1, A2)
  third_stage_bound,            // no majors: the bound on every r2 and a3 of an a2 short (A4)
  consumer_fails_beyond_r2,     // r2 beyond where the least a3 fails the LTPD (A1)
  first_passing_r2_best,        // after the first r2 with a plan none is better (A2)
  count
};
using AsnRuleCounts = RuleCounts<AsnRule>;

// search_family for a stream of lots (problem.finite false), counting each
// rule's prunings into `counts` when given.
FamilyResult search_process_family(int stages, const DesignProblem& problem, const DesignLimits& limits,
                                   const Progress& progress, AsnRuleCounts* counts = nullptr);

}  // namespace lotvista::design
