/*
 * Renders the same risk figures in two forms, tab-separated text and SVG elements, both passing
 * their percentages through percent_text so that a missing value shows as "-" in either.
 * points_text first settles which column groups exist, writes the header, then repeats the same
 * tests in the same order for each share. draw_risk_table fixes its column list first and then
 * moves one running baseline down through headings and rows. risk_table_height computes the space
 * for those same lines separately, so a change to the layout has to be made in both.
 */
#include "chart/risk_table.h"

#include <algorithm>

#include <cstdio>

#include "drawing/panel.h"
#include "platform/utf8_text.h"
#include "records.h"

namespace lotvista::chart {

using namespace drawing;  // the drawing of charts, shared with lotvista-standard
namespace {

constexpr double kRowHeight = 20;
constexpr double kHeadHeight = 58;  // title and two lines of column heads


bool asked(const analysis::Requirements& r) { return r.aql.has_value() || r.ltpd.has_value(); }

// %g drops trailing zeros, so an alpha of 5 heads its column "95% yield" and an alpha of 2.5 gives
// "97.5% yield".
std::string level_text(double level) {
  char text[32];
  std::snprintf(text, sizeof text, "%g%%", level);
  return text;
}

}  // namespace

namespace {

// A peak of the AOQ as two cells: its value to the fourth decimal, its tolerance,
// and where it is reached, as the risk points; "-" for none.
std::string peak_cells(const std::optional<analysis::RectifyingInspection::Peak>& peak) {
  // The buffer starts as "-" and is overwritten when there is a peak, so both cells are written
  // either way and the columns after them stay in place. Each cell brings its own leading tab: a
  // peak of 1.23456 at 3.5 adds a tab, "1.2346", a tab and "3.50".
  char value[32] = "-";
  if (peak) std::snprintf(value, sizeof value, "%.4f", peak->aoql);
  return std::string("\t") + value + "\t" + percent_text(peak ? std::optional<double>(peak->percentage) : std::nullopt);
}

}  // namespace

std::string percent_text(std::optional<double> value) {
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *value);
  return text;
}

