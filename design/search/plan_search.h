// The search for the smallest plans of each family that meet a producer's point
// (lots at the AQL pass with probability at least 1 - alpha) and a consumer's point
// (lots at the LTPD pass with probability at most beta), for a given share of major
// nonconforming units and testing efficiency. Acceptance is the engine's, exactly
// as the console program computes it for the plan, and every plan searched is one
// the dialog accepts unchanged.
//
// The families and what "smallest" means:
//   one stage     n1, a1, r1 = a1 + 1: the smallest n1, then the smallest a1;
//   two stages    -1 <= a1, a1 + 2 <= r1 <= a2 + 1, r2 = a2 + 1, n2 free (or n2 = n1);
//   three stages  n1 = n2 = n3, -1 <= a1, a1 + 2 <= r1 <= r2, a1 <= a2 <= r2 - 2,
//                 a3 >= r2 - 1;
// for two and three stages the smallest average sample number at the AQL, then at
// the LTPD, then the tie rule of plan_order.h.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "records.h"

namespace lotvista::design {

struct DesignProblem {
  double aql = 1.0;         // incoming total nonconformance, percent
  double ltpd = 5.0;        // above the AQL
  double alpha = 5.0;       // producer's risk, percent
  double beta = 10.0;       // consumer's risk, percent
  double major = 0.0;       // percent of the nonconforming units that are major
  double efficiency = 100;  // testing efficiency, percent, 10 to 100
  bool equal_stages = false;  // two stages: n2 = n1
  std::optional<int> lot;     // units per lot: no plan takes more (2 or more)
  bool finite = false;        // with a lot: acceptance and ASN of one isolated lot (finite_search.h)
};

// The dialog's limits; tests search smaller families.
struct DesignLimits {
  int max_sample = MAX_SAMPLE_SIZE;
  int max_accept = MAX_ACCEPT_NUMBER;
};

struct DesignedPlan {
  SamplingPlan plan;
  double acceptance_at_aql = 0;  // fractions
  double acceptance_at_ltpd = 0;
  double asn_at_aql = 0;
  double asn_at_ltpd = 0;
  int largest_sample = 0;  // n1 + n2 + n3
};

struct FamilyResult {
  int stages = 1;
  std::optional<DesignedPlan> plan;
  std::string why;     // when there is no plan: the reason, where it is clear
  std::string change;  // and a change of one requirement that gives one, where there is one
};

// How far a search has come, told now and then: the family, the first sample
// being searched and the largest it may still reach, and the best plan's figure
// so far (its ASN at the AQL, or its ATI), where there is one.
struct SearchProgress {
  int stages = 1;
  int first_sample = 0;
  int last_first_sample = 0;
  std::optional<double> best;
};
using Progress = std::function<void(const SearchProgress&)>;

// Throws std::invalid_argument for a requirement outside the ranges the command
// line allows: 0 < AQL < LTPD < 100, risks strictly between 0 and 100, majors 0
// to 100, efficiency 10 to 100; a NaN is outside every range.
void check_design_problem(const DesignProblem& problem);

// Throws std::invalid_argument as check_design_problem does, and for a family or
// limits beyond the dialog's.
FamilyResult search_family(int stages, const DesignProblem& problem, const DesignLimits& limits = {},
                           const Progress& progress = {});

// For a stream of lots (problem.finite false): the least k from `from` to `to`
// (1 <= from <= to < 100 per_percent) for which search_family finds a plan with
// a producer's risk of k / per_percent percent, the rest as `problem` asks (its
// alpha is not read); none when it finds none at `to`. One search, which looks
// for a plan that meets the consumer's point and passes at the AQL as alpha_to
// asks, and each time it meets one asks for the next step below the least that
// plan allows, until none is left (a plan that meets a producer's risk meets
// every larger one).
std::optional<long> least_alpha_step(int stages, const DesignProblem& problem, long from, long to,
                                     double per_percent, const DesignLimits& limits = {},
                                     const Progress& progress = {});

}  // namespace lotvista::design
