// The order between plans of one family: the searches keep the first of any
// two, and the exhaustive tests rank by an order written apart from this one.
//
//   least ASN        one stage: the smaller n1, then the smaller a1; more
//                    stages: the smaller ASN at the AQL, then at the LTPD
//                    (each equal within 1e-9), then the tie rule;
//   least inspection the smaller ATI at the average (equal within 1e-9 of the
//                    lot), then the smaller ASN at the average (within 1e-9),
//                    then the tie rule;
//   the tie rule     the smaller total of the sample sizes, then the
//                    lexicographically smallest (n1, a1, r1, n2, a2, r2, n3, a3).
#pragma once

#include "design/search/least_inspection.h"
#include "design/search/plan_search.h"

namespace lotvista::design {

// Average sample numbers closer than this are equal.
constexpr double ASN_TIE = 1e-9;

// True when a is better than b.
bool better_plan(const DesignedPlan& a, const DesignedPlan& b);
bool less_inspection(const InspectedPlan& a, const InspectedPlan& b, int lot);

}  // namespace lotvista::design
