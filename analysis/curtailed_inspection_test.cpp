// Curtailed inspection against figures formed outside the walk: the textbook sums
// for one and two samples, an exact count over every sequence of units in whole
// numbers, a seeded simulation lot by lot, and the full inspection's own figures.
#include "analysis/curtailed_inspection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#include "analysis/average_sample_number.h"
#include "analysis/finite_lot.h"
#include "analysis/plan_analysis.h"
#include "analysis/rectifying_inspection.h"
#include "analysis/staged_analysis.h"
#include "tests/support/curtailed_reference.h"
#include "tests/support/plans.h"

namespace lotvista::analysis {
namespace {

using testing::binomial_at_most;
using testing::binomial_term;
using testing::curtailed_both_ways;
using testing::curtailed_on_rejection;
using testing::plan_of;

UnitProbabilities chances(double p_major, double p_minor) {
  UnitProbabilities u;
  u.p_major = p_major;
  u.p_minor = p_minor;
  u.q = 1 - p_major - p_minor;
  return u;
}

TEST(CurtailedInspection, OneSampleMeetsTheTextbookSumsOnAGrid) {
  for (int n : {1, 2, 7, 20, 80, 200}) {
    for (int c : {0, 1, 3, n - 1, n}) {
      if (c < 0 || c > n) continue;
      const StagedPlan stage = {{{n, c, c + 1}}, 1.0};
      for (long double p : {0.001L, 0.02L, 0.1L, 0.3L, 0.7L, 0.99L}) {
        const UnitProbabilities u = chances(0, static_cast<double>(p));
        const long double on_rejection = curtailed_on_rejection(n, c, p);
        const long double both = curtailed_both_ways(n, c, p);
        const std::string where = "n " + std::to_string(n) + " c " + std::to_string(c) + " p " +
                                  std::to_string(static_cast<double>(p));
        const CurtailedLots reject = curtailed_walk(stage, u, Curtailment::reject);
        const CurtailedLots full = curtailed_walk(stage, u, Curtailment::full);
        EXPECT_NEAR(reject.asn, static_cast<double>(on_rejection), 1e-12 * n) << where;
        EXPECT_NEAR(full.asn, static_cast<double>(both), 1e-12 * n) << where;
        EXPECT_EQ(curtailed_walk(stage, u, Curtailment::stage).asn, n) << where;
        EXPECT_NEAR(reject.acceptance, static_cast<double>(binomial_at_most(c, n, p)), 1e-12) << where;
        EXPECT_NEAR(full.acceptance, static_cast<double>(binomial_at_most(c, n, p)), 1e-12) << where;
      }
    }
  }
}

TEST(CurtailedInspection, TwoSamplesMeetTheDoubleSamplingSums) {
  // No majors, share p: on rejection the double sampling sums of
  // curtailed_reference.h; taking stages whole, the second is taken for the
  // counts a1 < d1 < r1 from which it can accept (d1 <= c1) alone:
  //   ASN = n1 + n2 sum_d1 b(d1; n1).
  struct Case {
    int n1, a1, r1, n2, a2;
  };
  for (const Case& k : {Case{80, 1, 4, 80, 4}, Case{50, 0, 1000, 50, 2}, Case{20, 0, 3, 40, 3},
                        Case{30, 2, 6, 30, 3}, Case{10, -1, 3, 15, 2}}) {
    const int c1 = std::max(k.a1, std::min(k.r1 - 1, k.a2));
    const StagedPlan plan = {{{k.n1, k.a1, k.r1}, {k.n2, k.a2, k.a2 + 1}}, 1.0};
    for (long double p : {0.005L, 0.03L, 0.05L, 0.12L, 0.4L}) {
      const long double on_rejection =
          testing::double_curtailed_on_rejection(k.n1, k.a1, k.r1, k.n2, k.a2, p);
      long double whole = k.n1;
      for (int d1 = std::max(k.a1 + 1, 0); d1 < k.r1 && d1 <= std::min(c1, k.n1); ++d1)
        whole += k.n2 * binomial_term(d1, k.n1, p);
      const UnitProbabilities u = chances(0, static_cast<double>(p));
      const std::string where = std::to_string(k.n1) + " " + std::to_string(k.a1) + "/" +
                                std::to_string(k.r1) + " p " + std::to_string(static_cast<double>(p));
      EXPECT_NEAR(curtailed_walk(plan, u, Curtailment::reject).asn, static_cast<double>(on_rejection),
                  1e-12 * 160)
          << where;
      EXPECT_NEAR(curtailed_walk(plan, u, Curtailment::stage).asn, static_cast<double>(whole), 1e-12 * 160)
          << where;
    }
  }
}

// Exact figures in whole numbers: every unit is major, minor or conforming with
// chances major / D, minor / D, conforming / D. Every sequence of units that the
// full inspection takes is followed to its decision; under each rule a sequence
// stops at the first point where every continuation that can happen leads to the
// same decision (reject: to rejection; stage: to rejection, looked at only
// between stages). Sums are whole multiples of D^-units.
__extension__ typedef unsigned __int128 Whole;

// In an isolated lot of `lot` units, `defectives` of them nonconforming, a unit
// drawn after T units, x of them nonconforming, is nonconforming with chance
// (D - x) / (N - T), and such a unit is then a found major, a found minor or
// missed with chances major, minor, conforming over their sum: the sums are whole
// multiples of prod (N - T) S over the units. The rules see what is found only.
struct ExactPlan {
  std::vector<PlanStage> stages;
  std::uint64_t major, minor, conforming;  // over their sum S
  long long lot = 0;                       // 0: the process
  long long defectives = 0;
};

class ExactCount {
 public:
  explicit ExactCount(const ExactPlan& plan) : plan_(plan) {
    for (const PlanStage& s : plan.stages) {
      ends_.push_back(units_ + s.size);
      units_ += s.size;
    }
    plan_.stages.back().reject = plan_.stages.back().accept + 1;
    const std::uint64_t sum = plan.major + plan.minor + plan.conforming;
    // power_[k]: the denominators of the units from k on.
    power_.assign(static_cast<std::size_t>(units_) + 1, 1);
    for (int k = units_; k-- > 0;)
      power_[k] = power_[k + 1] * sum * static_cast<Whole>(plan.lot > 0 ? plan.lot - k : 1);
    walk(0, 0, 0, false, 1, {-1, -1, -1});
  }
  // Units inspected and acceptance, by rule (stage, reject, full), as fractions.
  long double asn(Curtailment rule) const {
    return static_cast<long double>(units_sum_[static_cast<int>(rule)]) /
           static_cast<long double>(power_.front());
  }
  long double acceptance() const {
    return static_cast<long double>(accepted_) / static_cast<long double>(power_.front());
  }
  long double accepted_units(Curtailment rule) const {
    return static_cast<long double>(accepted_units_[static_cast<int>(rule)]) /
           static_cast<long double>(power_.front());
  }

