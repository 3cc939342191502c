// What a run of lotvista-design is asked to do, from its command line.
#pragma once

#include <string>
#include <vector>

#include "analysis/curtailed_inspection.h"
#include "design/search/least_inspection.h"
#include "design/search/plan_search.h"
#include "platform/command_line.h"

namespace lotvista::design {

struct DesignRequest {
  enum class Action { design, help, version };
  Action action = Action::design;
  // The smallest ASN meeting both points, or the least total inspection under the
  // consumer's point (--least-inspection) or an AOQL (--aoql).
  enum class Goal { smallest_asn, least_inspection } goal = Goal::smallest_asn;
  DesignProblem problem;        // the smallest-ASN design; its lot, when given, for both
  InspectionProblem inspection;  // the least-inspection designs
  std::vector<int> stages = {1, 2, 3};  // ascending, each once
  std::string base;                      // -o: batch files BASE-1.in ...; empty: none
  bool tab_separated = false;            // --tsv
  bool wide = false;                     // --wide: every column in the table for people
  int jobs = 0;                          // --jobs: threads, one family each; 0: the machine's cores
  std::optional<analysis::Curtailment> curtail;  // --curtail: each plan's curtailed ASN beside its ASN
};

// The arguments after the program's name. Throws UsageError.
DesignRequest parse_design_arguments(const std::vector<std::string>& arguments);

}  // namespace lotvista::design
