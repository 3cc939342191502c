// One quality of an isolated lot for the search of finite_search.h: the lot
// sampled stage by stage (analysis/lot_sampling.h) at the whole counts of
// nonconforming units below and above the percentage, and the straight line
// between them, as analysis/finite_lot.h gives a plan's figures. Walks to the
// end of a plan give exactly FiniteLot's figures; the sums of a spread stage
// (every accept and reject number at once) are in another order, for bounds.
#pragma once

#include <vector>

#include "analysis/finite_lot.h"
#include "analysis/lot_sampling.h"

namespace lotvista::design {

class LotPoint {
 public:
  LotPoint(long long lot, double percentage, double efficiency, double major);

  struct Walk {
    analysis::LotSampling::Open low, high;
  };
  Walk stage(const Walk& before, int sample, int accept, int reject);
  Walk walk(const SamplingPlan& plan);  // the whole plan from the start
  double accepted(const Walk& w) const;  // clamped to [0, 1], as the plan's acceptance
  double open(const Walk& w) const;
  double asn(const Walk& w) const;

  // The lots a walk leaves open with a chance, ordered by their count of
  // minors: those of count c are cells start[c] to start[c + 1] - 1.
  struct ByCount {
    bool made = false;  // made when first asked for
    std::vector<int> start;
    std::vector<int> drawn;  // the nonconforming units drawn
    std::vector<double> chance;
  };
  // A stage with every count of minors below `limit` kept open, and the chance
  // accepted or open below each count c, c from 0 to limit.
  struct Spread {
    Walk walk;
    std::vector<double> low, high;
    mutable ByCount open_low, open_high;  // walk's open lots by count
  };
  Spread spread(const Walk& before, int sample, int limit);
  // The spread stage after a first stage of r + 1 from `s`, the one after the
  // same first stage of r: the lots that `first` (the first stage spread) left
  // open at exactly r minors, drawn on, added to it. Sums in another order than
  // spread(), for bounds.
  void widen(Spread& s, const Spread& first, int r, int sample, int limit);
  // Accepted once the spread stage accepts at most a, a < limit.
  double accepted_by(const Spread& s, int a) const;
  // Open after it with accept number a and reject number r.
  double open_between(const Spread& s, int a, int r) const;

  // A last stage for every accept number at once: LotSampling::last_stage_at_most at both counts.
  struct Last {
    std::vector<std::vector<double>> low, high;
  };
  Last last_stage(long long drawn, int sample, int columns);
  // P(no found major among the next `sample` units after `drawn`), by the count
  // of nonconforming units drawn before, at both counts.
  struct NoMajor {
    std::vector<double> low, high;
  };
  NoMajor no_major_after(long long drawn, int sample);
  // What a walk has accepted, plus its open lots without a found major next.
  double accepted_or_no_major(const Walk& w, const NoMajor& next) const;

  // P(no found major and exactly k found minors among the first `units`
  // units drawn), k from 0 to units. Summed as last_stage() is.
  std::vector<double> first_units(int units);
  // The lot's nonconforming units at the larger of the two counts.
  long long most_defectives() const { return quality_.below + (quality_.part > 0 ? 1 : 0); }

  // Accepted by a plan whose spread stage has a and r and whose last stage accepts up to last_accept.
  double accepted_with(const Spread& s, const Last& last, int a, int r, int last_accept) const;

 private:
  double line(double low, double high) const { return quality_.part > 0 ? quality_.between(low, high) : low; }

  analysis::LotQuality quality_;
  analysis::LotSampling low_, high_;
};

}  // namespace lotvista::design
