/*
 * Turns looked-up plans and their figures into the text of the output table. Both reports build
 * one string and return it, leaving the writing to the caller. They take the plans in the order
 * given, and the request decides whether the isolated lot's columns appear. The aligned report
 * passes over the plans twice, first for column widths and then for the rows, and holds its
 * remarks back until the table is complete. The tab-separated one puts its remarks in a last
 * column, so a plan stays on one line.
 */
#include "standard/standard_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/format.h"
#include "report/plan_text.h"

namespace lotvista::standard {
namespace {

// A missing value becomes "-", so a cell is never empty; 95.456 becomes "95.46".
std::string fixed2(std::optional<double> value) {
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *value);
  return text;
}

const char* sampling_name(const PlanFigures& f) { return f.double_sampling ? "double" : "single"; }

// The asterisk case is tested first: such a cell is described as a single plan even when its
// source letter also differs. Empty text means there is nothing to remark.
std::string origin(const PlanFigures& f) {
  const tables::StandardPlan& s = f.standard;
  if (f.double_sampling && !s.is_double) return "the single plan (an asterisk cell)";
  if (s.source_letter != s.code_letter) return "letter " + s.source_letter + "'s plan (an arrow)";
  return "";
}

}  // namespace

std::string standard_plan_text(const tables::StandardPlan& s) {
  const auto stage = [](const char* n, int size, int ac, int re) {
    return std::string(n) + " " + std::to_string(size) + " Ac " + std::to_string(ac) + " Re " +
           std::to_string(re);
  };
  // With n1 80, ac1 2 and re1 3 this gives "n 80 Ac 2 Re 3"; a double plan joins two such stages
  // with a comma.
  if (!s.is_double) return stage("n", s.n1, s.ac1, s.re1);
  return stage("n1", s.n1, s.ac1, s.re1) + ", " + stage("n2", s.n2, s.ac2, s.re2);
}

std::string report_for_people(const StandardRequest& request, const std::string& letter,
                              const std::vector<PlanFigures>& plans) {
  std::string out = "Lot of " + std::to_string(request.lot) + " units, inspection level " +
                    tables::level_name(request.level) + ": sample size code letter " + letter + ".\n";
  out += "AQL " + request.aql + "%; " + shortest_text(request.major) +
         "% of the nonconforming units major, testing efficiency " + shortest_text(request.efficiency) +
         "%; qualities where the yield falls to " + shortest_text(100 - request.alpha) + "%, 50% and " +
         shortest_text(request.beta) + "%.\n" +
         (request.finite ? "The last four columns: one isolated lot of " + std::to_string(request.lot) +
                               " units, sampled without replacement.\n"
                         : "") +
         "\n";
  // The starting widths are those of the headings "plan" and "lotvista". The widest cell must be
  // known before the heading line is written, hence the separate pass.
  std::size_t plan_width = 4, dialog_width = 8;
  for (const PlanFigures& f : plans) {
    plan_width = std::max(plan_width, standard_plan_text(f.standard).size());
    dialog_width = std::max(dialog_width, plan_text(f.plan).size());
  }
  out += padded("severity", 10, false) + "  " + padded("sampling", 8, false) + "  " +
         padded("plan", plan_width, false) + "  " + padded("lotvista", dialog_width, false) +
         "  accepted at AQL  producer's  indifference  consumer's" +
         (request.finite ? "  lot at AQL  producer's  indifference  consumer's" : "") + "\n";
  std::vector<std::string> notes;
  for (const PlanFigures& f : plans) {
    out += padded(tables::severity_name(f.severity), 10, false) + "  " + padded(sampling_name(f), 8, false) +
           "  " + padded(standard_plan_text(f.standard), plan_width, false) + "  ";
    // The row ends here, after the standard's plan. The continue also skips the remarks below, so
    // no arrow is mentioned for such a plan.
    if (f.full_inspection) {
      out += "100% inspection: the sample of " + std::to_string(f.standard.n1) +
             " is not smaller than the lot\n";
      continue;
    }
    // The widths 15, 10, 12 and 10 are the lengths of the headings above. The test before fixed2
    // keeps a missing value from printing as "-%".
    out += padded(plan_text(f.plan), dialog_width, false) + "  " +
           padded(f.accepted_at_aql ? fixed2(f.accepted_at_aql) + "%" : "-", 15, true) + "  " +
           padded(fixed2(f.risk.producer), 10, true) + "  " + padded(fixed2(f.risk.indifference), 12, true) +
           "  " + padded(fixed2(f.risk.consumer), 10, true);
    if (request.finite)
      out += "  " + padded(f.lot_accepted_at_aql ? fixed2(f.lot_accepted_at_aql) + "%" : "-", 10, true) + "  " +
             padded(fixed2(f.lot_risk.producer), 10, true) + "  " + padded(fixed2(f.lot_risk.indifference), 12, true) +
             "  " + padded(fixed2(f.lot_risk.consumer), 10, true);
    out += "\n";
    // One plan can add up to three remarks. Each begins with severity and sampling, because it is
    // printed away from its row.
    const std::string from = origin(f);
    const std::string which = std::string(tables::severity_name(f.severity)) + " " + sampling_name(f);
    if (!from.empty()) notes.push_back(which + ": " + from + ".");
    if (request.finite && !f.lot_holds_plan)
      notes.push_back(which + ": the lot of " + std::to_string(request.lot) +
                      " units cannot hold both samples; no figures for the isolated lot.");
    // For a reduced plan with Ac 1 and Re 3, a count of 2 lies in the gap; the accept number used
    // is then 3 - 1 = 2.
    if (f.accepts_in_the_gap)
      notes.push_back(which +
                      ": a lot whose count ends between Ac and Re is accepted, but inspection returns to "
                      "normal; lotvista counts it as accepted (accept number Re - 1).");
  }
  if (!notes.empty()) out += "\n";
  for (const std::string& note : notes) out += note + "\n";
  return out;
}