// The flags set while the header is built also decide the cells of each row, so a new column needs
// its heading and its cell at the same place in both sequences. Except for the largest AOQ, which
// is looked for in every plan, the optional groups are decided by the first plan alone; the plans
// passed together should therefore share the same lot, average, finite and curtail settings.
std::string points_text(const std::vector<PlanFigures>& plans, const analysis::Requirements& requirements) {
  const bool several = plans.size() > 1;
  std::string out = several ? "file\t" : "";
  out += "major_share\tproducer_quality\tindifference_quality\tconsumer_quality";
  if (asked(requirements)) out += "\taccepted_at_aql\taccepted_at_ltpd\tmeets";
  // The test for an empty list comes first because front() on an empty vector is undefined. With
  // no plans the result is just the header line.
  const bool lots = !plans.empty() && plans.front().lot.has_value();
  if (lots) out += "\taoql\taoql_quality";
  // Below full efficiency the AOQL is the first peak; the largest AOQ in range follows.
  const bool largest = std::any_of(plans.begin(), plans.end(), [](const PlanFigures& plan) {
    // One share with such a peak, in any plan, opens the two columns for all rows; shares without
    // one fill them with "-".
    return std::any_of(plan.shares.begin(), plan.shares.end(), [](const ShareFigures& s) { return s.aoq_max; });
  });
  if (largest) out += "\taoq_max\taoq_max_quality";
  const bool average = lots && plans.front().average.has_value();
  if (average) out += "\tati_at_average";
  // With --finite: the same risk points and verdicts for the isolated lot.
  const bool finite = lots && plans.front().finite;
  if (finite) out += "\tproducer_quality_lot\tindifference_quality_lot\tconsumer_quality_lot";
  if (finite && asked(requirements)) out += "\taccepted_at_aql_lot\taccepted_at_ltpd_lot\tmeets_lot";
  // The lot under rectifying inspection: its largest AOQ in range and where, its ATI at the average.
  if (finite) out += "\taoq_max_lot\taoq_max_quality_lot";
  if (finite && average) out += "\tati_at_average_lot";
  // With --curtail: the ASN in full and curtailed at the risk points, the curtailed ATI.
  const bool curtailed = !plans.empty() && plans.front().curtail.has_value();
  // Unlike the finite columns, these do not depend on a lot size. The curtailed ATI does, since
  // average is false without a lot.
  if (curtailed) out += "\tasn_at_producer\tcurtailed_asn_at_producer\tasn_at_consumer\tcurtailed_asn_at_consumer";
  if (curtailed && average) out += "\tcurtailed_ati_at_average";
  out += "\n";
  for (const PlanFigures& plan : plans) {
    for (const ShareFigures& share : plan.shares) {
      if (several) out += printable(plan.name) + "\t";
      out += share_text(share.share) + "\t" + percent_text(share.risk.producer) + "\t" +
             percent_text(share.risk.indifference) + "\t" + percent_text(share.risk.consumer);
      if (asked(requirements)) {
        out += "\t" + percent_text(share.assessment.accepted_at_aql) + "\t" +
               percent_text(share.assessment.accepted_at_ltpd) + "\t" + (share.assessment.meets ? "yes" : "no");
      }
      if (lots) out += peak_cells(share.aoql);
      if (largest) out += peak_cells(share.aoq_max);
      if (average) out += "\t" + percent_text(share.ati_at_average);  // units, to two decimals
      if (finite && share.finite_risk)
        out += "\t" + percent_text(share.finite_risk->producer) + "\t" + percent_text(share.finite_risk->indifference) +
               "\t" + percent_text(share.finite_risk->consumer);
      if (finite && asked(requirements) && share.finite_assessment)
        out += "\t" + percent_text(share.finite_assessment->accepted_at_aql) + "\t" +
               percent_text(share.finite_assessment->accepted_at_ltpd) + "\t" +
               (share.finite_assessment->meets ? "yes" : "no");
      if (finite) out += peak_cells(share.finite_aoq_max);
      if (finite && average) out += "\t" + percent_text(share.finite_ati_at_average);
      if (curtailed) {
        const CurtailedFigures& c = share.curtailed;
        out += "\t" + percent_text(c.asn_at_producer) + "\t" + percent_text(c.curtailed_at_producer) + "\t" +
               percent_text(c.asn_at_consumer) + "\t" + percent_text(c.curtailed_at_consumer);
        if (average) out += "\t" + percent_text(c.ati_at_average);
      }
      out += "\n";
    }
  }
  return out;
}

// Five rows take 58 + 5 * 20 + 20 = 178 units. With the isolated lot there are 2 * 5 + 2 = 12
// lines, which makes 318. The flag should match the condition under which draw_risk_table draws
// two blocks, or the space reserved will not fit the table.
double risk_table_height(std::size_t rows, bool finite) {
  const std::size_t lines = finite ? 2 * rows + 2 : rows;  // with a heading over each block
  return kHeadHeight + kRowHeight * static_cast<double>(lines) + 20;
}

