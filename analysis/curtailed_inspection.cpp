#include "analysis/curtailed_inspection.h"

#include <algorithm>

#include "engine/unit_probabilities.h"

namespace lotvista::analysis {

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

constexpr double NEGLIGIBLE = 1e-30;

// c_i: the most minors from which the lot may still be accepted at stage i or
// later (below the lot's units: more cannot be found).
std::vector<int> last_open_counts(const std::vector<PlanStage>& stages) {
  std::vector<int> c(stages.size());
  c.back() = stages.back().accept;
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
  for (std::size_t i = stages.size() - 1; i-- > 0;)
    g[i] = std::max<long long>(stages[i].accept,
                               std::min<long long>(stages[i].reject - 1, g[i + 1] - stages[i + 1].size));
  return g;
}

}  // namespace

CurtailedLots curtailed_walk(const StagedPlan& plan, const UnitProbabilities& units, Curtailment rule) {
  const std::vector<PlanStage>& stages = plan.stages;
  const std::vector<int> last_open = last_open_counts(stages);
  const std::vector<long long> certain = certain_counts(stages);
  const bool whole_stages = rule == Curtailment::stage;
  const bool stop_on_acceptance = rule == Curtailment::full && units.p_major == 0.0;
  // The largest count kept in each stage: past it the lot is rejected (at once,
  // or at the stage's end when stages are taken whole).
  long long total = 0;
  std::vector<int> cap(stages.size());
  for (std::size_t i = 0; i < stages.size(); ++i) {
    total += stages[i].size;
    const int kept = whole_stages ? std::max(stages[i].accept, stages[i].reject - 1) : last_open[i];
    cap[i] = static_cast<int>(std::min<long long>(kept, total));
  }
  const int top = std::max(0, *std::max_element(cap.begin(), cap.end()));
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
    for (int d = next_hi; d > lo; --d) w[d] = q * w[d] + m * w[d - 1];
    w[lo] = q * w[lo];
    hi = next_hi;
    // Negligible counts at either end are dropped (the header bounds the error).
    for (; hi >= lo && w[hi] < NEGLIGIBLE; --hi) w[hi] = 0;
    for (; lo <= hi && w[lo] < NEGLIGIBLE; ++lo) w[lo] = 0;
  };
  for (std::size_t i = 0; i < stages.size() && lo <= hi; ++i) {
    const PlanStage& s = stages[i];
    if (!whole_stages || i > 0) reject_above(last_open[i]);
    if (lo > hi) break;
    if (whole_stages) {
      out.asn += s.size * open_mass();
      for (int t = 0; t < s.size; ++t) unit(cap[i]);
    } else {
      for (int t = 0; t < s.size && lo <= hi; ++t) {
        if (stop_on_acceptance) accept_through(certain[i] - (s.size - t), before + t);
        if (lo > hi) break;
        out.asn += open_mass();
        unit(cap[i]);
      }
    }
    before += s.size;
    accept_through(s.accept, before);
    reject_above(s.reject - 1);
  }
  return out;
}

CurtailedInspection::CurtailedInspection(const StagedPlan& plan, Curtailment rule)
    : plan_(plan), rule_(rule) {}

std::optional<CurtailedLots> CurtailedInspection::at(double percentage, double major_fraction) const {
  const ShareSplit split = split_by_fraction(percentage, major_fraction);
  const ShareUnits share = units_of_share(split.major, split.minor, plan_.efficiency);
  if (share.outcome == ShareOutcome::never_accepted) return std::nullopt;
  CurtailedLots lots = curtailed_walk(plan_, share.units, rule_);
  if (share.outcome == ShareOutcome::always_accepted) {
    // The units are the floor's, the limit the ASN is taken at; the lot passes.
    lots.acceptance = 1;
    lots.accepted_units = lots.asn;
  }
  return lots;
}

std::optional<double> CurtailedInspection::asn(double percentage, double major_fraction) const {
  const auto lots = at(percentage, major_fraction);
  if (!lots) return std::nullopt;
  return lots->asn;
}

std::optional<double> CurtailedInspection::ati(double percentage, double major_fraction,
                                               long long lot) const {
  const auto lots = at(percentage, major_fraction);
  if (!lots) return std::nullopt;
  return lots->ati(lot);
}

}  // namespace lotvista::analysis