 private:
  enum : int { ACCEPT = 1, REJECT = 2 };
  // The decision of the full inspection at the end of stage `stage`, or 0 to go on.
  int decided(int stage, int d, bool major) const {
    const PlanStage& s = plan_.stages[stage];
    if (major) return REJECT;
    if (d <= s.accept) return ACCEPT;
    if (d >= s.reject) return REJECT;
    return 0;
  }
  int stage_ending_at(int depth) const {
    for (std::size_t i = 0; i < ends_.size(); ++i)
      if (ends_[i] == depth) return static_cast<int>(i);
    return -1;
  }
  // Every decision some continuation of the units so far can reach.
  int reachable(int depth, int d, bool major) const {
    const int stage = stage_ending_at(depth);
    if (stage >= 0 && depth > 0) {
      const int decision = decided(stage, d, major);
      if (decision != 0) return decision;
    }
    int mask = 0;
    if (plan_.conforming > 0 || plan_.lot > 0) mask |= reachable(depth + 1, d, major);
    if (plan_.minor > 0) mask |= reachable(depth + 1, d + 1, major);
    if (plan_.major > 0) mask |= reachable(depth + 1, d, true);
    return mask;
  }
  // stop[r]: where rule r stopped this sequence, -1 while it has not.
  void walk(int depth, long long x, int d, bool major, Whole weight, std::array<int, 3> stop) {
    const int mask = reachable(depth, d, major);
    const bool stage_start = depth == 0 || stage_ending_at(depth) >= 0;
    if (stop[0] < 0 && depth > 0 && stage_start && mask == REJECT) stop[0] = depth;
    if (stop[1] < 0 && mask == REJECT) stop[1] = depth;
    if (stop[2] < 0 && (mask == REJECT || mask == ACCEPT)) stop[2] = depth;
    const int stage = stage_ending_at(depth);
    const int decision = stage >= 0 && depth > 0 ? decided(stage, d, major) : 0;
    if (decision != 0) {
      const Whole scaled = weight * power_[static_cast<std::size_t>(depth)];
      for (int r = 0; r < 3; ++r) {
        const int inspected = stop[r] < 0 ? depth : stop[r];
        units_sum_[r] += scaled * static_cast<Whole>(inspected);
        if (decision == ACCEPT) accepted_units_[r] += scaled * static_cast<Whole>(inspected);
      }
      if (decision == ACCEPT) accepted_ += scaled;
      return;
    }
    if (plan_.lot == 0) {
      if (plan_.conforming > 0) walk(depth + 1, x, d, major, weight * plan_.conforming, stop);
      if (plan_.minor > 0) walk(depth + 1, x, d + 1, major, weight * plan_.minor, stop);
      if (plan_.major > 0) walk(depth + 1, x, d, true, weight * plan_.major, stop);
      return;
    }
    const long long bad = plan_.defectives - x, good = plan_.lot - depth - bad;
    const Whole sum = plan_.major + plan_.minor + plan_.conforming;
    if (good > 0) walk(depth + 1, x, d, major, weight * static_cast<Whole>(good) * sum, stop);
    if (bad == 0) return;
    const Whole nonconforming = weight * static_cast<Whole>(bad);
    if (plan_.conforming > 0) walk(depth + 1, x + 1, d, major, nonconforming * plan_.conforming, stop);
    if (plan_.minor > 0) walk(depth + 1, x + 1, d + 1, major, nonconforming * plan_.minor, stop);
    if (plan_.major > 0) walk(depth + 1, x + 1, d, true, nonconforming * plan_.major, stop);
  }

