/*
 * Computes the numbers behind the chart and its table, in steps that fill one PlanFigures.
 * figure_plan comes first and sets the risk points, assessments and AOQL; chart_top derives the
 * axis range from its result. add_curtailed and add_largest_aoq then add their figures, and
 * add_curves goes last because it reads the curtailment rule and the AOQ peaks they leave behind.
 * Engines for the process, the rectified stream of lots and the isolated lot are built afresh in
 * each step from the plan and lot size, so only the figures pass between steps.
 */
#include "chart/plan_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/finite_lot.h"
#include "drawing/axis.h"

namespace lotvista::chart {

using namespace drawing;  // the drawing of charts, shared with lotvista-standard
namespace {

LotPoint lot_point(analysis::RectifyingInspection& lots, double percentage, double fraction) {
  return {percentage, lots.aoq(percentage, fraction), lots.ati(percentage, fraction)};
}

// Between a and b, the points that keep both lines within a small part of their
// panels of the curves. The OC's points are dense where the whole plan's
// acceptance changes, but the first stage's acceptance, which moves the ATI and
// the AOQ too, may change where the OC is still flat.
void refine(analysis::RectifyingInspection& lots, double fraction, int lot, const LotPoint& a,
            const LotPoint& b, int depth, std::vector<LotPoint>& out) {
  constexpr double AOQ_TOLERANCE = 0.002;  // percentage points
  constexpr double ATI_TOLERANCE = 0.001;  // of the lot
  // Two stops bound the recursion: the depth, which at 12 allows at most 4095 points between two
  // neighbours, and a minimum width that ends the halving at steep places.
  if (depth == 0 || b.percentage - a.percentage < 1e-6) return;
  const LotPoint m = lot_point(lots, (a.percentage + b.percentage) / 2, fraction);
  // The midpoint is compared with the straight line between a and b. With AOQs of 1.0 and 1.2 the
  // line gives 1.1, so a true 1.103 is split further; for the ATI a lot of 1000 allows a deviation
  // of 1 unit.
  if (std::fabs(m.aoq - (a.aoq + b.aoq) / 2) <= AOQ_TOLERANCE &&
      std::fabs(m.ati - (a.ati + b.ati) / 2) <= ATI_TOLERANCE * lot)
    return;
  // Left half, midpoint, right half keeps out ascending. The order matters for a as well: it may
  // refer to the last element of out, which a push_back can move, so a must not be read after one.
  refine(lots, fraction, lot, a, m, depth - 1, out);
  out.push_back(m);
  refine(lots, fraction, lot, m, b, depth - 1, out);
}

std::vector<LotPoint> lot_curve(analysis::RectifyingInspection& lots, double fraction,
                                const std::vector<analysis::CurvePoint>& curve, int lot) {
  std::vector<LotPoint> points;
  for (const analysis::CurvePoint& p : curve) {
    const LotPoint next = lot_point(lots, p.percentage, fraction);
    // refine adds only points strictly between its ends, so each OC percentage enters once and
    // unchanged; curves_text finds the OC values again by that equality.
    if (!points.empty()) refine(lots, fraction, lot, points.back(), next, 12, points);
    points.push_back(next);
  }
  return points;
}

}  // namespace

std::vector<Share> file_shares() {
  std::vector<Share> shares;
  for (int k = 0; k < SHARE_COUNT; ++k) shares.push_back({MAJOR_SHARES[k] * 100, MAJOR_SHARES[k], k, k});
  return shares;
}

// The match is exact, without tolerance, and returns the file's own fraction rather than percent /
// 100. Any other share, such as 12.5 with fraction 0.125, has no column of yields and takes the
// first style.
Share share_of(double percent) {
  for (const Share& share : file_shares())
    if (share.percent == percent) return share;
  return {percent, percent / 100, std::nullopt, 0};
}

std::string share_text(const Share& share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", share.percent);
  return text;
}

PlanFigures figure_plan(const std::string& name, const ResultsData& data, const std::vector<Share>& shares,
                        const analysis::Requirements& requirements, std::optional<int> lot,
                        std::optional<double> average, bool finite) {
  // The values follow the member order of PlanFigures. An average or a finite request without a
  // lot is dropped here, so later code may dereference the lot wherever finite or average is set.
  PlanFigures figures{name, data, distinct_rows(data.rows), {}, lot, lot ? average : std::nullopt,
                      lot.has_value() && finite, std::nullopt};
  std::optional<analysis::FiniteLot> isolated;
  if (figures.finite) isolated.emplace(data.plan, *lot);
  analysis::PlanAnalysis plan(data.plan);
  std::optional<analysis::RectifyingInspection> lots;
  if (lot) lots.emplace(data.plan, *lot);
  for (const Share& share : shares) {
    const double fraction = share.fraction;
    ShareFigures f;
    f.share = share;
    f.risk = analysis::risk_points(plan, fraction, requirements.alpha, requirements.beta);
    f.assessment = analysis::assess(plan, fraction, requirements);
    if (lots) f.aoql = lots->aoql(fraction);
    if (isolated) {
      const analysis::FiniteLot& lot_of_n = *isolated;
      const auto acceptance = [&](double percentage) { return lot_of_n.at_percentage(percentage, fraction).acceptance; };
      // The two helpers take different units: risk_points gets the yield in percent, assess the
      // acceptance as a fraction, so 0.95 goes in as 95 here and as 0.95 below.
      f.finite_risk = analysis::risk_points([&](double percentage) { return acceptance(percentage) * 100; },
                                            requirements.alpha, requirements.beta);
      f.finite_assessment = analysis::assess(acceptance, requirements);
      if (figures.average) f.finite_ati_at_average = lot_of_n.at_percentage(*figures.average, fraction).ati;
    }
    if (lots && figures.average) f.ati_at_average = lots->ati(*figures.average, fraction);
    figures.shares.push_back(f);
  }
  return figures;
}

double chart_top(const std::vector<PlanFigures>& plans, std::optional<double> max) {
  if (max) return *max;
  // Up to where every curve shown has fallen to the last few per cent, so the
  // region of the risk points fills the width.
  double top = 0.0;
  for (const PlanFigures& plan : plans) {
    analysis::PlanAnalysis analysis(plan.data.plan);
    // A curve that never falls to the end yield counts with the highest quality, and the share
    // reaching furthest sets the axis for all plans.
    for (const ShareFigures& share : plan.shares)
      top = std::max(top, analysis::quality_at_yield(analysis, share.share.fraction, CURVE_END_YIELD)
                              .value_or(analysis::HIGHEST_QUALITY));
  }
  // Rounding up to a tick could pass 100%, hence the cap.
  return std::min(nice_ceiling(top), 100.0);
}

namespace {

// The isolated lot's OC and ASN, AOQ and ATI: at every count up to the axis
// where there are few, else at as many evenly spaced qualities.
void finite_curves(const analysis::FiniteLot& isolated, double fraction, double top, ShareFigures& share) {
  const long long lot = isolated.lot();
  // The small addend keeps the last count when the product lands just under a whole number: 29 /
  // 100.0 * 100 gives 28.999999999999996, which floor alone would turn into 28.
  const long long counts = static_cast<long long>(std::floor(top / 100.0 * static_cast<double>(lot) + 1e-9));
  // Both curves are filled from one evaluation, so their points correspond index by index.
  const auto add = [&](double percentage, const analysis::FiniteLot::Evaluation& at) {
    share.finite_curve.push_back({percentage, at.acceptance * 100, at.asn});
    share.finite_lot_curve.push_back({percentage, at.aoq, at.ati});
  };
  // A lot of 1000 with the axis to 20% has 200 counts and is drawn at each, 0 included. To 30% it
  // has 300, so 201 qualities 0.15 apart are used instead.
  if (counts <= MOST_COUNTS_DRAWN) {
    for (long long d = 0; d <= counts; ++d)
      add(100.0 * static_cast<double>(d) / static_cast<double>(lot), isolated.at_count(d, fraction));
  } else {
    for (long long k = 0; k <= MOST_COUNTS_DRAWN; ++k) {
      const double percentage = top * static_cast<double>(k) / MOST_COUNTS_DRAWN;
      add(percentage, isolated.at_percentage(percentage, fraction));
    }
  }
}

}  // namespace

// Needs the risk points from figure_plan; where a share has no producer's or consumer's quality,
// the matching pair of ASNs stays empty.
void add_curtailed(PlanFigures& plan, analysis::Curtailment rule) {
  plan.curtail = rule;
  analysis::PlanAnalysis full(plan.data.plan);
  const analysis::CurtailedInspection curtailed(analysis::staged_plan(plan.data.plan), rule);
  for (ShareFigures& share : plan.shares) {
    const double fraction = share.share.fraction;
    CurtailedFigures& f = share.curtailed;
    if (share.risk.producer) {
      f.asn_at_producer = full.average_sample_number(*share.risk.producer, fraction);
      f.curtailed_at_producer = curtailed.asn(*share.risk.producer, fraction);
    }
    if (share.risk.consumer) {
      f.asn_at_consumer = full.average_sample_number(*share.risk.consumer, fraction);
      f.curtailed_at_consumer = curtailed.asn(*share.risk.consumer, fraction);
    }
    if (plan.lot && plan.average) f.ati_at_average = curtailed.ati(*plan.average, fraction, *plan.lot);
  }
}

void add_largest_aoq(PlanFigures& plan, double top) {
  if (plan.finite) {
    const analysis::FiniteLot isolated(plan.data.plan, *plan.lot);
    for (ShareFigures& share : plan.shares) share.finite_aoq_max = isolated.largest_aoq(share.share.fraction, top);
  }
  // Comes after the isolated lot's part, which applies at full efficiency too; from here on only
  // plans with a lot and a lower efficiency continue.
  if (!plan.lot || plan.data.plan.efficiency >= 1.0) return;
  analysis::RectifyingInspection lots(plan.data.plan, *plan.lot);
  for (ShareFigures& share : plan.shares) share.aoq_max = lots.largest_aoq(share.share.fraction, top);
}

// Call once per plan: the finite and curtailed curves are appended to, not replaced, so a second
// call would double their points.
void add_curves(PlanFigures& plan, double top) {
  analysis::PlanAnalysis analysis(plan.data.plan);
  std::vector<double> required;
  for (const ResultRow& row : plan.rows) required.push_back(row.percentage);
  std::optional<analysis::RectifyingInspection> lots;
  if (plan.lot) lots.emplace(plan.data.plan, *plan.lot);
  std::optional<analysis::FiniteLot> isolated;
  if (plan.finite) isolated.emplace(plan.data.plan, *plan.lot);
  for (ShareFigures& share : plan.shares) {
    const double fraction = share.share.fraction;
    std::vector<double> on_curve = required;
    // An AOQL beyond the axis is left out. The largest AOQ needs no such test as long as
    // add_largest_aoq was given the same top.
    if (share.aoql && share.aoql->percentage <= top) on_curve.push_back(share.aoql->percentage);
    if (share.aoq_max) on_curve.push_back(share.aoq_max->percentage);
    share.curve = analysis::sample_curve(analysis, fraction, top, on_curve);
    if (lots) share.lot_curve = lot_curve(*lots, fraction, share.curve, *plan.lot);
    if (isolated) finite_curves(*isolated, fraction, top, share);
    if (plan.curtail) {
      const analysis::CurtailedInspection curtailed(analysis::staged_plan(plan.data.plan), *plan.curtail);
      for (const analysis::CurvePoint& p : share.curve) {
        // This lots is the curtailed result at one point and hides the rectifying engine of the
        // same name above. Points without a result are skipped, and curves_text writes NA for
        // them.
        const auto lots = curtailed.at(p.percentage, fraction);
        if (!lots) continue;
        share.curtailed_curve.push_back(
            {p.percentage, lots->asn, plan.lot ? std::optional<double>(lots->ati(*plan.lot)) : std::nullopt});
      }
    }
  }
}

}  // namespace lotvista::chart
