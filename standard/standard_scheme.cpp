/*
 * Works out the switching scheme for each sampling and prints the results. scheme_tables gathers
 * the normal, tightened and reduced plans of a sampling, checks that their samples fit the lot and
 * evaluates the scheme at each incoming percentage. Both printers take their cells from one column
 * table, so a column added there shows up in both. A SchemeTable points into the caller's vector
 * of plans, which must outlive it; when it carries a reason for having no scheme, its points are
 * empty and the printers give the reason instead.
 */
#include "standard/standard_scheme.h"

#include <cstdio>

#include "analysis/curtailed_inspection.h"

#include "platform/format.h"
#include "report/table_layout.h"
#include "standard/standard_batch_files.h"
#include "standard/standard_report.h"

namespace lotvista::standard {
namespace {

// The standard's last accept number: a reduced lot above it but below the
// reject number is accepted and sends the next lot to normal.
int last_accept(const tables::StandardPlan& s) {
  // The order of the tests matters, since a plan that is neither multiple nor double is read as
  // single. For "n1 50 Ac 0 Re 3, n2 50 Ac 3 Re 4" the result is 3, the second stage's number.
  return s.is_multiple() ? s.ac.back() : s.is_double ? s.ac2 : s.ac1;
}

// The format must take exactly one double. snprintf cuts a longer text to 47 characters instead of
// running past the buffer.
std::string formatted(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Takes a fraction, not a percentage: 0.9512 becomes "95.12%" with the unit "%" and "95.12" with
// an empty one.
std::string share(double value, const char* unit) { return formatted("%.2f", value * 100) + unit; }

// An empty value means that inspection does not stop. Large counts turn to powers of ten to keep
// the column narrow: 12345678 prints as "1.235e+07".
std::string lots(const std::optional<double>& value) {
  if (!value) return "never";
  return formatted(*value < 1e7 ? "%.1f" : "%.3e", *value);
}

// The cells are plain function pointers, so their lambdas cannot capture anything; whatever a cell
// needs must come from the point or the unit.
struct Column {
  const char* name;
  bool wide;                                                            // only --wide (and --tsv) shows it
  std::string (*cell)(const analysis::SchemePoint&, const char* unit);  // unit: "%" for people
};

// The order here is the order of the printed columns. The names are the headings, but "asn" and
// "normal_accepted" are also compared as text in scheme_for_people, so renaming either changes the
// layout with --curtail.
const Column kColumns[] = {
    {"percentage", false,
     [](const analysis::SchemePoint& p, const char*) { return shortest_text(p.percentage); }},
    {"accepted", false,
     [](const analysis::SchemePoint& p, const char* unit) { return share(p.accepted, unit); }},
    {"normal_accepted", false,
     [](const analysis::SchemePoint& p, const char* unit) { return share(p.normal_accepted, unit); }},
    {"asn", false, [](const analysis::SchemePoint& p, const char*) { return formatted("%.2f", p.asn); }},
    {"on_normal", false,
     [](const analysis::SchemePoint& p, const char* unit) { return share(p.switching.normal, unit); }},
    {"on_tightened", false,
     [](const analysis::SchemePoint& p, const char* unit) { return share(p.switching.tightened, unit); }},
    {"on_reduced", false,
     [](const analysis::SchemePoint& p, const char* unit) { return share(p.switching.reduced, unit); }},
    {"aoq", true, [](const analysis::SchemePoint& p, const char*) { return formatted("%.4f", p.aoq); }},
    {"ati", true, [](const analysis::SchemePoint& p, const char*) { return formatted("%.2f", p.ati); }},
    {"lots_until_stop", false,
     [](const analysis::SchemePoint& p, const char*) { return lots(p.switching.lots_until_stop); }},
    {"accepted_before_stop", true,
     [](const analysis::SchemePoint& p, const char* unit) {
       return p.switching.accepted_before_stop ? share(*p.switching.accepted_before_stop, unit)
                                               : std::string("-");
     }},
};

// Follows all three pointers without a test. That holds because scheme_tables keeps only samplings
// for which each of them was found.
std::string plans_text(const SchemeTable& s) {
  return "normal " + standard_plan_text(s.normal->standard) + "; tightened " +
         standard_plan_text(s.tightened->standard) + "; reduced " + standard_plan_text(s.reduced->standard);
}

}  // namespace

// The result follows the order of the request's samplings. It can be shorter than that list,
// because a sampling without its three plans is left out.
std::vector<SchemeTable> scheme_tables(const StandardRequest& request,
                                       const std::vector<PlanFigures>& plans) {
  std::vector<SchemeTable> schemes;
  for (const Sampling sampling : request.samplings) {
    SchemeTable s;
    s.sampling = sampling;
    for (const PlanFigures& f : plans) {
      // Plans of other samplings are passed over; the rest are sorted by severity, anything
      // neither normal nor tightened counting as reduced. The address stored is that of the
      // element in `plans`, not of a copy.
      if (f.sampling != sampling) continue;
      (f.severity == tables::Severity::normal      ? s.normal
       : f.severity == tables::Severity::tightened ? s.tightened
                                                   : s.reduced) = &f;
    }
    // Everything below, the printers included, follows the three pointers, so an incomplete set
    // must not get through.
    if (!s.normal || !s.tightened || !s.reduced) continue;
    // The first plan that does not fit, in the order normal, tightened, reduced, supplies the
    // reason. A sample equal to the lot still fits: a largest sample of 80 passes with a lot of 80
    // and fails with 79.
    for (const PlanFigures* f : {s.normal, s.tightened, s.reduced}) {
      if (s.why_none.empty() && (f->full_inspection || analysis::largest_sample(f->staged) > request.lot))
        s.why_none = std::string("the lot of ") + std::to_string(request.lot) + " units cannot hold the " +
                     tables::severity_name(f->severity) + " plan's samples";
    }
    // Read from the standard's printed plan, not from the staged one, and set even when there will
    // be no scheme.
    s.reduced_accept = last_accept(s.reduced->standard);
    if (s.why_none.empty()) {
      // The scheme takes the lot as an int. The parser has already capped it, at 1000000000 by the
      // usage text, which a 32-bit int holds.
      analysis::SwitchingScheme scheme(
          {s.normal->staged, s.tightened->staged, s.reduced->staged, s.reduced_accept},
          static_cast<int>(request.lot), request.reduced_allowed);
      // A copy, because it may be filled here: an empty request list falls back on the first value
      // of each row of the normal plan's batch file.
      std::vector<double> percentages = request.percentages;
      if (percentages.empty())
        for (const auto& row : batch_percentages(request, *s.normal)) percentages.push_back(row.first);
      for (const double percentage : percentages)
        s.points.push_back(scheme.at(percentage, request.major / 100));
      if (request.curtail) {
        // Built once for each sampling, outside the loop, since the rule and the plans are the
        // same at every point.
        const analysis::CurtailedInspection normal(s.normal->staged, *request.curtail),
            tightened(s.tightened->staged, *request.curtail), reduced(s.reduced->staged, *request.curtail);
        for (const analysis::SchemePoint& p : s.points) {
          const auto asn = [&](const analysis::CurtailedInspection& plan) {
            return plan.asn(p.percentage, request.major / 100).value_or(0);
          };
          const analysis::SwitchingFigures& w = p.switching;
          // The shares of lots weight the three ASNs: shares 0.5, 0.2 and 0.3 with ASNs 80, 80 and
          // 32 give 40 + 16 + 9.6 = 65.6. One value is added per point, in order, because the
          // printers use the same index for both lists.
          s.curtailed_asn.push_back(w.normal * asn(normal) + w.tightened * asn(tightened) +
                                    w.reduced * asn(reduced));
        }
      }
    }
    // A table with a reason and no points is kept too, so that the printers can say why.
    schemes.push_back(s);
  }
  return schemes;
}

// The headings and the rows are built by two separate walks over the column table. Both must apply
// the same two tests in the same order, or cells would land under the wrong heading.
std::string scheme_for_people(const StandardRequest& request, const std::string& letter,
                              const std::vector<SchemeTable>& schemes, bool wide) {
  std::string out = lot_heading(request, letter);
  out += wrapped_text(units_heading(request) + " The switching scheme over a stream of lots of " +
                          std::to_string(request.lot) + " units, from normal inspection" +
                          (request.reduced_allowed ? "" : ", with no reduced inspection") +
                          "; lots until inspection stops from a normal start.",
                      0);
  if (request.curtail)
    out += wrapped_text("Curtailed ASN: the scheme's ASN when " +
                            std::string(analysis::curtailment_summary(*request.curtail)) + ".",
                        0);
  // With --curtail the curtailed ASN follows the ASN, and the normal plan's own
  // acceptance makes room for it (--wide shows it).
  const auto shown = [&](const Column& c) {
    return wide || (!c.wide && !(request.curtail && std::string(c.name) == "normal_accepted"));
  };
  // The curtailed ASN is not in the column table because its value lies beside the points, not in
  // them; this marks the place where it is slipped in.
  const auto curtailed_after = [&](const Column& c) {
    return request.curtail && std::string(c.name) == "asn";
  };
  // Made once and shared by the tables of all samplings, so they have the same columns.
  std::vector<TableColumn> columns;
  for (const Column& c : kColumns) {
    if (shown(c)) columns.push_back({c.name, false});
    if (curtailed_after(c)) columns.push_back({"curtailed_asn", false});
  }
  for (const SchemeTable& s : schemes) {
    out += "\n";
    if (!s.normal) continue;
    out += wrapped_text(std::string(sampling_name(s.sampling)) + " plans: " + plans_text(s) + ".", 2);
    if (!s.why_none.empty()) {
      out += wrapped_text("No scheme: " + s.why_none + ".", 2);
      // The plans' line is already out, so the reader sees which plans the reason speaks of.
      continue;
    }
    std::vector<TableRow> rows;
    for (std::size_t k = 0; k < s.points.size(); ++k) {
      TableRow row;
      for (const Column& c : kColumns) {
        if (shown(c)) row.cells.push_back(c.cell(s.points[k], "%"));
        if (curtailed_after(c)) row.cells.push_back(formatted("%.2f", s.curtailed_asn[k]));
      }
      rows.push_back(row);
    }
    out += "\n" + aligned_table(columns, rows);
  }
  return out;
}

// Takes no `wide` flag, since every column is written. Here the curtailed ASN comes after the
// table's columns, just before the note, not next to the ASN.
std::string scheme_tab_separated(const StandardRequest& request, const std::vector<SchemeTable>& schemes) {
  std::string out = "sampling";
  for (const Column& c : kColumns) out += std::string("\t") + c.name;
  if (request.curtail) out += "\tcurtailed_asn";
  out += "\tnote\n";
  for (const SchemeTable& s : schemes) {
    if (!s.why_none.empty()) {
      out += sampling_name(s.sampling);
      // The count comes from the array itself, so the row keeps as many fields as the header when
      // a column is added: sampling, 11 columns and the note make 13, or 14 with --curtail.
      for (std::size_t k = 0; k < sizeof kColumns / sizeof *kColumns; ++k) out += "\t-";
      if (request.curtail) out += "\t-";
      out += "\t" + s.why_none + "\n";
      continue;
    }
    for (std::size_t k = 0; k < s.points.size(); ++k) {
      const analysis::SchemePoint& p = s.points[k];
      out += sampling_name(s.sampling);
      // The empty unit leaves shares as bare numbers. Programs must still expect the words "never"
      // and "-" where a value is absent.
      for (const Column& c : kColumns) out += "\t" + c.cell(p, "");
      if (request.curtail) out += "\t" + formatted("%.2f", s.curtailed_asn[k]);
      // The tab is written even when the note is empty, so the number of fields stays the same on
      // each line.
      out += std::string("\t") + (request.reduced_allowed ? "" : "no reduced inspection") + "\n";
    }
  }
  return out;
}

}  // namespace lotvista::standard