  ExactPlan plan_;
  std::vector<int> ends_;
  int units_ = 0;
  std::vector<Whole> power_;
  Whole units_sum_[3] = {0, 0, 0};
  Whole accepted_units_[3] = {0, 0, 0};
  Whole accepted_ = 0;
};

TEST(CurtailedInspection, EqualsAnExactCountOfEverySequenceOfUnits) {
  // At 80 % efficiency, 25 % nonconforming of which a quarter major: a unit is a
  // found major with chance 0.8 * 0.25 * 0.25 = 1/20, a found minor with
  // 0.8 * 0.25 * 0.75 = 3/20. At 50 % efficiency, 30 % nonconforming, no majors:
  // minor 3/20.
  struct Case {
    StagedPlan plan;
    double percentage, major_fraction;
    std::uint64_t major, minor, conforming;
  };
  const Case cases[] = {
      {staged_plan(plan_of({4, 0, 3}, {5, 3}, 0.8)), 25, 0.25, 1, 3, 16},
      {staged_plan(plan_of({4, 0, 3}, {5, 3}, 0.5)), 30, 0, 0, 3, 17},
      // r1 - 1 above a2: from 2 minors on stage 2 cannot accept.
      {staged_plan(plan_of({5, 0, 5}, {4, 1}, 0.8)), 25, 0.25, 1, 3, 16},
      {staged_plan(plan_of({5, 0, 5}, {4, 1}, 0.5)), 30, 0, 0, 3, 17},
      {staged_plan(plan_of({3, 0, 3}, {3, 1, 4}, {3, 4}, 0.8)), 25, 0.25, 1, 3, 16},
      {staged_plan(plan_of({3, 0, 3}, {3, 1, 4}, {3, 4}, 0.5)), 30, 0, 0, 3, 17},
      {staged_plan(plan_of({3, -1, 3}, {3, 0, 3}, {3, 2}, 0.8)), 25, 0.25, 1, 3, 16},
      // Later stages so lenient that every lot is accepted in the end: certain
      // before the first unit when no unit can be major.
      {staged_plan(plan_of({3, 0, 4}, {2, 5, 6}, {2, 6}, 0.5)), 30, 0, 0, 3, 17},
      {staged_plan(plan_of({3, 0, 4}, {2, 5, 6}, {2, 6}, 0.8)), 25, 0.25, 1, 3, 16},
      // Seven stages of ten units, the first two accepting nothing.
      {{{{2, -1, 2}, {1, -1, 2}, {1, 0, 3}, {2, 1, 3}, {1, 1, 3}, {1, 2, 4}, {2, 3, 4}}, 0.8},
       25,
       0.25,
       1,
       3,
       16},
      {{{{2, -1, 2}, {1, -1, 2}, {1, 0, 3}, {2, 1, 3}, {1, 1, 3}, {1, 2, 4}, {2, 3, 4}}, 0.5},
       30,
       0,
       0,
       3,
       17},
  };
  for (const Case& c : cases) {
    const ExactCount exact({c.plan.stages, c.major, c.minor, c.conforming});
    StagedAnalysis analysis(c.plan);
    const std::string where = std::to_string(c.plan.stage_count()) + " stages, n1 " +
                              std::to_string(c.plan.stages[0].size) + ", major " +
                              std::to_string(c.major_fraction);
    EXPECT_NEAR(analysis.acceptance(c.percentage, c.major_fraction), static_cast<double>(exact.acceptance()),
                1e-12)
        << where;
    for (Curtailment rule : {Curtailment::stage, Curtailment::reject, Curtailment::full}) {
      const auto lots = CurtailedInspection(c.plan, rule).at(c.percentage, c.major_fraction);
      ASSERT_TRUE(lots.has_value()) << where;
      EXPECT_NEAR(lots->asn, static_cast<double>(exact.asn(rule)), 1e-12)
          << where << " " << curtailment_name(rule);
      EXPECT_NEAR(lots->acceptance, static_cast<double>(exact.acceptance()), 1e-12) << where;
      EXPECT_NEAR(lots->accepted_units, static_cast<double>(exact.accepted_units(rule)), 1e-12)
          << where << " " << curtailment_name(rule);
    }
  }
}

TEST(CurtailedInspection, AnIsolatedLotEqualsAnExactCountOfEveryDraw) {
  // Lots of 12 units, 0 to 5 nonconforming; at 50 % efficiency with a quarter
  // major a nonconforming unit is a found major with chance 1/8, a found minor
  // 3/8, missed 1/2; with no majors a found minor 1/2.
  struct Case {
    StagedPlan plan;
    double major_fraction;
    std::uint64_t major, minor, missed;
  };
  const Case cases[] = {
      {staged_plan(plan_of({4, 0, 3}, {4, 2}, 0.5)), 0.25, 1, 3, 4},
      {staged_plan(plan_of({4, 0, 3}, {4, 2}, 0.5)), 0, 0, 1, 1},
      {staged_plan(plan_of({5, 0, 5}, {3, 1}, 0.5)), 0, 0, 1, 1},
      {staged_plan(plan_of({3, 0, 3}, {2, 1, 3}, {3, 2}, 0.5)), 0.25, 1, 3, 4},
      {staged_plan(plan_of({3, 0, 3}, {2, 1, 3}, {3, 2}, 0.5)), 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    for (long long defectives = 0; defectives <= 5; ++defectives) {
      const ExactCount exact({c.plan.stages, c.major, c.minor, c.missed, 12, defectives});
      const std::string where = std::to_string(c.plan.stage_count()) + " stages, D " +
                                std::to_string(defectives) + ", major " + std::to_string(c.major_fraction);
      const FiniteLot full(*sampling_plan(c.plan), 12);
      EXPECT_NEAR(full.at_count(defectives, c.major_fraction).acceptance,
                  static_cast<double>(exact.acceptance()), 1e-12)
          << where;
      for (Curtailment rule : {Curtailment::stage, Curtailment::reject, Curtailment::full}) {
        const CurtailedLots lots = curtailed_lot_walk(c.plan, 12, defectives, c.major_fraction, rule);
        EXPECT_NEAR(lots.asn, static_cast<double>(exact.asn(rule)), 1e-12)
            << where << " " << curtailment_name(rule);
        EXPECT_NEAR(lots.acceptance, static_cast<double>(exact.acceptance()), 1e-12) << where;
        EXPECT_NEAR(lots.accepted_units, static_cast<double>(exact.accepted_units(rule)), 1e-12)
            << where << " " << curtailment_name(rule);
        EXPECT_LE(lots.asn, full.at_count(defectives, c.major_fraction).asn + 1e-12) << where;
      }
    }
  }
  // Between whole counts the straight line: 2.5 % of 80 units is 2 and a half.
  const StagedPlan plan = staged_plan(plan_of({20, 0, 3}, {20, 2}));
  const CurtailedLots two = curtailed_lot_walk(plan, 80, 2, 0, Curtailment::reject);
  const CurtailedLots three = curtailed_lot_walk(plan, 80, 3, 0, Curtailment::reject);
  EXPECT_NEAR(curtailed_lot_at_percentage(plan, 80, 3.125, 0, Curtailment::reject).asn,
              (two.asn + three.asn) / 2, 1e-12);
}

// 53 random bits as a fraction, the same on every system.
double uniform(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1p-53; }

TEST(CurtailedInspection, ASeededSimulationUnitByUnitAgrees) {
  // Three stages of 20, majors 1 %, minors 6 %; each lot inspected until the
  // rule stops it: a found major, a count from which no stage can accept (the
  // lot finding nothing more would be rejected), or the stages' own decision.
  const StagedPlan plan = {{{20, 0, 3}, {20, 2, 5}, {20, 4, 5}}, 1.0};
  const std::vector<PlanStage>& stages = plan.stages;
  const UnitProbabilities u = chances(0.01, 0.06);
  const auto acceptance_possible = [&](std::size_t stage, int d) {
    for (std::size_t i = stage; i < stages.size(); ++i) {
      if (d <= stages[i].accept) return true;
      if (d >= stages[i].reject) return false;
    }
    return false;
  };
  std::mt19937_64 random(40);
  const int lots = 200000;
  double sum = 0, squares = 0, accepted = 0;
  for (int lot = 0; lot < lots; ++lot) {
    int units = 0, d = 0;
    bool done = false;
    for (std::size_t i = 0; i < stages.size() && !done; ++i) {
      for (int t = 0; t < stages[i].size && !done; ++t) {
        ++units;
        const double x = uniform(random);
        if (x < u.p_major)
          done = true;
        else if (x < u.p_major + u.p_minor)
          done = !acceptance_possible(i, ++d);
      }
      if (done) break;
      if (d <= stages[i].accept) {
        accepted += 1;
        done = true;
      }
      if (d >= stages[i].reject) done = true;
    }
    sum += units;
    squares += static_cast<double>(units) * units;
  }
  const double mean = sum / lots;
  const double error = std::sqrt((squares / lots - mean * mean) / lots);
  const CurtailedLots walk = curtailed_walk(plan, u, Curtailment::reject);
  EXPECT_NEAR(walk.asn, mean, 4 * error) << "simulated " << mean << " +- " << error;
  const double share = accepted / lots;
  EXPECT_NEAR(walk.acceptance, share, 4 * std::sqrt(share * (1 - share) / lots));
  // The simulation stops well short of the full inspection's units.
  EXPECT_LT(mean, curtailed_walk(plan, u, Curtailment::stage).asn - 10 * error);
}

TEST(CurtailedInspection, NeverAboveTheFullInspectionAndAcceptanceUnchanged) {
  std::mt19937_64 random(2027);
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
  for (int k = 0; k < 300; ++k) {
    SamplingPlan plan;
    plan.stages = static_cast<Count>(1 + below(3));
    plan.efficiency = below(2) == 0 ? 1.0 : 0.55;
    plan.n1 = static_cast<Count>(1 + below(40));
    plan.a1 = static_cast<Count>(below(4) - 1);
    plan.r1 = static_cast<Count>(plan.a1 + 2 + below(plan.n1 + 1));
    if (plan.stages >= 2) {
      plan.n2 = static_cast<Count>(1 + below(40));
      plan.a2 = static_cast<Count>(std::max(0, plan.a1 + below(6)));
      plan.r2 = static_cast<Count>(plan.a2 + 2 + below(8));
    }
    if (plan.stages == 3) {
      plan.n3 = static_cast<Count>(1 + below(40));
      plan.a3 = static_cast<Count>(plan.a2 + below(6));
    }
    const double percentage = std::vector<double>{0, 0.5, 3, 9, 25, 60}[below(6)];
    const double major = std::vector<double>{0, 0.1, 1}[below(3)];
    PlanAnalysis analysis(plan);
    const double full_asn = *analysis.average_sample_number(percentage, major);
    const int lot = largest_sample(plan) + 1 + below(500);
    RectifyingInspection stream(plan, lot);
    const double full_ati = stream.ati(percentage, major);
    const double acceptance = analysis.acceptance(percentage, major);
    double previous = full_asn;
    for (Curtailment rule : {Curtailment::stage, Curtailment::reject, Curtailment::full}) {
      const CurtailedLots lots = *CurtailedInspection(staged_plan(plan), rule).at(percentage, major);
      const std::string where = "plan " + std::to_string(k) + " " + curtailment_name(rule);
      EXPECT_LE(lots.asn, previous + 1e-12 * full_asn) << where;
      EXPECT_NEAR(lots.acceptance, acceptance, 1e-12) << where;
      if (percentage == 0) {
        // Nothing nonconforming: every lot passes, after the units the ASN takes.
        EXPECT_EQ(lots.ati(lot), lots.asn) << where;
      } else if (rule == Curtailment::full) {
        EXPECT_LE(lots.ati(lot), full_ati + 1e-12 * lot) << where;
      } else {
        // Only rejected lots stop early, and they are screened whole anyway.
        EXPECT_NEAR(lots.ati(lot), full_ati, 1e-12 * lot) << where;
      }
      previous = lots.asn;
    }
    // Where a unit can be major, acceptance is never certain early.
    if (major > 0 && percentage > 0) {
      EXPECT_EQ(CurtailedInspection(staged_plan(plan), Curtailment::full).asn(percentage, major),
                CurtailedInspection(staged_plan(plan), Curtailment::reject).asn(percentage, major));
    }
  }
}

TEST(CurtailedInspection, TheBatchExampleAndAPlanThatCannotAcceptLate) {
  // 80 1/4, 80 4/5 at 5 % with no majors: 107.39 units inspected in full, 79.99
  // curtailed unit by unit.
  const SamplingPlan batch = plan_of({80, 1, 4}, {80, 4, 5});
  PlanAnalysis analysis(batch);
  EXPECT_NEAR(*analysis.average_sample_number(5, 0), 107.39, 0.005);
  EXPECT_NEAR(*CurtailedInspection(staged_plan(batch), Curtailment::reject).asn(5, 0), 79.99, 0.005);
  // n1 = 50, a1 = 0, r1 = 1000, n2 = 50, a2 = 2 at 2 %: 81.79 in full, 77.87 when a
  // lot with 3 or more minors after the first sample is not taken further
  // (50 + 50 (b(1; 50) + b(2; 50)), as the two-stage plan with r1 = 3).
  const SamplingPlan late = plan_of({50, 0, 1000}, {50, 2});
  EXPECT_NEAR(*PlanAnalysis(late).average_sample_number(2, 0), 81.79, 0.005);
  EXPECT_NEAR(*CurtailedInspection(staged_plan(late), Curtailment::stage).asn(2, 0), 77.87012857809569, 1e-9);
  // No conforming unit: nothing, as the full ASN.
  EXPECT_FALSE(CurtailedInspection(staged_plan(late), Curtailment::full).asn(100, 0.5).has_value());
}

TEST(CurtailedInspection, RulesByName) {
  for (Curtailment rule : {Curtailment::stage, Curtailment::reject, Curtailment::full})
    EXPECT_EQ(curtailment_named(curtailment_name(rule)), rule);
  EXPECT_FALSE(curtailment_named("none").has_value());
  EXPECT_FALSE(curtailment_named("Reject").has_value());
}

}  // namespace
}  // namespace lotvista::analysis
