/*
 * Computes the units inspected, the chance of acceptance and the accepted lots' units for a staged
 * plan whose inspection may stop early. Both walks turn the stages into tables of limiting counts,
 * then carry the chance of each open state forward one unit at a time, starting with mass 1 at
 * nothing found. Accepted mass is added to the result; rejected mass is simply dropped, so it
 * shows only as 1 - acceptance. The process walk tracks the minors found, while the lot walk also
 * tracks the nonconforming units drawn, because each draw changes the next unit's odds.
 * CurtailedInspection converts percentages to unit chances and runs the process walk.
 */
#include "analysis/curtailed_inspection.h"

#include <algorithm>

#include "analysis/finite_lot.h"
#include "engine/unit_probabilities.h"

namespace lotvista::analysis {

// Compares against curtailment_name, so the spellings live in one place; the match is exact, and
// "Reject" finds nothing.
std::optional<Curtailment> curtailment_named(const std::string& name) {
  for (Curtailment rule : {Curtailment::stage, Curtailment::reject, Curtailment::full})
    if (name == curtailment_name(rule)) return rule;
  return std::nullopt;
}

const char* curtailment_name(Curtailment rule) {
  switch (rule) {
    case Curtailment::stage:
      return "stage";
    case Curtailment::reject:
      return "reject";
    case Curtailment::full:
      return "full";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

const char* curtailment_summary(Curtailment rule) {
  switch (rule) {
    case Curtailment::stage:
      return "a further stage is not taken once acceptance is impossible";
    case Curtailment::reject:
      return "inspection stops at a major, at the reject number or once acceptance is impossible";
    case Curtailment::full:
      return "inspection stops as soon as the decision is certain (where a unit may be major, only on "
             "rejection)";
  }
  return "";
}

std::string curtailment_names() {
  std::string names;
  for (Curtailment rule : {Curtailment::stage, Curtailment::reject, Curtailment::full})
    names += (names.empty() ? "" : ", ") + std::string(curtailment_name(rule));
  return names;
}

namespace {

// Tested only at the two ends of the kept range in curtailed_walk, so the range stays contiguous;
// curtailed_lot_walk drops nothing for being small.
constexpr double NEGLIGIBLE = 1e-30;

// c_i: the most minors from which the lot may still be accepted at stage i or
// later (below the lot's units: more cannot be found).
std::vector<int> last_open_counts(const std::vector<PlanStage>& stages) {
  std::vector<int> c(stages.size());
  c.back() = stages.back().accept;
  // Filled from the last stage back, since each entry needs the next. Stages 50 0/1000 and 50 with
  // accept number 2 give min(999, 2) = 2 for the first: a third minor there already rules
  // acceptance out.
  for (std::size_t i = stages.size() - 1; i-- > 0;)
    c[i] = std::max(stages[i].accept, std::min(stages[i].reject - 1, c[i + 1]));
  return c;
}

// g_i: the most minors at the end of stage i from which the lot is accepted
// however many of the later units are minor (the header says why that makes
// acceptance certain).
std::vector<long long> certain_counts(const std::vector<PlanStage>& stages) {
  std::vector<long long> g(stages.size());
  g.back() = stages.back().accept;
  // Sizes 3, 2, 2 with 0/4, 5/6 and a last accept number of 6 give 6, then max(5, min(5, 4)) = 5,
  // then max(0, min(3, 3)) = 3. Three units cannot hold more than 3 minors, so without majors such
  // a lot is accepted before its first unit.
  for (std::size_t i = stages.size() - 1; i-- > 0;)
    g[i] = std::max<long long>(stages[i].accept,
                               std::min<long long>(stages[i].reject - 1, g[i + 1] - stages[i + 1].size));
  return g;
}

// The largest count of minors kept in each stage: past it the lot is rejected
// (at once, or at the stage's end when stages are taken whole).
struct Caps {
  std::vector<int> cap;
  int top = 0;          // the largest of them, at least 0
  long long units = 0;  // the plan's units
};

// Whole stages keep counts up to the reject number, because a lot past c_i still finishes its
// stage; unit by unit, c_i is the limit. The units so far bound both: 50 0/1000 keeps 50, not 999.
Caps kept_counts(const std::vector<PlanStage>& stages, const std::vector<int>& last_open, bool whole_stages) {
  Caps caps;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    caps.units += stages[i].size;
    const int kept = whole_stages ? std::max(stages[i].accept, stages[i].reject - 1) : last_open[i];
    caps.cap.push_back(static_cast<int>(std::min<long long>(kept, caps.units)));
  }
  // Accept numbers of -1 can make every cap negative, yet the walks still need a slot for count 0.
  caps.top = std::max(0, *std::max_element(caps.cap.begin(), caps.cap.end()));
  return caps;
}

}  // namespace

CurtailedLots curtailed_walk(const StagedPlan& plan, const UnitProbabilities& units, Curtailment rule) {
  const std::vector<PlanStage>& stages = plan.stages;
  const std::vector<int> last_open = last_open_counts(stages);
  const std::vector<long long> certain = certain_counts(stages);
  const bool whole_stages = rule == Curtailment::stage;
  // Any positive chance of a major makes full behave as reject.
  const bool stop_on_acceptance = rule == Curtailment::full && units.p_major == 0.0;
  const Caps caps = kept_counts(stages, last_open, whole_stages);
  const std::vector<int>& cap = caps.cap;
  const int top = caps.top;
  std::vector<double> w(static_cast<std::size_t>(top) + 1, 0.0);
  w[0] = 1.0;
  int lo = 0;  // w is zero outside lo..hi
  int hi = 0;
  const double q = units.q;
  const double m = units.p_minor;
  CurtailedLots out;
  double before = 0;  // units of the earlier stages
  const auto open_mass = [&] {
    double sum = 0;
    for (int d = lo; d <= hi; ++d) sum += w[d];
    return sum;
  };
  // Raises lo past the accepted counts and clears them, so no lot is credited twice. A negative
  // limit accepts nothing.
  const auto accept_through = [&](long long most, double inspected) {
    for (; lo <= hi && lo <= most; ++lo) {
      out.acceptance += w[lo];
      out.accepted_units += w[lo] * inspected;
      w[lo] = 0;
    }
  };
  const auto reject_above = [&](int most) {
    for (; hi >= lo && hi > most; --hi) w[hi] = 0;
  };
  const auto unit = [&](int most) {
    reject_above(most);
    if (lo > hi) return;
    const int next_hi = std::min(hi + 1, most);
    if (next_hi > hi) w[next_hi] = 0;
    // Runs downwards so that w[d - 1] still holds the chance before this unit. The mass of found
    // majors, and of minors that would pass the cap, is written nowhere, which rejects those lots.
    for (int d = next_hi; d > lo; --d) w[d] = q * w[d] + m * w[d - 1];
    w[lo] = q * w[lo];
    hi = next_hi;
    // Negligible counts at either end are dropped (the header bounds the error).
    for (; hi >= lo && w[hi] < NEGLIGIBLE; --hi) w[hi] = 0;
    for (; lo <= hi && w[lo] < NEGLIGIBLE; ++lo) w[lo] = 0;
  };
  for (std::size_t i = 0; i < stages.size() && lo <= hi; ++i) {
    const PlanStage& s = stages[i];
    // Lots past c_i do not enter the stage. Under the stage rule the first stage is exempt: it is
    // taken even if no count could be accepted.
    if (!whole_stages || i > 0) reject_above(last_open[i]);
    if (lo > hi) break;
    if (whole_stages) {
      // The whole stage is charged up front, so mass rejected inside the loop below still counts
      // as fully inspected.
      out.asn += s.size * open_mass();
      for (int t = 0; t < s.size; ++t) unit(cap[i]);
    } else {
      for (int t = 0; t < s.size && lo <= hi; ++t) {
        // Accepts before the unit is charged. With a limit of 3 in a stage of 20, at t = 17 three
        // units are left and 3 - 3 = 0, so lots with no minors leave after 17 units.
        if (stop_on_acceptance) accept_through(certain[i] - (s.size - t), before + t);
        if (lo > hi) break;
        out.asn += open_mass();
        unit(cap[i]);
      }
    }
    // Advanced before the acceptance below, which must charge the accepted lots for this stage
    // too. What then remains has a count strictly between the accept and reject numbers and goes
    // on.
    before += s.size;
    accept_through(s.accept, before);
    reject_above(s.reject - 1);
  }
  return out;
}

CurtailedLots curtailed_lot_walk(const StagedPlan& plan, long long lot, long long defectives,
                                 double major_fraction, Curtailment rule) {
  const std::vector<PlanStage>& stages = plan.stages;
  const std::vector<int> last_open = last_open_counts(stages);
  const std::vector<long long> certain = certain_counts(stages);
  const bool whole_stages = rule == Curtailment::stage;
  const bool stop_on_acceptance = rule == Curtailment::full && major_fraction == 0.0;
  const double e = plan.efficiency;
  // A nonconforming unit drawn is a found minor or missed; the rest of its
  // chance, a found major, rejects the lot.
  const double found_minor = e * (1 - major_fraction), missed = 1 - e;
  const Caps caps = kept_counts(stages, last_open, whole_stages);
  const std::vector<int>& cap = caps.cap;
  const int top = caps.top;
  // Bounds x: no more can be drawn than the lot holds or the plan inspects.
  const long long most_drawn = std::min<long long>(defectives, caps.units);
  const std::size_t width = static_cast<std::size_t>(top) + 1;
  // w[x * width + d]: x nonconforming drawn, d minors found, no major found.
  std::vector<double> w(static_cast<std::size_t>(most_drawn + 1) * width, 0.0), next(w.size());
  w[0] = 1.0;
  CurtailedLots out;
  long long drawn = 0;
  const auto at = [&](long long x, int d) -> double& { return w[static_cast<std::size_t>(x) * width + d]; };
  const auto open_mass = [&] {
    double sum = 0;
    for (double v : w) sum += v;
    return sum;
  };
  // Every open lot with d past `most` (rejected), or within `accepted` (accepted
  // after `inspected` units), leaves.
  const auto settle = [&](int most, long long accepted, double inspected) {
    for (long long x = 0; x <= most_drawn; ++x)
      for (int d = 0; d <= top; ++d) {
        double& v = at(x, d);
        if (v == 0) continue;
        if (d <= accepted) {
          out.acceptance += v;
          out.accepted_units += v * inspected;
          v = 0;
        } else if (d > most) {
          v = 0;
        }
      }
  };
  const auto unit = [&](int most) {
    std::fill(next.begin(), next.end(), 0.0);
    // Must stay above zero as it divides below, so the lot needs at least as many units as the
    // plan can draw.
    const double left = static_cast<double>(lot - drawn);
    for (long long x = 0; x <= std::min(most_drawn, drawn); ++x) {
      // With 2 nonconforming in 80, the first draw has chance 2/80; the second has 2/79 if that
      // unit was conforming, 1/79 if not.
      const double bad = static_cast<double>(defectives - x) / left;
      for (int d = 0; d <= std::min<long long>(top, x); ++d) {
        const double v = at(x, d);
        if (v == 0) continue;
        next[static_cast<std::size_t>(x) * width + d] += v * (1 - bad);
        // Also keeps x + 1 inside the table: once all the nonconforming units are drawn, bad is 0
        // and that row is never addressed.
        if (bad == 0) continue;
        // A missed unit uses up a nonconforming one but leaves d alone, as the inspector saw
        // nothing.
        next[static_cast<std::size_t>(x + 1) * width + d] += v * bad * missed;
        if (d + 1 <= most) next[static_cast<std::size_t>(x + 1) * width + d + 1] += v * bad * found_minor;
      }
    }
    w.swap(next);
    ++drawn;
  };
  const long long never = -1;
  double before = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const PlanStage& s = stages[i];
    if (!whole_stages || i > 0) settle(last_open[i], never, 0);
    if (whole_stages) {
      out.asn += s.size * open_mass();
      for (int t = 0; t < s.size; ++t) unit(cap[i]);
    } else {
      for (int t = 0; t < s.size; ++t) {
        // Same test as in the process walk; lots past the cap were already dropped by unit, so
        // only acceptance is settled here.
        if (stop_on_acceptance) settle(top, certain[i] - (s.size - t), before + t);
        out.asn += open_mass();
        unit(cap[i]);
      }
    }
    before += s.size;
    settle(top, s.accept, before);
    settle(s.reject - 1, never, 0);
  }
  return out;
}

CurtailedLots curtailed_lot_at_percentage(const StagedPlan& plan, long long lot, double percentage,
                                          double major_fraction, Curtailment rule) {
  const LotQuality q = lot_quality(lot, percentage);
  const CurtailedLots below = curtailed_lot_walk(plan, lot, q.below, major_fraction, rule);
  // At a whole count one walk is enough. At 3.125 % of 80 units the count is 2.5, and the result
  // lies halfway between the walks for 2 and 3.
  if (q.part == 0) return below;
  const CurtailedLots above = curtailed_lot_walk(plan, lot, q.below + 1, major_fraction, rule);
  return {q.between(below.asn, above.asn), q.between(below.acceptance, above.acceptance),
          q.between(below.accepted_units, above.accepted_units)};
}

CurtailedInspection::CurtailedInspection(const StagedPlan& plan, Curtailment rule)
    : plan_(plan), rule_(rule) {}

// Each call runs a fresh walk and keeps nothing, so asn and ati at the same quality each repeat
// it.
std::optional<CurtailedLots> CurtailedInspection::at(double percentage, double major_fraction) const {
  const ShareSplit split = split_by_fraction(percentage, major_fraction);
  const ShareUnits share = units_of_share(split.major, split.minor, plan_.efficiency);
  if (share.outcome == ShareOutcome::never_accepted) return std::nullopt;
  CurtailedLots lots = curtailed_walk(plan_, share.units, rule_);
  if (share.outcome == ShareOutcome::always_accepted) {
    // The units are the floor's, the limit the ASN is taken at; the lot passes.
    lots.acceptance = 1;
    // With acceptance at 1 no lot is screened, and this makes ati equal asn exactly, free of the
    // walk's small rejected mass.
    lots.accepted_units = lots.asn;
  }
  return lots;
}

std::optional<double> CurtailedInspection::asn(double percentage, double major_fraction) const {
  const auto lots = at(percentage, major_fraction);
  if (!lots) return std::nullopt;
  return lots->asn;
}

// The lot size enters only as the cost of a rejected lot; the walk itself treats units as
// independent.
std::optional<double> CurtailedInspection::ati(double percentage, double major_fraction,
                                               long long lot) const {
  const auto lots = at(percentage, major_fraction);
  if (!lots) return std::nullopt;
  return lots->ati(lot);
}

}  // namespace lotvista::analysis
