// The smallest plans of each family for one isolated lot of `lot` units sampled
// without replacement (type A, analysis/finite_lot.h): the families, the order
// between plans and the requirements of plan_search.h, with the acceptance and
// the ASN of the lot in place of the process's.
//
// The facts the rules below rest on:
//  F1 Draw the lot's units in a random order; each stage takes the next of them.
//     The units a stage has seen by its end are then a first part of that order,
//     so a larger sample at any stage (or more nonconforming units in the lot)
//     only raises every cumulative count of found minors and found majors.
//  F2 A plan accepts at stage i when no major is found by then, the cumulative
//     minors c_i <= a_i and a_j < c_j < r_j before. If it accepts counts c, it
//     accepts any counts below them; raising an accept or a reject number only
//     adds counts it accepts. With F1: acceptance falls as any sample grows and
//     rises with any accept or reject number, at every count of the lot, so at
//     every percentage too (the straight line between two counts).
//  F3 The chance accepted by the end of a stage is at most the acceptance; the
//     chance not rejected by then is at least it.
//  F4 ASN = n1 + n2 P2 + n3 P3, P_i the chance that stage i is reached: at least
//     the first sample. P2 = P(no major and a1 < d1 < r1) rises with r1; P3 falls
//     as a2 rises.
//  F5 After stage i at most the units drawn so far are counted, so a reject
//     number above them plus one decides as that number does; such a plan has
//     the same figures as the one with it lowered and comes later in the order.
//  F6 Where no nonconforming unit is major, a plan decides on the minors found
//     among the first M units of the order of F1, M the most units it may
//     draw. Each sequence of M units with k found minors has the same chance
//     (the order is random), so any rule on the sequences does no better than
//     the one that averages it over those of each k: a chance phi(k) of
//     accepting. Of these, the one taking the counts k in rising order of
//     P_LTPD(k) / P_AQL(k) while the chance at the LTPD stays within the
//     consumer's risk (a part of the last) accepts most at the AQL (Neyman and
//     Pearson; at a percentage between two counts each P is the straight line
//     between theirs, a mixture). Where even it falls short of the producer's
//     point, no plan on at most M units meets both; a larger M allows every
//     rule of a smaller one (it may ignore the last units), so below the least
//     M that allows it there is none. (With majors a plan that stops early
//     does not see a major among the units after, and M units allow no such
//     ordering of rules.)
// Each rule is named where it is used, with its proof from these.
#pragma once

#include <array>

#include "design/search/plan_search.h"

namespace lotvista::design {

// How often each rule pruned, for the tests that see each of them at work.
enum class FiniteRule {
  first_sample_past_asn,       // the first sample alone is past the best ASN (F4)
  majors_past_sample,          // no major among the first sample is too rare at the AQL (F1, F3)
  first_accepts_too_many,      // the first stage accepts too many lots at the LTPD (F2, F3)
  first_rejects_too_many,      // the first stage rejects too many at the AQL (F2, F3)
  second_chance_past_asn,      // n1 + P2 times the fewest later units is past the best ASN (F4)
  reject_past_units,           // a reject number above the units drawn plus one (F5)
  second_sample_cap,           // n2 beyond (best ASN - n1) / P2 (F4)
  second_majors_cap,           // n2 beyond where lots without a found major are too few at the AQL (F1, F3)
  larger_r1_majors_cap,        // so for every larger r1, whose least n2 for the consumer is larger (F1, F2, F3)
  least_second_sample_rises,   // the least n2 for the consumer never falls as a2 rises (F2)
  least_second_sample_fails_aql,  // the producer's point fails at the least n2 the consumer's allows (F2)
  first_passing_a2_best,       // after the first a2 that passes, none is better (F2, F4)
  larger_r1_accepts_too_many,  // the least later numbers of r1 accept too many at the LTPD (F2, F4)
  second_accepts_too_many,     // three stages: accepted by stage 2 at the LTPD (F2, F3)
  second_rejects_too_many,     // three stages: not rejected by stage 2 at the AQL (F2, F3)
  third_chance_past_asn,       // three stages: n (1 + P2 + P3) past the best ASN (F4)
  larger_r2_past_asn,          // three stages: so at the largest a2 allowed, for every larger r2 (F4)
  larger_r2_accepts_too_many,  // three stages: a2 = a1, a3 = r2 - 1 accept too many at the LTPD (F2)
  least_third_accept_best,     // three stages: only the least a3 for the producer (F2, F4)
  least_accept_number_rises,   // one stage: the least a1 for the producer never falls (F2)
  fewest_units,                // fewer units in all than the most discriminating rule needs (F6)
  count
};
using FiniteRuleCounts = std::array<long long, static_cast<std::size_t>(FiniteRule::count)>;

// problem.lot holds the lot size. Counts each rule's prunings into `counts`
// when given.
FamilyResult search_finite_family(int stages, const DesignProblem& problem, const DesignLimits& limits,
                                  const Progress& progress, FiniteRuleCounts* counts = nullptr);

}  // namespace lotvista::design
