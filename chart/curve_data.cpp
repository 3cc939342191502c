/*
 * Turns computed chart points into tab-separated text: one header, then for each plan and share
 * the process rows followed by the isolated lot's rows. Process rows come from the lot curve where
 * the plan has a lot, otherwise from the OC curve. Matching values are picked from the other
 * curves with cursors that only move forward, so the points must already be in ascending order.
 */
#include "chart/curve_data.h"

#include <cstdio>

#include "analysis/plan_analysis.h"

namespace lotvista::chart {
namespace {

// Ten significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

std::string optional_number(const std::optional<double>& value) { return value ? number(*value) : "NA"; }

}  // namespace

std::string curves_text(const std::vector<PlanFigures>& plans) {
  // There is a single header, so one plan with the feature is enough to open its columns for the
  // whole table.
  bool lots = false, finite = false, curtailed = false;
  for (const PlanFigures& plan : plans) {
    lots = lots || plan.lot.has_value();
    finite = finite || plan.finite;
    curtailed = curtailed || plan.curtail.has_value();
  }
  const bool several = plans.size() > 1;
  std::string out = std::string(finite ? "model\t" : "") + (several ? "file\t" : "") +
                    "major_share\tquality\tacceptance\tasn" +
                    (lots ? "\taoq\tati" : "") + (curtailed ? "\tcurtailed_asn" : "") +
                    (curtailed && lots ? "\tcurtailed_ati" : "") + "\n";
  for (const PlanFigures& plan : plans) {
    analysis::PlanAnalysis analysis(plan.data.plan);
    for (const ShareFigures& share : plan.shares) {
      const std::string head = (several ? plan.name + "\t" : "") + share_text(share.share) + "\t";
      // The curtailed ASN (and ATI) drawn at the OC curve's points; NA elsewhere.
      std::size_t c = 0;
      // Must be called in ascending percentage within a share, as c never moves back. Testing
      // doubles for equality works because add_curves copies these percentages unchanged from the
      // OC curve.
      const auto curtailed_cells = [&](double percentage) {
        if (!curtailed) return std::string();
        while (c < share.curtailed_curve.size() && share.curtailed_curve[c].percentage < percentage) ++c;
        const bool at = c < share.curtailed_curve.size() && share.curtailed_curve[c].percentage == percentage;
        std::string cells = "\t" + (at ? number(share.curtailed_curve[c].asn) : std::string("NA"));
        if (lots) cells += "\t" + (at ? optional_number(share.curtailed_curve[c].ati) : std::string("NA"));
        return cells;
      };
      // Leaves the line open: the caller adds the remaining cells and the newline. Yields arrive
      // in percent, so 95 is written as 0.95.
      const auto row = [&](const char* model, double percentage, double yield,
                           const std::optional<double>& asn) {
        out += std::string(finite ? std::string(model) + "\t" : "") + head + number(percentage) + "\t" +
               number(yield / 100) + "\t" + optional_number(asn);
      };
      if (plan.lot) {
        // The AOQ and ATI panels have the OC curve's points and more between
        // them: every one of them, with the plan's acceptance and ASN there.
        std::size_t k = 0;
        for (const LotPoint& point : share.lot_curve) {
          while (k < share.curve.size() && share.curve[k].percentage < point.percentage) ++k;
          // With OC points at 2 and 4 and a lot point at 3, k stops at 4, the values at 3 are
          // computed, and k still fits when 4 comes.
          if (k < share.curve.size() && share.curve[k].percentage == point.percentage)
            row("process", point.percentage, share.curve[k].yield, share.curve[k].asn);
          else
            row("process", point.percentage, analysis.yield(point.percentage, share.share.fraction),
                analysis.average_sample_number(point.percentage, share.share.fraction));
          out +=
              "\t" + number(point.aoq) + "\t" + number(point.ati) + curtailed_cells(point.percentage) + "\n";
        }
      } else {
        for (const analysis::CurvePoint& point : share.curve) {
          row("process", point.percentage, point.yield, point.asn);
          out += curtailed_cells(point.percentage) + "\n";
        }
      }
      for (const analysis::CurvePoint& point : share.finite_curve) {
        row("lot", point.percentage, point.yield, point.asn);
        out += std::string(lots ? "\tNA\tNA" : "") + (curtailed ? "\tNA" : "") +
               (curtailed && lots ? "\tNA" : "") + "\n";
      }
    }
  }
  return out;
}

}  // namespace lotvista::chart
