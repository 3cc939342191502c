// What the standard's switching scheme does to a stream of lots of N units at an
// incoming quality: the normal, tightened and reduced plans each evaluated as a
// plan of 1 to 7 stages (staged_analysis.h), the switching rules as the chain of
// switching_chain.h, and rectifying inspection as rectifying_inspection.h states
// it for each plan (accepted lots leave with the nonconforming units found in
// their samples replaced, rejected lots are screened). A reduced lot whose count
// ends between its accept and reject numbers is accepted and sends the next lot
// to normal.
//
// Each long-run figure is the plans' figure weighted by the share of lots at
// their severity: acceptance, ASN, AOQ and ATI per lot.
#pragma once

#include <memory>
#include <optional>

#include "analysis/staged_analysis.h"
#include "analysis/switching_chain.h"

namespace lotvista::analysis {

struct SchemePlans {
  StagedPlan normal, tightened;
  StagedPlan reduced;  // its last accept number Re - 1: a lot in the gap is accepted
  int reduced_accept;  // the standard's last accept number of the reduced plan
};

struct SchemePoint {
  double percentage = 0;
  double accepted = 0;         // the share of lots accepted, 0 to 1
  double normal_accepted = 0;  // the normal plan's acceptance on its own
  double asn = 0;              // units sampled per lot
  SwitchingFigures switching;  // the shares at each severity, the lots until stopping
  double aoq = 0;              // percent
  double ati = 0;              // units per lot
};

class SwitchingScheme {
 public:
  // lot: at least the largest number of units of every plan.
  SwitchingScheme(const SchemePlans& plans, int lot, bool reduced_allowed);

  // At an incoming total percentage, of which major_fraction is major.
  SchemePoint at(double percentage, double major_fraction);

 private:
  struct Severity {
    explicit Severity(const StagedPlan& plan);
    StagedAnalysis analysis;
    std::vector<int> inspected;  // units inspected by the end of each stage
  };
  struct Lot {
    double accepted, asn, aoq, ati;
  };
  Lot lot_at(Severity& severity, double percentage, double major_fraction);

  int lot_;
  bool reduced_allowed_;
  Severity normal_, tightened_, reduced_;
  StagedAnalysis reduced_within_;  // the reduced plan accepting within its accept number only
};

}  // namespace lotvista::analysis
