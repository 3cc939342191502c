// Curtailed inspection: the units a lot costs when the inspector stops as soon as
// the decision can no longer change. The decision, and so every acceptance figure,
// is the full inspection's; only the units inspected fall. Three rules:
//
//   stage   a further stage is not taken when acceptance has become impossible;
//           every stage taken is inspected in full.
//   reject  unit by unit: stop at the first major found, as soon as the minors
//           found reach the stage's reject number, or as soon as acceptance has
//           become impossible at this and every later stage (a plan may have a
//           reject number minus one above every later accept number).
//   full    reject, and stop as soon as acceptance is certain: the minors found
//           plus the units left in the stage are within its accept number (or
//           within g_i below, where later stages accept whatever they find).
//           This needs a lot in which no unit can be major (a major share of 0):
//           where majors can occur an uninspected unit may still reject the lot,
//           so acceptance is never certain early and full is reject.
//
// Acceptance is impossible from a count of d minors in stage i exactly when the
// lot that finds no further nonconforming unit is rejected: found minors only
// grow, so any other continuation meets the same reject number no later and no
// accept number sooner. So with cumulative accept numbers a_i and reject numbers
// r_i (the last stage's r = a + 1), acceptance stays possible up to
//   c_k = a_k (the last stage),  c_i = max(a_i, min(r_i - 1, c_{i+1})),
// and the rules stop at d > c_i. Acceptance is certain when the lot that finds
// every later unit minor is accepted (it has at least any other lot's count at
// every stage, so every other lot is accepted no later): with u units left in
// stage i, when d + u <= g_i,
//   g_k = a_k,  g_i = max(a_i, min(r_i - 1, g_{i+1} - n_{i+1})).
//
// The walk goes unit by unit, through every stage, over the chance of each count
// d of minors found with no major found yet, w_t(d). With the unit's chances
// q (conforming or missed), m (minor found) and M (major found):
//   w_{t+1}(d) = q w_t(d) + m w_t(d - 1),
// the lots that found a major (M of the mass) rejected, those past c_i rejected,
// and under full those with d + units left <= a_i accepted. Every lot still open
// before a unit inspects it, so the ASN is the sum over units of the open mass,
// and the units of the accepted lots, weighted by their chance, give the ATI of a
// stream of lots: accepted lots cost what was inspected, rejected ones are
// screened whole (N). With stage the walk takes each stage whole, and a lot past
// c_i at its end is not taken further.
//
// Cost: one pass over every unit of every stage, each over the counts of minors
// that can still be open (at most c_i + 1 of them): O(sum_i n_i (c_i + 1)) per
// quality. The batch example's plan takes under a thousand steps; a three-stage
// plan of 5,000 units a stage with accept numbers near 1,000 up to fifteen
// million. A count whose chance falls below 1e-30 at either end of those kept is
// dropped: the lots that go on from a count never weigh more than it (each step
// only shares its chance out), and at most one count is made per unit, so at most (U + 1) 1e-30 of chance is
// lost over U units, and the ASN and ATI move by less than (U + 1) U 1e-30 units (below 2e-21 at the dialog's
// largest plan) while the walk keeps to the counts that matter, some ten standard deviations around the mean.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/staged_plan.h"
#include "records.h"

namespace lotvista::analysis {

enum class Curtailment { stage, reject, full };

// "stage", "reject", "full"; nothing for any other name.
std::optional<Curtailment> curtailment_named(const std::string& name);
const char* curtailment_name(Curtailment rule);
// What the rule does, for the programs' tables: "a further stage is not taken
// once acceptance is impossible", ...
const char* curtailment_summary(Curtailment rule);
// "stage, reject, full", for the programs' help and refusals.
std::string curtailment_names();

struct CurtailedLots {
  double asn = 0;             // units inspected per lot
  double acceptance = 0;      // P(accepted), the full inspection's
  double accepted_units = 0;  // the sum over accepted lots of chance times units inspected
  // Units per lot of a stream of lots of `lot` units: accepted lots cost what was
  // inspected, rejected lots are screened whole.
  double ati(long long lot) const { return accepted_units + (1 - acceptance) * static_cast<double>(lot); }
};

// The walk for units with these chances (p_major, p_minor and q of the engine).
CurtailedLots curtailed_walk(const StagedPlan& plan, const UnitProbabilities& units, Curtailment rule);

// One isolated lot of `lot` units with `defectives` nonconforming (the model of
// finite_lot.h: each drawn without replacement, major with chance
// major_fraction, found with chance `efficiency`): the same rules, and the same
// walk with the count of nonconforming units drawn in the state, (x, d). A unit
// drawn after T units with x of them nonconforming is nonconforming with chance
// (D - x) / (N - T), and then a found major (e m), a found minor (e (1 - m)) or
// missed. The rules read only what the inspector sees, the minors and majors
// found. Cost: O(U X (c + 1)) for U units and X = min(D, U) + 1 counts drawn; no
// count is dropped. The ATI is that of the one lot: accepted, what was inspected;
// rejected, the whole lot.
CurtailedLots curtailed_lot_walk(const StagedPlan& plan, long long lot, long long defectives,
                                 double major_fraction, Curtailment rule);
// At a percentage of the lot's units: the straight line between the whole counts
// below and above, as finite_lot.h draws the lot.
CurtailedLots curtailed_lot_at_percentage(const StagedPlan& plan, long long lot, double percentage,
                                          double major_fraction, Curtailment rule);

// A plan under a rule, at the qualities the programs take, each unit as the
// engine takes it.
class CurtailedInspection {
 public:
  CurtailedInspection(const StagedPlan& plan, Curtailment rule);

  // At an incoming total percentage of which the fraction major_fraction is
  // major; nothing where no unit is conforming (as the full ASN).
  std::optional<CurtailedLots> at(double percentage, double major_fraction) const;
  std::optional<double> asn(double percentage, double major_fraction) const;
  // Units per lot of lots of `lot` units under rectifying inspection.
  std::optional<double> ati(double percentage, double major_fraction, long long lot) const;

  Curtailment rule() const { return rule_; }

 private:
  StagedPlan plan_;
  Curtailment rule_;
};

}  // namespace lotvista::analysis
