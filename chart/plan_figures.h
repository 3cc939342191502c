// What the chart shows of each plan, computed from the plan in the results file's
// head: for every share shown, its risk points, its assessment against the AQL
// and LTPD asked for, and its exact OC and ASN curves over the chart's range; and
// the file's own rows, drawn as markers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/curtailed_inspection.h"
#include "analysis/curve_sampling.h"
#include "analysis/rectifying_inspection.h"
#include "analysis/risk_points.h"
#include "chart/results_reader.h"

namespace lotvista::chart {

// A share of the nonconforming units that are major, as the chart shows it.
struct Share {
  double percent = 0;          // 0 to 100
  double fraction = 0;         // the same as the engine takes it: MAJOR_SHARES' own for the five
  std::optional<int> column;   // the results file's column of yields for it, when it is one of the five
  int style = 0;               // colour and marker: those of the five shares, in order
};

// The five shares of the results file.
std::vector<Share> file_shares();
// Any share: the file's column when it is one of the five.
Share share_of(double percent);
// "5", "12.5": the share's percentage as written in the chart.
std::string share_text(const Share& share);

// The stream of lots at one incoming percentage, under rectifying inspection.
struct LotPoint {
  double percentage;
  double aoq;  // average outgoing quality, percent
  double ati;  // average total inspection, units per lot
};

// Curtailed inspection at one incoming percentage.
struct CurtailedPoint {
  double percentage;
  double asn;                 // units inspected per lot
  std::optional<double> ati;  // with a lot size: units per lot under rectifying inspection
};

// With --curtail, for the table: the ASN, in full and curtailed, at the
// producer's and the consumer's quality, and the curtailed ATI at the process
// average.
struct CurtailedFigures {
  std::optional<double> asn_at_producer, curtailed_at_producer;
  std::optional<double> asn_at_consumer, curtailed_at_consumer;
  std::optional<double> ati_at_average;
};

struct ShareFigures {
  Share share;
  analysis::RiskPoints risk;
  analysis::Assessment assessment;
  std::vector<analysis::CurvePoint> curve;  // empty when only the table is wanted
  // With a lot size: the AOQL (nothing where the AOQ only rises) and the AOQ and
  // ATI at the curve's percentages and the AOQL's.
  std::optional<analysis::RectifyingInspection::Peak> aoql;
  // Below full efficiency, with a lot size: the largest AOQ over the chart's range,
  // which the AOQ may reach past its first peak.
  std::optional<analysis::RectifyingInspection::Peak> aoq_max;
  // With a lot size and a process average: the ATI there, units per lot.
  std::optional<double> ati_at_average;
  // With --finite: the risk points and the curve of the isolated lot (type A),
  // at every count of nonconforming units up to the axis for a small lot, else
  // at as many qualities as the process curve has.
  std::optional<analysis::RiskPoints> finite_risk;
  std::optional<analysis::Assessment> finite_assessment;  // the lot's acceptance at the AQL and LTPD
  std::vector<analysis::CurvePoint> finite_curve;
  std::vector<LotPoint> lot_curve;
  // With --curtail: the curtailed ASN (and ATI) at the curve's percentages.
  CurtailedFigures curtailed;
  std::vector<CurtailedPoint> curtailed_curve;
  // With --finite, the isolated lot under rectifying inspection: its AOQ and ATI
  // at the points of finite_curve, its largest AOQ over the chart's range, and
  // with --average its ATI there.
  std::vector<LotPoint> finite_lot_curve;
  std::optional<analysis::RectifyingInspection::Peak> finite_aoq_max;
  std::optional<double> finite_ati_at_average;
};

struct PlanFigures {
  std::string name;              // the results file as given
  ResultsData data;
  std::vector<ResultRow> rows;   // sorted, each percentage once
  std::vector<ShareFigures> shares;
  std::optional<int> lot;        // units per lot, at least the plan's largest number of units
  std::optional<double> average;  // the process average, percent, with a lot
  bool finite = false;            // with a lot: the isolated lot too (type A)
  std::optional<analysis::Curtailment> curtail;  // --curtail: the rule, beside the full inspection
};

// The yield, percent, to which the curves have fallen where the axis ends.
constexpr double CURVE_END_YIELD = 2.0;

// The range of the percentage axis: --max when given, otherwise up to where the
// yield of every share shown of every plan has fallen to CURVE_END_YIELD (99 where
// one does not), up to a round tick. Rows beyond it are not drawn.
double chart_top(const std::vector<PlanFigures>& plans, std::optional<double> max);

// Risk points and assessments of the shares, and with a lot their AOQL, without
// curves.
PlanFigures figure_plan(const std::string& name, const ResultsData& data, const std::vector<Share>& shares,
                        const analysis::Requirements& requirements, std::optional<int> lot = std::nullopt,
                        std::optional<double> average = std::nullopt, bool finite = false);

// Curtailed inspection under `rule` beside the full inspection: the table's
// figures now, the curves with add_curves.
void add_curtailed(PlanFigures& plan, analysis::Curtailment rule);

// With a lot size and an efficiency below 100%: the largest AOQ of every share from
// 0 to top; with --finite, the isolated lot's at any efficiency.
void add_largest_aoq(PlanFigures& plan, double top);

// The isolated lot's curve is drawn at every count up to the axis where there
// are at most this many, else at this many qualities: its sums grow with the
// samples and their accept numbers.
constexpr long long MOST_COUNTS_DRAWN = 200;

// Adds the curves of every share from 0 to top, with a lot the AOQ and ATI too,
// with --finite the isolated lot's OC and ASN, and with --curtail the curtailed
// ASN (and ATI).
void add_curves(PlanFigures& plan, double top);

}  // namespace lotvista::chart
