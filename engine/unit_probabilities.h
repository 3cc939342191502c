// The chances of one sampled unit for an incoming nonconformance percentage, as
// every evaluation of a share builds them: the program's step loop, the chart and
// the analysis of a plan all start here.
//
// For share j of a total percentage P, the major percentage is MAJOR_SHARES[j] * P
// and the minor percentage P minus that. Each becomes a fraction of the units by
// times 0.01 times the testing efficiency (in this order). A p_minor below
// P_MINOR_FLOOR is raised to it before its logarithm is taken, and q is formed
// from the raised value, so both logarithms are finite whenever the engine runs.
#pragma once

#include <optional>

#include "records.h"

namespace lotvista {

// A share of a total percentage, in percent of the incoming lot, before the
// testing efficiency.
struct ShareSplit {
  double major;
  double minor;
};

// MAJOR_SHARES[share] of the percentage is major, the rest minor.
ShareSplit split_by_share(double percentage, int share);
// The same for any fraction of the nonconforming units from 0 to 1 that is major.
ShareSplit split_by_fraction(double percentage, double major_fraction);

enum class ShareOutcome {
  evaluate,         // units are set for the engine
  always_accepted,  // nothing is nonconforming: the lot passes for certain
  never_accepted,   // p_major + p_minor >= 1, or no conforming unit is left
};

struct ShareUnits {
  ShareOutcome outcome;
  // p_major and p_minor as given (p_minor raised to its floor), q and both
  // logarithms. For always_accepted they are those of the floor, the limit that
  // quantities other than acceptance (the average sample number) are taken at;
  // for never_accepted only p_major and p_minor are set.
  UnitProbabilities units;
};

// The acceptance where the outcome settles it without the engine: 1.0 when
// nothing is nonconforming, 0.0 when no conforming unit is left; else nothing.
std::optional<double> settled_acceptance(const ShareUnits& share);

// From the fractions of minor and major units.
ShareUnits units_of(double p_minor, double p_major);

// The plan's efficiency field for a testing efficiency in percent, as the dialog
// sets it: the percentage times 0.01. Every program that turns a percentage into
// the plan's efficiency uses this, so that all of them evaluate the same plan.
double efficiency_fraction(double percent);

// From a share's major and minor percentages and the plan's efficiency.
ShareUnits units_of_share(double major_percentage, double minor_percentage, double efficiency);

}  // namespace lotvista
