// The plans of least total inspection: for lots of N units under rectifying
// inspection (see analysis/rectifying_inspection.h), the plan of each family with
// the smallest average total inspection (ATI) at the process average, the incoming
// quality expected in normal production, among the plans that hold a limit:
//   the consumer's point   lots at the LTPD accepted with at most beta, or
//   the AOQL               the AOQ nowhere above L (at full efficiency only: below
//                          it the AOQ rises again beyond its first maximum, and
//                          that maximum is not a limit a search can bound).
// The producer's point is not required: every lot rejected at the average costs
// its whole screening in the ATI. The families are those of plan_search.h, with no
// plan inspecting more units than the lot holds. The order between plans is
// plan_order.h's.
#pragma once

#include <optional>
#include <string>

#include "analysis/rectifying_inspection.h"
#include "design/search/plan_search.h"

namespace lotvista::design {

struct InspectionProblem {
  double average = 1.0;        // the process average, percent, below the LTPD
  int lot = 1000;              // units per lot, 2 or more
  double major = 0.0;          // percent of the nonconforming units that are major
  double efficiency = 100;     // testing efficiency, percent, 10 to 100
  std::optional<double> ltpd;  // the consumer's point: the LTPD, percent ...
  double beta = 10.0;          // ... and the consumer's risk, percent
  std::optional<double> aoql;  // or the AOQL limit, percent
};

struct InspectedPlan {
  DesignedPlan scored;  // acceptance and ASN "at AQL" are at the average here
  double ati = 0;       // units per lot at the average
  std::optional<analysis::RectifyingInspection::Peak> aoql;
};

struct InspectionResult {
  int stages = 1;
  std::optional<InspectedPlan> plan;
  std::string why;     // when there is no plan
  std::string change;  // and a change of one requirement that gives one, where there is one
};

// Throws std::invalid_argument for a problem outside what the command line allows:
// 0 < average < 100, 2 <= lot, exactly one limit, the LTPD above the average and
// below 100, beta strictly between 0 and 100, an AOQL strictly between 0 and 100
// at 100 % efficiency, majors 0 to 100, efficiency 10 to 100.
void check_inspection_problem(const InspectionProblem& problem);

// Throws as check_inspection_problem does, and for a family or limits beyond the
// dialog's.
// Reports to `progress` as the search goes, when given.
InspectionResult least_inspection(int stages, const InspectionProblem& problem, const DesignLimits& limits = {},
                                  const Progress& progress = {});

}  // namespace lotvista::design