void draw_risk_table(Svg& svg, const std::vector<TableRow>& rows, const analysis::Requirements& requirements,
                     double top, std::optional<int> finite_lot) {
  struct Column {
    double x;  // right edge of the numbers
    std::string head1, head2;
  };
  // Cells are matched to columns by index, so this order must be the one in which the block below
  // fills its cells: three risk points, then the two acceptances and the verdict.
  std::vector<Column> columns = {
      {300, level_text(100 - requirements.alpha) + " yield", "producer's"},
      {400, "50% yield", "indifference"},
      {500, level_text(requirements.beta) + " yield", "consumer's"},
  };
  if (asked(requirements)) {
    columns.push_back({620, "accepted at AQL", requirements.aql ? percent_text(requirements.aql) + "%" : "-"});
    columns.push_back({740, "at LTPD", requirements.ltpd ? percent_text(requirements.ltpd) + "%" : "-"});
    columns.push_back({820, "meets", "both"});
    // With a single limit given there is nothing to meet but that one, so the head reads "meets
    // it" in place of "meets both".
    if (!requirements.aql || !requirements.ltpd) columns.back().head2 = "it";
  }
  svg.open_group("id=\"risk\"");
  // Each title stands over its own columns.
  svg.text(columns[2].x, top + 16, "Incoming total nonconformance (%) where the yield falls to",
           "class=\"table-title\" text-anchor=\"end\" font-weight=\"bold\" font-size=\"12\"");
  // The span runs from 500 + 30 = 530 to 820, which centres the title at 675.
  if (asked(requirements)) {
    // Over the three columns of the requirements, with a rule under it that spans them.
    const double from = columns[2].x + 30, to = columns.back().x;
    svg.text((from + to) / 2, top + 16, "Requirements",
             "class=\"table-title\" text-anchor=\"middle\" font-weight=\"bold\" font-size=\"12\"");
    svg.line(from, top + 21, to, top + 21, "stroke=\"#999999\" stroke-width=\"1\"");
  }
  const double head = top + 38;
  for (const Column& c : columns) {
    svg.text(c.x, head, c.head1, "class=\"table-head\" text-anchor=\"end\" font-size=\"12\"");
    svg.text(c.x, head + 15, c.head2, "class=\"table-head\" text-anchor=\"end\" font-size=\"12\" fill=\"#555555\"");
  }
  // Baseline of the first line, at top + 72. The block and heading lambdas capture y by reference
  // and each moves it on, so the order of their calls is the order on the page.
  double y = top + kHeadHeight + 14;
  // One block of rows: the process's figures, or the isolated lot's.
  const auto block = [&](bool lot) {
    for (const TableRow& row : rows) {
      // figures is dereferenced unchecked, so each TableRow needs a pointer that stays valid
      // during the call. The two finite optionals are dereferenced unchecked as well when lot is
      // true, which is why block(true) runs only after every row has been tested for them.
      const ShareFigures& f = *row.figures;
      const analysis::RiskPoints& risk = lot ? *f.finite_risk : f.risk;
      const analysis::Assessment& assessment = lot ? *f.finite_assessment : f.assessment;
      const std::string share = share_text(f.share);
      svg.open_group("class=\"table-row\" data-share=\"" + share + "\"" + (lot ? " data-lot=\"isolated\"" : ""));
      draw_marker(svg, row.marker, row.colour, PLOT_LEFT + 6, y - 4);
      svg.text(PLOT_LEFT + 18, y, row.label, "class=\"table-label\"");
      std::vector<std::string> cells = {percent_text(risk.producer), percent_text(risk.indifference),
                                        percent_text(risk.consumer)};
      if (asked(requirements)) {
        cells.push_back(percent_text(assessment.accepted_at_aql));
        cells.push_back(percent_text(assessment.accepted_at_ltpd));
        cells.push_back(assessment.meets ? "yes" : "no");
      }
      for (std::size_t k = 0; k < cells.size(); ++k) {
        svg.text(columns[k].x, y, cells[k],
                 "class=\"table-cell\" data-column=\"" + std::to_string(k) + "\" text-anchor=\"end\"");
      }
      svg.close_group();
      y += kRowHeight;
    }
  };
  // A single row without lot figures drops the lot block and both headings, leaving the plain
  // table of the process.
  const bool finite = finite_lot && std::all_of(rows.begin(), rows.end(), [](const TableRow& row) {
                        return row.figures->finite_risk && row.figures->finite_assessment;
                      });
  // Each heading uses one full row height; the two of them are the "+ 2" in risk_table_height.
  const auto heading = [&](const std::string& text) {
    svg.text(PLOT_LEFT, y, text, "class=\"table-block\" font-weight=\"bold\" font-size=\"12\"");
    y += kRowHeight;
  };
  if (finite) {
    heading("A lot of " + std::to_string(*finite_lot) + " units (type A), solid curves:");
    block(true);
    heading("The process (type B), dashed curves:");
  }
  block(false);
  svg.close_group();
}

}  // namespace lotvista::chart
