// The order between the plans of a family that the smallest-ASN designs keep,
// written out apart from the searches' own, for the exhaustive searches they
// are compared with: one stage by n1 then a1; more by the ASN at the AQL, then
// at the LTPD (each equal within 1e-9), the total of the samples, then the
// fields in order.
#pragma once

#include <cmath>

#include "records.h"

namespace lotvista::testing {

struct RankedPlan {
  SamplingPlan plan;
  double asn_aql, asn_ltpd;
  int units;
};

inline bool ranks_before(const RankedPlan& a, const RankedPlan& b) {
  const SamplingPlan &x = a.plan, &y = b.plan;
  if (x.stages == 1) return x.n1 < y.n1 || (x.n1 == y.n1 && x.a1 < y.a1);
  if (std::abs(a.asn_aql - b.asn_aql) > 1e-9) return a.asn_aql < b.asn_aql;
  if (std::abs(a.asn_ltpd - b.asn_ltpd) > 1e-9) return a.asn_ltpd < b.asn_ltpd;
  if (a.units != b.units) return a.units < b.units;
  const int xs[] = {x.n1, x.a1, x.r1, x.n2, x.a2, x.r2, x.n3, x.a3};
  const int ys[] = {y.n1, y.a1, y.r1, y.n2, y.a2, y.r2, y.n3, y.a3};
  for (int k = 0; k < 8; ++k)
    if (xs[k] != ys[k]) return xs[k] < ys[k];
  return false;
}

}  // namespace lotvista::testing
