/*
 * Turns listed qualities into a tab-separated table, one row per plan, share and quality. at_text
 * settles the column list once, builds the analyses each plan calls for, gathers a row's results
 * in an AtFigures and lets each column print its own cell from it. The header and the rows walk
 * the same list, so names and cells stay aligned. A figure that was not computed stays an empty
 * optional and prints as "-", which keeps the number of cells in a row constant.
 */
#include "chart/at_rows.h"

#include <cstdio>
#include <functional>

#include "analysis/curtailed_inspection.h"
#include "analysis/finite_lot.h"
#include "analysis/plan_analysis.h"
#include "analysis/rectifying_inspection.h"
#include "platform/utf8_text.h"

namespace lotvista::chart {
namespace {

// What one row shows: the plan and share at one quality.
struct AtFigures {
  // Both pointers borrow from the plans passed to at_text, so a row's figures must not outlive
  // that call.
  const PlanFigures* plan = nullptr;
  const Share* share = nullptr;
  AtQuality quality;
  double acceptance = 0;
  std::optional<double> asn;
  std::optional<double> aoq, ati;                          // with a lot: the stream's
  std::optional<analysis::FiniteLot::Evaluation> lot;      // with --finite: the isolated lot's
  std::optional<analysis::CurtailedLots> curtailed;        // with --curtail
  std::optional<analysis::CurtailedLots> curtailed_lot;    // with --curtail and --finite
};

std::string number(const char* format, std::optional<double> value) {
  if (!value) return "-";
  char text[48];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

// The name is the header cell; value is called once for each row.
struct AtColumn {
  std::string name;
  std::function<std::string(const AtFigures&)> value;
};

// The columns, in order, for the plans and qualities shown.
std::vector<AtColumn> columns(bool several, bool counts, bool lots, bool finite, bool curtailed) {
  // The order of the pushes is the order of the printed columns.
  std::vector<AtColumn> c;
  if (several) c.push_back({"file", [](const AtFigures& f) { return printable(f.plan->name); }});
  c.push_back({"major_share", [](const AtFigures& f) { return share_text(*f.share); }});
  // Ten significant digits without trailing zeros: 1 unit in a lot of 1,000 prints as 0.1, and 1
  // in a lot of 3 as 33.33333333.
  c.push_back({"quality", [](const AtFigures& f) { return number("%.10g", f.quality.percentage); }});
  if (counts)
    c.push_back({"count", [](const AtFigures& f) {
                   // Rows listed by percentage have no count and show "-" when they share the
                   // table with rows listed by count.
                   return f.quality.count ? std::to_string(*f.quality.count) : std::string("-");
                 }});
  c.push_back({"acceptance", [](const AtFigures& f) { return number("%.6f", f.acceptance); }});
  c.push_back({"asn", [](const AtFigures& f) { return number("%.3f", f.asn); }});
  if (curtailed)
    c.push_back({"curtailed_asn", [](const AtFigures& f) {
                   return number("%.3f", f.curtailed ? std::optional<double>(f.curtailed->asn) : std::nullopt);
                 }});
  if (lots) {
    c.push_back({"aoq", [](const AtFigures& f) { return number("%.4f", f.aoq); }});
    c.push_back({"ati", [](const AtFigures& f) { return number("%.3f", f.ati); }});
  }
  if (lots && curtailed)
    c.push_back({"curtailed_ati", [](const AtFigures& f) {
                   // The ATI is formed here from the curtailed result and the plan's own lot,
                   // which is why this column needs both flags.
                   return number("%.3f", f.curtailed ? std::optional<double>(f.curtailed->ati(*f.plan->lot))
                                                     : std::nullopt);
                 }});
  if (finite) {
    // Makes a column's reader from a pointer to one field of the evaluation. The reader captures
    // by value because it outlives this block.
    const auto lot = [](double analysis::FiniteLot::Evaluation::*field, const char* format) {
      return [field, format](const AtFigures& f) {
        return number(format, f.lot ? std::optional<double>((*f.lot).*field) : std::nullopt);
      };
    };
    c.push_back({"acceptance_lot", lot(&analysis::FiniteLot::Evaluation::acceptance, "%.6f")});
    c.push_back({"asn_lot", lot(&analysis::FiniteLot::Evaluation::asn, "%.3f")});
    c.push_back({"aoq_lot", lot(&analysis::FiniteLot::Evaluation::aoq, "%.4f")});
    c.push_back({"ati_lot", lot(&analysis::FiniteLot::Evaluation::ati, "%.3f")});
  }
  if (finite && curtailed) {
    // The figure function is called only once curtailed_lot is known to be set, so the functions
    // passed below read it without a check of their own.
    const auto curtailed_lot = [](double (*figure)(const AtFigures&)) {
      return [figure](const AtFigures& f) {
        return number("%.3f", f.curtailed_lot ? std::optional<double>(figure(f)) : std::nullopt);
      };
    };
    c.push_back({"curtailed_asn_lot",
                 curtailed_lot([](const AtFigures& f) { return f.curtailed_lot->asn; })});
    c.push_back({"curtailed_ati_lot",
                 curtailed_lot([](const AtFigures& f) { return f.curtailed_lot->ati(*f.plan->lot); })});
  }
  return c;
}

}  // namespace

std::vector<AtQuality> at_qualities(const std::vector<double>& percentages, const std::vector<long long>& counts,
                                    std::optional<int> lot) {
  std::vector<AtQuality> qualities;
  for (const double p : percentages) qualities.push_back({p, std::nullopt});
  // Without a lot the counts are dropped. With one, 4 units of 1,000 become 0.4 %, and the count
  // is kept so that the lot is evaluated at exactly 4. The lot must not be zero.
  if (lot)
    for (const long long c : counts)
      qualities.push_back({100.0 * static_cast<double>(c) / static_cast<double>(*lot), c});
  return qualities;
}

std::string at_text(const std::vector<PlanFigures>& plans, const std::vector<AtQuality>& qualities) {
  bool counts = false;
  for (const AtQuality& q : qualities) counts = counts || q.count.has_value();
  // The first plan decides which optional columns appear for all plans. With no plans, the
  // emptiness checks keep front() from being called and only a header is printed.
  const bool lots = !plans.empty() && plans.front().lot.has_value();
  const bool finite = lots && plans.front().finite;
  const bool curtailed = !plans.empty() && plans.front().curtail.has_value();
  const std::vector<AtColumn> shown = columns(plans.size() > 1, counts, lots, finite, curtailed);
  std::string out;
  for (std::size_t k = 0; k < shown.size(); ++k) out += (k ? "\t" : "") + shown[k].name;
  out += "\n";
  for (const PlanFigures& plan : plans) {
    // Built once per plan and reused over its shares and qualities. A plan marked finite must have
    // a lot, since the isolated lot reads it unchecked.
    analysis::PlanAnalysis process(plan.data.plan);
    std::optional<analysis::RectifyingInspection> stream;
    if (plan.lot) stream.emplace(plan.data.plan, *plan.lot);
    std::optional<analysis::FiniteLot> isolated;
    if (plan.finite) isolated.emplace(plan.data.plan, *plan.lot);
    std::optional<analysis::CurtailedInspection> curtail;
    if (plan.curtail) curtail.emplace(analysis::staged_plan(plan.data.plan), *plan.curtail);
    for (const ShareFigures& share : plan.shares) {
      const double m = share.share.fraction;
      for (const AtQuality& q : qualities) {
        // The values are matched to the fields of AtFigures by position, so a field added or moved
        // there must be added or moved here too.
        AtFigures f{&plan, &share.share, q, process.acceptance(q.percentage, m),
                    process.average_sample_number(q.percentage, m), std::nullopt, std::nullopt, std::nullopt,
                    std::nullopt, std::nullopt};
        if (curtail) f.curtailed = curtail->at(q.percentage, m);
        if (curtail && isolated) {
          const analysis::StagedPlan staged = analysis::staged_plan(plan.data.plan);
          // A listed count goes to the walk for that whole number of units; a percentage may fall
          // between two counts and takes the other function. The uncurtailed lot below is split
          // the same way.
          f.curtailed_lot =
              q.count
                  ? analysis::curtailed_lot_walk(staged, *plan.lot, *q.count, m, *plan.curtail)
                  : analysis::curtailed_lot_at_percentage(staged, *plan.lot, q.percentage, m, *plan.curtail);
        }
        if (stream) f.aoq = stream->aoq(q.percentage, m), f.ati = stream->ati(q.percentage, m);
        if (isolated) f.lot = q.count ? isolated->at_count(*q.count, m) : isolated->at_percentage(q.percentage, m);
        for (std::size_t k = 0; k < shown.size(); ++k) out += (k ? "\t" : "") + shown[k].value(f);
        out += "\n";
      }
    }
  }
  return out;
}

}  // namespace lotvista::chart
