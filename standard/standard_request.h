// What a run of lotvista-standard is asked to do, from its command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/curtailed_inspection.h"
#include "platform/command_line.h"
#include "tables/standard_plans.h"

namespace lotvista::standard {

// The standard's ways of sampling, in the order the tables give them.
enum class Sampling { single, double_sampling, multiple };
const char* sampling_name(Sampling sampling);  // "single", "double", "multiple"

struct StandardRequest {
  enum class Action { look_up, help, version };
  Action action = Action::look_up;
  long long lot = 0;  // --lot: units in the lot, 2 or more
  std::string aql;    // --aql: the standard's column, as printed
  double aql_percent = 0;
  tables::Level level = tables::Level::ii;
  std::vector<tables::Severity> severities = {tables::Severity::normal, tables::Severity::tightened,
                                              tables::Severity::reduced};
  std::vector<Sampling> samplings = {Sampling::single, Sampling::double_sampling};  // --sampling
  double alpha = 5, beta = 10;                        // risks for the risk points, percent
  double major = 0;                                   // percent of the nonconforming units major
  double efficiency = 100;                            // testing efficiency, percent
  std::string base;                                   // -o: batch files BASE-ns.in ...; empty: none
  bool tab_separated = false;                         // --tsv
  bool wide = false;                                  // --wide: every column in the table for people
  bool finite = false;  // --finite: also the figures for one isolated lot of `lot` units
  bool scheme = false;  // --scheme: the switching scheme over a stream of lots
  bool reduced_allowed = true;      // --no-reduced: normal and tightened only
  std::vector<double> percentages;  // --percentages, ascending; empty: the normal plans' batch files'
  std::string chart;                // --chart: the SVG drawing's file; empty: none
  std::optional<int> width;         // --width: the drawing's width, in units of its text; none: 900
  std::optional<analysis::Curtailment> curtail;  // --curtail: the curtailed ASN at the AQL too
};

// The arguments after the program's name. Throws UsageError.
StandardRequest parse_standard_arguments(const std::vector<std::string>& arguments);

}  // namespace lotvista::standard
