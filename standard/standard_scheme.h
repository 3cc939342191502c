// The switching scheme of the standard's plans for a lot, for each sampling
// asked for: its long-run figures at each incoming percentage, from the
// analysis library (analysis/switching_scheme.h states the rules and the model),
// and its tables for people and for programs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/switching_scheme.h"
#include "standard/standard_plan_figures.h"

namespace lotvista::standard {

struct SchemeTable {
  Sampling sampling = Sampling::single;
  const PlanFigures* normal = nullptr;  // the plans of `plans` it follows
  const PlanFigures* tightened = nullptr;
  const PlanFigures* reduced = nullptr;
  int reduced_accept = 0;  // the reduced plan's last accept number as the standard prints it
  std::string why_none;  // empty, or why there is no scheme (a plan's samples do not fit the lot)
  std::vector<analysis::SchemePoint> points;
  // With --curtail: at each point the plans' curtailed ASNs weighted by the
  // shares of lots at their severities, as the scheme weights their ASNs.
  std::vector<double> curtailed_asn;
};

// The three severities' plans (figure_plans) of each sampling, in order.
std::vector<SchemeTable> scheme_tables(const StandardRequest& request, const std::vector<PlanFigures>& plans);

std::string scheme_for_people(const StandardRequest& request, const std::string& letter,
                              const std::vector<SchemeTable>& schemes, bool wide);
std::string scheme_tab_separated(const StandardRequest& request, const std::vector<SchemeTable>& schemes);

}  // namespace lotvista::standard
