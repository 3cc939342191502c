// For a family without a plan: a change of one requirement that gives it one
// within the dialog's limits, found by the search itself.
//
// Each requirement is monotone: a plan that meets an LTPD meets every larger one
// (acceptance never rises with the incoming percentage), one that meets an AQL
// meets every smaller one, and a larger producer's risk only loosens the
// producer's point. So the nearest value that has a plan is found by bisection
// on a grid of hundredths of a percent, each step a full search of the family;
// the producer's risk of a stream of lots by one search instead
// (least_alpha_step: the least step at which the plan that passes most at the
// AQL among those meeting the consumer's point passes), and then the search of
// that step for its best plan. Tried in this order: the LTPD (the AQL and the
// risks as asked); when no LTPD helps, as with majors that cap the sample at
// the AQL, the AQL and the producer's risk.
#pragma once

#include <optional>
#include <string>

#include "design/search/least_inspection.h"
#include "design/search/plan_search.h"

namespace lotvista::design {

struct RequirementChange {
  std::string requirement;  // "LTPD", "AQL", "alpha"
  double value = 0;         // percent: the nearest value with a plan
  DesignedPlan plan;        // the best plan of the family there
};

// The changes that give the family a plan: the LTPD alone when it can, else the
// AQL and alpha, each where one exists. Empty when none of them helps.
// Each search reports to `progress`.
std::vector<RequirementChange> requirement_changes(int stages, const DesignProblem& problem,
                                                   const DesignLimits& limits = {}, const Progress& progress = {});

// "an LTPD of 6.13% gives n1=... (the rest as asked)", or the AQL and alpha
// joined by "or"; empty for no change.
std::string change_text(const std::vector<RequirementChange>& changes);

// For a least-inspection family without a plan: the nearest larger LTPD (or
// AOQL) that gives one, and the smallest larger lot that does, each found by
// bisection with the search (a plan that meets an LTPD meets every larger one,
// and one a lot holds, every larger lot holds: the process average only ranks
// the plans). As change_text: "an LTPD of 7.5% gives ..., or a lot of 300 units
// gives ..."; empty when neither helps.
std::string inspection_change(int stages, const InspectionProblem& problem, const Progress& progress = {});

}  // namespace lotvista::design
