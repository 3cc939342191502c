/*
 * Writes the finished figures in two forms, a wrapped and aligned report for people and a
 * tab-separated table for programs. Nothing is calculated here: both read the same figures, and a
 * missing one becomes "-". In both, the request decides which columns exist, and the rows are
 * filled by the same conditions as the headings, so a change to one must be made to the other.
 */
#include "standard/standard_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/format.h"
#include "report/plan_text.h"
#include "report/table_layout.h"

namespace lotvista::standard {
namespace {

std::string fixed2(std::optional<double> value) {
  if (!value) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", *value);
  return text;
}

// The sign is added only to a real value, so a missing one reads "-" and not "-%".
std::string percent_cell(std::optional<double> value) { return value ? fixed2(value) + "%" : "-"; }

const char* sampling_name(const PlanFigures& f) { return standard::sampling_name(f.sampling); }

// Explains a plan that did not come from the cell looked up; empty when it did. The fallback from
// multiple is tested first, because such a plan may also have come by an arrow, and the note then
// has to name both the kind of plan and the letter.
std::string origin(const PlanFigures& f) {
  const tables::StandardPlan& s = f.standard;
  if (f.sampling == Sampling::multiple && !s.is_multiple()) {
    const std::string plan = s.is_double ? "the double plan" : "the single plan";
    if (s.source_letter != s.code_letter) return plan + " of letter " + s.source_letter + " (an arrow)";
    return plan + (s.is_double ? " (a ++ cell)" : " (an asterisk cell)");
  }
  if (f.sampling == Sampling::double_sampling && !s.is_double) return "the single plan (an asterisk cell)";
  if (s.source_letter != s.code_letter) return "letter " + s.source_letter + "'s plan (an arrow)";
  return "";
}

// Goes by what was asked for, not by what was found, so the columns stay the same even if every
// multiple cell resolves to a single or double plan.
bool asks_multiple(const StandardRequest& request) {
  for (const Sampling s : request.samplings)
    if (s == Sampling::multiple) return true;
  return false;
}

// A negative entry is printed as "#": -1, 0, 2 gives "# 0 2".
std::string numbers(const std::vector<int>& values) {
  std::string text;
  for (const int v : values)
    text += (text.empty() ? "" : " ") + (v < 0 ? std::string("#") : std::to_string(v));
  return text;
}

// The lot cannot hold every sample: "both samples" of a double plan.
std::string samples_of(const PlanFigures& f) {
  return f.staged.stage_count() > 2 ? "its samples" : "both samples";
}

}  // namespace

// Gives the printed numbers, not the staged ones, so a gap between Ac and Re stays visible: "n1 32
// Ac 1 Re 4, n2 32 Ac 4 Re 5". The chart's legend breaks its lines at ", ", so that separator must
// stay between the stages.
std::string standard_plan_text(const tables::StandardPlan& s) {
  if (s.is_multiple())
    return "n " + std::to_string(s.n1) + " each, Ac " + numbers(s.ac) + ", Re " + numbers(s.re);
  const auto stage = [](const char* n, int size, int ac, int re) {
    return std::string(n) + " " + std::to_string(size) + " Ac " + std::to_string(ac) + " Re " +
           std::to_string(re);
  };
  if (!s.is_double) return stage("n", s.n1, s.ac1, s.re1);
  return stage("n1", s.n1, s.ac1, s.re1) + ", " + stage("n2", s.n2, s.ac2, s.re2);
}

std::string lot_heading(const StandardRequest& request, const std::string& letter) {
  return "Lot of " + std::to_string(request.lot) + " units, inspection level " + tables::level_name(request.level) +
         ": sample size code letter " + letter + ".\n";
}

// Ends without a line break, unlike the heading above, because the report joins more text to it
// before wrapping.
std::string units_heading(const StandardRequest& request) {
  return "AQL " + request.aql + "%; " + shortest_text(request.major) +
         "% of the nonconforming units major, testing efficiency " + shortest_text(request.efficiency) + "%.";
}

// The table is built in two passes over one list of figures: first the headings, then the cells of
// each plan. Notes are gathered on the way and printed under the table.
std::string report_for_people(const StandardRequest& request, const std::string& letter,
                              const std::vector<PlanFigures>& plans, bool wide) {
  std::string out = lot_heading(request, letter);
  // The first quality is where the yield falls to 100 - alpha, so an alpha of 5 is shown as 95%.
  out += wrapped_text(
      units_heading(request) +
          " The producer, indifference and consumer quality: where the yield falls to " +
          shortest_text(100 - request.alpha) + "%, 50% and " + shortest_text(request.beta) + "%.",
      0);
  if (request.curtail)
    out += wrapped_text("Curtailed ASN: the ASN at the AQL when " +
                            std::string(analysis::curtailment_summary(*request.curtail)) + ".",
                        0);
  if (request.finite)
    out += wrapped_text("Columns ending in \"lot\": one isolated lot of " + std::to_string(request.lot) +
                            " units, sampled without replacement.",
                        0);
  out += "\n";
  std::vector<TableColumn> columns = {{"severity", true}, {"sampling", true}, {"plan", true}};
  // The figures' columns, each with its cells and whether only --wide shows it.
  struct Figures {
    std::string name;
    bool wide;
    // A plain function pointer, so the lambdas below cannot capture anything. A cell that depends
    // on the request has to be handled by adding or leaving out its column.
    std::string (*cell)(const PlanFigures&);
    int give_way = 1;  // where a long plan makes the table too wide (see TableColumn)
  };
  std::vector<Figures> figures = {
      {"lotvista", true, [](const PlanFigures& f) { return f.plan ? plan_text(*f.plan) : std::string("-"); }},
      {"accepted_at_aql", false, [](const PlanFigures& f) { return percent_cell(f.accepted_at_aql); }, 0}};
  // The plain ASN is shown with a curtailment rule too, so that the curtailed figure has something
  // to be compared with.
  if (asks_multiple(request) || request.curtail)
    figures.push_back({"asn_at_aql", false, [](const PlanFigures& f) { return fixed2(f.asn_at_aql); }});
  if (request.curtail)
    figures.push_back(
        {"curtailed_asn", false, [](const PlanFigures& f) { return fixed2(f.curtailed_asn_at_aql); }});
  // The consumer's quality is in the narrow table only while neither the isolated lot nor
  // curtailment adds columns of its own; otherwise it moves to the wide one.
  figures.insert(
      figures.end(),
      {{"producer_quality", true, [](const PlanFigures& f) { return fixed2(f.risk.producer); }},
       {"indifference_quality", true, [](const PlanFigures& f) { return fixed2(f.risk.indifference); }},
       {"consumer_quality", request.finite || request.curtail.has_value(),
        [](const PlanFigures& f) { return fixed2(f.risk.consumer); }, 2}});
  if (request.finite)
    figures.insert(
        figures.end(),
        {{"accepted_at_aql_lot", false,
          [](const PlanFigures& f) { return percent_cell(f.lot_accepted_at_aql); }},
         {"producer_quality_lot", true, [](const PlanFigures& f) { return fixed2(f.lot_risk.producer); }},
         {"indifference_quality_lot", true,
          [](const PlanFigures& f) { return fixed2(f.lot_risk.indifference); }},
         {"consumer_quality_lot", true, [](const PlanFigures& f) { return fixed2(f.lot_risk.consumer); }}});
  // The wide table passes 0 for every figure, the value that the acceptance column has in the
  // narrow table as well.
  for (const Figures& column : figures)
    if (wide || !column.wide) columns.push_back({column.name, column.name == "lotvista", wide ? 0 : column.give_way});
  std::vector<TableRow> rows;
  std::vector<std::string> notes;
  for (const PlanFigures& f : plans) {
    TableRow row{{tables::severity_name(f.severity), sampling_name(f), standard_plan_text(f.standard)}, ""};
    // The sentence stands in place of the figures. Skipping the rest also leaves out this plan's
    // notes, so its origin is not reported here.
    if (f.full_inspection) {
      row.text =
          "100% inspection: the sample of " + std::to_string(f.standard.n1) + " is not smaller than the lot";
      rows.push_back(row);
      continue;
    }
    // Same list, order and test as for the headings. If they differed, cells would land under the
    // wrong heading.
    for (const Figures& column : figures)
      if (wide || !column.wide) row.cells.push_back(column.cell(f));
    rows.push_back(row);
    // A row of its own under the plan, with the first two cells blank so that it reads as a
    // continuation.
    if (!f.console_change.empty()) rows.push_back({{"", ""}, "no batch file: " + f.console_change});
    const std::string from = origin(f);
    const std::string which = std::string(tables::severity_name(f.severity)) + " " + sampling_name(f);
    if (!from.empty()) notes.push_back(which + ": " + from + ".");
    if (request.finite && !f.lot_holds_plan)
      notes.push_back(which + ": the lot of " + std::to_string(request.lot) + " units cannot hold " +
                      samples_of(f) + "; no figures for the isolated lot.");
    // The ending about batch files is added only when a base name was given, that is, when such
    // files were asked for.
    if (!f.plan)
      notes.push_back(which + ": seven stages; the console program takes three at most, so no lotvista plan" +
                      (request.base.empty() ? "." : " and no batch file."));
    if (f.accepts_in_the_gap)
      notes.push_back(which +
                      ": a lot whose count ends between Ac and Re is accepted, but inspection returns to "
                      "normal; lotvista counts it as accepted (accept number Re - 1).");
  }
  std::vector<std::string> left_out;
  // The table fills in the names of the columns it had to drop, so it must be laid out before the
  // line that lists them.
  out += aligned_table(columns, rows, &left_out);
  out += left_out_line(left_out);
  if (!notes.empty()) out += "\n";
  for (const std::string& note : notes) out += wrapped_text(note, 2);
  return out;
}

// Optional groups of columns are added in a fixed order: stages, isolated lot, curtailment. The
// plain ASN appears once at most: in the stages group if multiple plans were asked for, otherwise
// in the curtailment group.
std::string report_tab_separated(const StandardRequest& request, const std::string& letter,
                                 const std::vector<PlanFigures>& plans) {
  const bool multiple = asks_multiple(request);
  std::string out =
      "severity\tsampling\tcode_letter\tsource_letter\tn1\tac1\tre1\tn2\tac2\tre2\taccepted_at_aql\t"
      "producer_quality\tindifference_quality\tconsumer_quality\t" +
      std::string(multiple ? "stages\tac\tre\tasn_at_aql\t" : "") +
      std::string(request.finite ? "accepted_at_aql_lot\tproducer_quality_lot\tindifference_quality_lot\t"
                                   "consumer_quality_lot\t"
                                 : "") +
      std::string(request.curtail ? (multiple ? "curtailed_asn\t" : "asn_at_aql\tcurtailed_asn\t") : "") + "note\n";
  for (const PlanFigures& f : plans) {
    const tables::StandardPlan& s = f.standard;
    // Each count brings its tab in front, so the row stands without a trailing tab after re2 and
    // the next part has to begin with one.
    const auto count = [](bool present, int value) { return "\t" + (present ? std::to_string(value) : "-"); };
    out += std::string(tables::severity_name(f.severity)) + "\t" + sampling_name(f) + "\t" + letter + "\t" +
           s.source_letter + count(true, s.n1) + count(true, s.ac1) + count(true, s.re1) +
           count(s.is_double, s.n2) + count(s.is_double, s.ac2) + count(s.is_double, s.re2);
    // Every stage's numbers as the standard prints them.
    std::vector<int> ac = s.ac, re = s.re;
    // Single and double plans keep their numbers in separate fields, so the lists are made from
    // those. A double plan with Ac 1, 4 and Re 4, 5 gives a stage count of 2, then "1 4" and "4
    // 5".
    if (!s.is_multiple()) {
      ac = s.is_double ? std::vector<int>{s.ac1, s.ac2} : std::vector<int>{s.ac1};
      re = s.is_double ? std::vector<int>{s.re1, s.re2} : std::vector<int>{s.re1};
    }
    const std::string stages = std::to_string(ac.size()) + "\t" + numbers(ac) + "\t" + numbers(re) + "\t";
    if (f.full_inspection) {
      // The dashes must match the heading: four for the acceptance and qualities, one for the ASN
      // after the stages, four for the isolated lot, and one or two for curtailment. The stage
      // numbers are still given, as they come from the standard and not from the analysis.
      out += "\t-\t-\t-\t-\t" + (multiple ? stages + "-\t" : "") + (request.finite ? "-\t-\t-\t-\t" : "") +
             (request.curtail ? (multiple ? "-\t" : "-\t-\t") : "") + "100% inspection\n";
      continue;
    }
    // Bare numbers without a percent sign, unlike the report for people, so the cells can be read
    // as numbers.
    out += "\t" + fixed2(f.accepted_at_aql) + "\t" + fixed2(f.risk.producer) + "\t" +
           fixed2(f.risk.indifference) + "\t" + fixed2(f.risk.consumer) + "\t";
    if (multiple) out += stages + fixed2(f.asn_at_aql) + "\t";
    if (request.finite)
      out += fixed2(f.lot_accepted_at_aql) + "\t" + fixed2(f.lot_risk.producer) + "\t" +
             fixed2(f.lot_risk.indifference) + "\t" + fixed2(f.lot_risk.consumer) + "\t";
    if (request.curtail)
      out += (multiple ? "" : fixed2(f.asn_at_aql) + "\t") + fixed2(f.curtailed_asn_at_aql) + "\t";
    // Several remarks share the last cell, joined by "; " only where one already stands before.
    // The arrow needs no remark, since source_letter has its own column.
    std::string note = f.accepts_in_the_gap ? "accepted between Ac and Re" : "";
    if (!f.console_change.empty()) note += std::string(note.empty() ? "" : "; ") + "no batch file: " + f.console_change;
    if (request.finite && !f.lot_holds_plan)
      note += std::string(note.empty() ? "" : "; ") + "the lot cannot hold " + samples_of(f);
    out += note + "\n";
  }
  return out;
}

}  // namespace lotvista::standard