std::string report_tab_separated(const StandardRequest& request, const std::string& letter,
                                 const std::vector<PlanFigures>& plans) {
  std::string out =
      "severity\tsampling\tcode_letter\tsource_letter\tn1\tac1\tre1\tn2\tac2\tre2\taccepted_at_aql\t"
      "producer_quality\tindifference_quality\tconsumer_quality\t" +
      std::string(request.finite ? "accepted_at_aql_lot\tproducer_quality_lot\tindifference_quality_lot\t"
                                   "consumer_quality_lot\t"
                                 : "") +
      "note\n";
  for (const PlanFigures& f : plans) {
    const tables::StandardPlan& s = f.standard;
    // The tab comes first, so these cells can follow the source letter directly. A single plan
    // shows "-" for its second stage instead of a misleading 0.
    const auto count = [](bool present, int value) { return "\t" + (present ? std::to_string(value) : "-"); };
    out += std::string(tables::severity_name(f.severity)) + "\t" + sampling_name(f) + "\t" + letter + "\t" +
           s.source_letter + count(true, s.n1) + count(true, s.ac1) + count(true, s.re1) +
           count(s.is_double, s.n2) + count(s.is_double, s.ac2) + count(s.is_double, s.re2);
    if (f.full_inspection) {
      // The dashes fill the figure columns, four or eight with --finite, so that the remark still
      // lands under "note".
      out += std::string(request.finite ? "\t-\t-\t-\t-\t-\t-\t-\t-" : "\t-\t-\t-\t-") + "\t100% inspection\n";
      continue;
    }
    // The closing tab opens the next column, so the note column exists even when its text is
    // empty.
    out += "\t" + fixed2(f.accepted_at_aql) + "\t" + fixed2(f.risk.producer) + "\t" +
           fixed2(f.risk.indifference) + "\t" + fixed2(f.risk.consumer) + "\t";
    if (request.finite)
      out += fixed2(f.lot_accepted_at_aql) + "\t" + fixed2(f.lot_risk.producer) + "\t" +
             fixed2(f.lot_risk.indifference) + "\t" + fixed2(f.lot_risk.consumer) + "\t";
    std::string note = f.accepts_in_the_gap ? "accepted between Ac and Re" : "";
    if (request.finite && !f.lot_holds_plan)
      note += std::string(note.empty() ? "" : "; ") + "the lot cannot hold both samples";
    out += note + "\n";
  }
  return out;
}

}  // namespace lotvista::standard
