/*
 * Ranks two plans of one family by comparing figures already computed for them: averages come
 * first, and when those tie within a small tolerance the exact integer fields decide. Identical
 * plans compare false both ways, so a search that replaces its best only on true keeps the one it
 * met first.
 */
#include "design/search/plan_order.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lotvista::design {
namespace {

bool tie_rule(const DesignedPlan& a, const DesignedPlan& b) {
  if (a.largest_sample != b.largest_sample) return a.largest_sample < b.largest_sample;
  const SamplingPlan& x = a.plan;
  const SamplingPlan& y = b.plan;
  const int xs[] = {x.n1, x.a1, x.r1, x.n2, x.a2, x.r2, x.n3, x.a3};
  const int ys[] = {y.n1, y.a1, y.r1, y.n2, y.a2, y.r2, y.n3, y.a3};
  return std::lexicographical_compare(std::begin(xs), std::end(xs), std::begin(ys), std::end(ys));
}

}  // namespace

bool better_plan(const DesignedPlan& a, const DesignedPlan& b) {
  const SamplingPlan& x = a.plan;
  const SamplingPlan& y = b.plan;
  // Only a's stage count is read, so both plans must belong to the same family.
  if (x.stages == 1) return x.n1 != y.n1 ? x.n1 < y.n1 : x.a1 < y.a1;
  if (std::fabs(a.asn_at_aql - b.asn_at_aql) > ASN_TIE) return a.asn_at_aql < b.asn_at_aql;
  if (std::fabs(a.asn_at_ltpd - b.asn_at_ltpd) > ASN_TIE) return a.asn_at_ltpd < b.asn_at_ltpd;
  return tie_rule(a, b);
}

// The tolerance on the ATI grows with the lot: for 1000 units it is 1e-6.
bool less_inspection(const InspectedPlan& a, const InspectedPlan& b, int lot) {
  if (std::fabs(a.ati - b.ati) > 1e-9 * lot) return a.ati < b.ati;
  if (std::fabs(a.scored.asn_at_aql - b.scored.asn_at_aql) > ASN_TIE)
    return a.scored.asn_at_aql < b.scored.asn_at_aql;
  return tie_rule(a.scored, b.scored);
}

}  // namespace lotvista::design
