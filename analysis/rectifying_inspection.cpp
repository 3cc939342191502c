/*
 * Works out outgoing quality and inspection load from one PlanAnalysis per stage, each giving the
 * chance of acceptance by that stage. The constructor builds these with the running unit counts,
 * and stream() feeds both to lot_stream, from which the AOQ and ATI follow. The peak searches look
 * at a grid first, then split intervals, relying on h never rising to bound what lies between two
 * evaluated points. aoq_stays_within uses the same bound but only answers yes or no, so it can
 * stop at the first point above the limit.
 */
#include "analysis/rectifying_inspection.h"

#include <algorithm>
#include <queue>
#include <stdexcept>

#include "analysis/plan_cut.h"

namespace lotvista::analysis {
namespace {

constexpr double HIGHEST = 99.0;    // percentages searched, as for the risk points
constexpr int GRID = 396;           // steps of 0.25 % for the first look
constexpr double NARROWEST = 1e-9;  // no interval is split below this width

}  // namespace

RectifyingInspection::RectifyingInspection(const SamplingPlan& plan, int lot) : plan_(plan), lot_(lot) {
  // Keeps each n_i / N at most 1, so no weight 1 - n_i / N is negative.
  if (lot < largest_sample(plan)) throw std::invalid_argument("the lot must hold the plan's units");
  int inspected = 0;
  const int sizes[] = {plan.n1, plan.n2, plan.n3};
  for (int k = 1; k <= plan.stages; ++k) {
    inspected += sizes[k - 1];
    inspected_.push_back(inspected);
    // The last stage takes the plan uncut, so acceptance by then is the whole plan's. PlanAnalysis
    // cannot be copied, hence the pointers.
    by_stage_.push_back(std::make_unique<PlanAnalysis>(k == plan.stages ? plan : cut_after(plan, k)));
  }
}

LotStream lot_stream(const double* accepted_by, const int* inspected, int stages, int lot) {
  LotStream stream;
  double before = 0.0, all = 0.0;
  for (int k = 0; k < stages; ++k) {
    // The engine's values for successive stages are computed separately, so rounding could make a
    // later one slightly smaller; the maximum keeps every P_i at or above 0.
    const double by_now = std::max(before, accepted_by[k]);
    const double accepted = by_now - before;
    // With 0.5 and 0.7 accepted by stages of 50 and 100 units and N = 1000, h = 0.5 * 0.95 + 0.2 *
    // 0.9 = 0.655.
    stream.h += accepted * (1.0 - double(inspected[k]) / lot);
    stream.ati += accepted * inspected[k];
    all += accepted;
    before = by_now;
  }
  // Rejected lots count all N units: the same example gives 25 + 20 + 0.3 * 1000 = 345.
  stream.ati += std::max(0.0, 1.0 - all) * lot;
  return stream;
}

std::vector<double> RectifyingInspection::stage_acceptance(double percentage, double major_fraction) {
  std::vector<double> stages;
  double before = 0.0;
  for (const auto& cut : by_stage_) {
    // The same clamp as in lot_stream, so these are the P_i that h and ATI weigh.
    const double by_now = std::max(before, cut->acceptance(percentage, major_fraction));
    stages.push_back(by_now - before);
    before = by_now;
  }
  return stages;
}

LotStream RectifyingInspection::stream(double percentage, double major_fraction) {
  double accepted_by[3] = {0, 0, 0};
  for (std::size_t k = 0; k < by_stage_.size(); ++k) accepted_by[k] = by_stage_[k]->acceptance(percentage, major_fraction);
  return lot_stream(accepted_by, inspected_.data(), static_cast<int>(by_stage_.size()), lot_);
}

double RectifyingInspection::h(double percentage, double major_fraction) {
  return stream(percentage, major_fraction).h;
}

double RectifyingInspection::aoq(double percentage, double major_fraction) {
  const double e = plan_.efficiency;
  return percentage * ((1.0 - e) + e * h(percentage, major_fraction));
}

double RectifyingInspection::ati(double percentage, double major_fraction) {
  return stream(percentage, major_fraction).ati;
}

std::optional<RectifyingInspection::Peak> RectifyingInspection::aoql(double major_fraction,
                                                                     double tolerance) {
  const double e = plan_.efficiency;
  const auto value = [&](double x, double hx) { return x * ((1.0 - e) + e * hx); };
  std::vector<double> x(GRID + 1), hx(GRID + 1);
  for (int i = 0; i <= GRID; ++i) {
    x[i] = HIGHEST * i / GRID;
    hx[i] = h(x[i], major_fraction);
  }
  // The first maximum ends where the curve has fallen below the highest value
  // before it by more than the tolerance; a curve that never does only rises.
  // At full efficiency nothing comes back after a fall, and the AOQL is the
  // largest AOQ of all: the whole range is searched.
  const bool whole = e >= 1.0;
  // dip is the grid index that ends the search, -1 while no fall has been seen. Every interval
  // before it is refined, since the true peak may lie on either side of best.
  int best = 0, dip = whole ? GRID : -1;
  for (int i = 1; i <= GRID && (whole || dip < 0); ++i) {
    if (value(x[i], hx[i]) > value(x[best], hx[best]))
      best = i;
    else if (!whole && value(x[i], hx[i]) < value(x[best], hx[best]) - tolerance)
      dip = i;
  }
  if (dip < 0) return std::nullopt;
  return refined_peak(x, hx, best, dip, major_fraction, tolerance);
}

RectifyingInspection::Peak RectifyingInspection::largest_aoq(double major_fraction, double highest, double tolerance) {
  const double e = plan_.efficiency;
  std::vector<double> x(GRID + 1), hx(GRID + 1);
  int best = 0;
  for (int i = 0; i <= GRID; ++i) {
    // The step shrinks with highest: up to 10 % it is about 0.025 %.
    x[i] = highest * i / GRID;
    hx[i] = h(x[i], major_fraction);
    if (x[i] * ((1.0 - e) + e * hx[i]) > x[best] * ((1.0 - e) + e * hx[best])) best = i;
  }
  return refined_peak(x, hx, best, GRID, major_fraction, tolerance);
}

RectifyingInspection::Peak RectifyingInspection::refined_peak(const std::vector<double>& x,
                                                              const std::vector<double>& hx, int best, int end,
                                                              double major_fraction, double tolerance) {
  const double e = plan_.efficiency;
  const auto value = [&](double at, double h_at) { return at * ((1.0 - e) + e * h_at); };
  struct Interval {
    double a, b, ha, hb;
    double bound(double e) const { return b * ((1.0 - e) + e * ha); }
  };
  // Puts the interval with the largest bound on top. Once that bound is within tolerance of the
  // peak, no other waiting interval can beat it by more, and the loop may end.
  const auto lower = [e](const Interval& p, const Interval& q) { return p.bound(e) < q.bound(e); };
  std::priority_queue<Interval, std::vector<Interval>, decltype(lower)> open(lower);
  Peak peak{value(x[best], hx[best]), x[best]};
  for (int i = 0; i < end; ++i) open.push({x[i], x[i + 1], hx[i], hx[i + 1]});
  while (!open.empty() && open.top().bound(e) > peak.aoql + tolerance) {
    const Interval top = open.top();
    open.pop();
    // Ends the splitting where rounding, not width, would keep a bound above the peak.
    if (top.b - top.a < NARROWEST) continue;
    const double middle = (top.a + top.b) / 2, hm = h(middle, major_fraction);
    if (value(middle, hm) > peak.aoql) peak = {value(middle, hm), middle};
    // One evaluation tightens both halves: the left one gets a smaller b, the right one a smaller
    // h(a).
    open.push({top.a, middle, top.ha, hm});
    open.push({middle, top.b, hm, top.hb});
  }
  return peak;
}

bool RectifyingInspection::aoq_stays_within(double limit, double highest, double major_fraction,
                                            double tolerance) {
  const double e = plan_.efficiency;
  constexpr int FIRST = 32;  // intervals of the first look
  // Below the limit itself the AOQ, at most p, cannot pass it.
  const double from = std::min(limit, highest);
  struct Interval {
    double a, b, ha;
  };
  std::vector<Interval> open;
  double previous = from, h_previous = h(from, major_fraction);
  if (from * ((1.0 - e) + e * h_previous) > limit) return false;
  for (int i = 1; i <= FIRST; ++i) {
    const double x = from + (highest - from) * i / FIRST, hx = h(x, major_fraction);
    if (x * ((1.0 - e) + e * hx) > limit) return false;
    open.push_back({previous, x, h_previous});
    previous = x, h_previous = hx;
  }
  // On [a, b] the AOQ is at most b (1 - e + e h(a)), since h never rises.
  while (!open.empty()) {
    const Interval top = open.back();
    open.pop_back();
    // An interval is settled once its bound fits; an AOQ above the limit by no more than the
    // tolerance can therefore go unnoticed.
    if (top.b * ((1.0 - e) + e * top.ha) <= limit + tolerance || top.b - top.a < NARROWEST) continue;
    const double middle = (top.a + top.b) / 2, hm = h(middle, major_fraction);
    if (middle * ((1.0 - e) + e * hm) > limit) return false;
    // Order does not affect a true result, as every interval must be settled, so a plain stack
    // will do; the lower half is taken first.
    open.push_back({middle, top.b, hm});
    open.push_back({top.a, middle, top.ha});
  }
  return true;
}

}  // namespace lotvista::analysis
