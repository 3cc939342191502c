// The switching scheme against figures from outside the chain: the closed
// formula for normal and tightened alone, the known figures of code letter J at
// AQL 1.0, and a lot-by-lot simulation of the rules, unit by unit.
#include "analysis/switching_scheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace lotvista::analysis {
namespace {

StagedPlan plan(int n, std::vector<int> accept, std::vector<int> reject, double efficiency = 1.0) {
  StagedPlan p;
  p.efficiency = efficiency;
  for (std::size_t k = 0; k < accept.size(); ++k) p.stages.push_back({n, accept[k], reject[k]});
  return p;
}

// The expected lots of a stay on normal (2 of 5 rejected ends it) and on
// tightened (5 accepted in a row end it), with no reduced inspection.
double stay_on_normal(double p) { return (2 - std::pow(p, 4)) / ((1 - p) * (1 - std::pow(p, 4))); }
double stay_on_tightened(double p) { return (1 - std::pow(p, 5)) / ((1 - p) * std::pow(p, 5)); }

TEST(SwitchingScheme, NormalAndTightenedAloneMeetTheClosedFormula) {
  for (double pn = 0.05; pn < 0.999; pn += 0.0475) {
    for (double pt = 0.05; pt < 0.999; pt += 0.0475) {
      const SwitchingFigures f = solve_switching({pn, pt, 0.9, 0.05}, false);
      const double a = stay_on_normal(pn), b = stay_on_tightened(pt);
      EXPECT_NEAR(f.normal, a / (a + b), 1e-12) << pn << " " << pt;
      EXPECT_NEAR(f.tightened, b / (a + b), 1e-12) << pn << " " << pt;
      EXPECT_EQ(f.reduced, 0.0);
      EXPECT_NEAR(f.normal * pn + f.tightened * pt, (a * pn + b * pt) / (a + b), 1e-12) << pn << " " << pt;
      ASSERT_TRUE(f.stay_on_normal.has_value());
      EXPECT_NEAR(*f.stay_on_normal, a, 1e-9 * a) << pn;
    }
  }
}

TEST(SwitchingScheme, TheLongestStayOnNormal) {
  // With reduced inspection a stay on normal also ends after 10 acceptances in
  // a row: at most about 12.7 lots, near P_N = 0.91.
  double longest = 0, where = 0;
  for (int k = 500; k < 1000; ++k) {
    const double pn = k / 1000.0;
    const SwitchingFigures f = solve_switching({pn, 0.5, 0.9, 0.05}, true);
    if (*f.stay_on_normal > longest) longest = *f.stay_on_normal, where = pn;
  }
  EXPECT_NEAR(longest, 12.7, 0.05);
  EXPECT_NEAR(where, 0.91, 0.01);
  // Every lot accepted: 10 lots, then reduced for good, and inspection never stops.
  const SwitchingFigures always = solve_switching({1.0, 1.0, 1.0, 0.0}, true);
  EXPECT_NEAR(*always.stay_on_normal, 10.0, 1e-12);
  EXPECT_NEAR(always.reduced, 1.0, 1e-12);
  EXPECT_FALSE(always.lots_until_stop.has_value());
  // Every lot rejected: two on normal, then five on tightened, and inspection stops.
  const SwitchingFigures never = solve_switching({0.0, 0.0, 0.0, 0.0}, true);
  EXPECT_NEAR(*never.lots_until_stop, 7.0, 1e-12);
  EXPECT_NEAR(*never.accepted_before_stop, 0.0, 1e-12);
  EXPECT_NEAR(never.tightened, 1.0, 1e-12);
}

TEST(SwitchingScheme, LotsUntilStoppingWhenRejectionsAreRare) {
  // Stopping needs 7 rejections close together (2 within 5 lots on normal, then
  // 5 on tightened before 5 acceptances in a row), and with reduced inspection,
  // where such a stream stays, one more to return to normal; rejections come
  // one in 1/e lots. So when every plan rejects with chance e the lots until
  // stopping grow as e^-7, or e^-8 with reduced: ten times rarer rejections,
  // 10^7 or 10^8 times more lots (to within about 20 e, the next order), and
  // nearly every lot before the stop is accepted.
  for (const bool reduced : {false, true}) {
    const double growth = reduced ? 1e8 : 1e7;
    double before = 0;
    for (const double e : {1e-4, 1e-5, 1e-6, 1e-7}) {
      const SwitchingFigures f = solve_switching({1 - e, 1 - e, 1 - e, 0.0}, reduced);
      ASSERT_TRUE(f.lots_until_stop.has_value()) << e;
      ASSERT_TRUE(f.accepted_before_stop.has_value()) << e;
      EXPECT_GT(*f.lots_until_stop, 0.0) << e;
      EXPECT_NEAR(*f.accepted_before_stop, 1.0, 2 * e) << e;
      if (before > 0) {
        EXPECT_NEAR(*f.lots_until_stop / before, growth, growth * 200 * e) << reduced << " " << e;
      }
      before = *f.lots_until_stop;
    }
  }
}

// Code letter J at AQL 1.0 (lots of 1,000): single plans 80 2/3, 80 1/2 and
// reduced 32 1/3.
SchemePlans j_single(double efficiency = 1.0) {
  return {plan(80, {2}, {3}, efficiency), plan(80, {1}, {2}, efficiency), plan(32, {2}, {3}, efficiency), 1};
}

TEST(SwitchingScheme, CodeLetterJAtAql1) {
  SwitchingScheme scheme(j_single(), 1000, true);
  const SchemePoint one = scheme.at(1.0, 0.0), two = scheme.at(2.0, 0.0);
  EXPECT_NEAR(one.normal_accepted, 0.953, 0.0005);
  EXPECT_NEAR(one.accepted, 0.977, 0.0005);
  EXPECT_NEAR(one.switching.reduced, 0.64, 0.005);
  EXPECT_NEAR(one.asn, 49.4, 0.05);
  EXPECT_NEAR(*one.switching.lots_until_stop, 3584, 0.5);
  EXPECT_NEAR(two.normal_accepted, 0.784, 0.0005);
  EXPECT_NEAR(two.accepted, 0.584, 0.0005);
  EXPECT_NEAR(two.switching.tightened, 0.79, 0.005);
  EXPECT_NEAR(*two.switching.lots_until_stop, 28.4, 0.05);
  // Rectifying inspection in lots of 1,000 at full efficiency: an accepted lot
  // leaves p (N - n) nonconforming units, a rejected one none; a lot costs n
  // units when accepted and N when rejected. Each plan's acceptance is the
  // binomial's, and a reduced lot in the gap is accepted.
  const auto at_most = [](int n, int c, double p) {
    double sum = 0;
    for (int d = 0; d <= c; ++d)
      sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(d + 1.0) - std::lgamma(n - d + 1.0)) *
             std::pow(p, d) * std::pow(1 - p, n - d);
    return sum;
  };
  for (const SchemePoint& point : {one, two}) {
    const double p = point.percentage / 100;
    const double pn = at_most(80, 2, p), pt = at_most(80, 1, p), pr = at_most(32, 2, p);
    const double n = point.switching.normal, t = point.switching.tightened, r = point.switching.reduced;
    EXPECT_NEAR(n + t + r, 1.0, 1e-12);
    EXPECT_NEAR(point.accepted, n * pn + t * pt + r * pr, 1e-12);
    EXPECT_NEAR(point.aoq, 100 * p * (n * pn * 920 + t * pt * 920 + r * pr * 968) / 1000, 1e-10);
    EXPECT_NEAR(
        point.ati,
        n * (80 * pn + 1000 * (1 - pn)) + t * (80 * pt + 1000 * (1 - pt)) + r * (32 * pr + 1000 * (1 - pr)),
        1e-9);
  }
}

// Code letter F at AQL 65 (lots of 150): normal n 20 Ac 21, tightened n 20
// Ac 18, reduced n 8 Ac 10 Re 13. Without majors neither normal nor reduced can
// reject a lot, so from a normal start inspection never stops, at any quality;
// with majors a found major rejects, and it stops after a finite number of lots.
TEST(SwitchingScheme, PlansThatAcceptEveryLotNeverStopInspection) {
  SwitchingScheme scheme({plan(20, {21}, {22}), plan(20, {18}, {19}), plan(8, {12}, {13}), 10}, 150, true);
  for (double percentage = 4.95; percentage < 100; percentage += 4.95) {
    const SchemePoint point = scheme.at(percentage, 0.0);
    EXPECT_NEAR(point.accepted, 1.0, 1e-12) << percentage;
    EXPECT_NEAR(point.switching.reduced, 1.0, 1e-12) << percentage;
    EXPECT_FALSE(point.switching.lots_until_stop)
        << percentage << ": " << point.switching.lots_until_stop.value_or(0);
    const SchemePoint majors = scheme.at(percentage, 0.1);
    ASSERT_TRUE(majors.switching.lots_until_stop) << percentage;
    EXPECT_GE(*majors.switching.lots_until_stop, 7.0) << percentage;
    EXPECT_LT(majors.accepted, 1.0) << percentage;
  }
}

// The rules as the man page writes them, lot by lot and unit by unit.
struct Simulated {
  double accepted = 0, asn = 0, normal = 0, tightened = 0, reduced = 0;
  double accepted_error = 0;  // standard error of the share accepted, by batch means
};

Simulated simulate(const SchemePlans& plans, bool reduced_allowed, double percentage, double major, long lots,
                   unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double e = plans.normal.efficiency, p = percentage / 100;
  const double found_major = e * p * major, found_minor = e * p * (1 - major);
  enum { normal, tightened, reduced } severity = normal;
  int run = 0;               // acceptances in a row at this severity
  std::vector<bool> window;  // rejections among the last five lots on normal
  Simulated s;
  const long batch = 1000;
  double batch_accepted = 0, sum_squares = 0;
  for (long lot = 0; lot < lots; ++lot) {
    const StagedPlan& plan = severity == normal      ? plans.normal
                             : severity == tightened ? plans.tightened
                                                     : plans.reduced;
    int minors = 0, inspected = 0;
    bool decided = false, accepted = false, in_gap = false;
    for (std::size_t k = 0; k < plan.stages.size() && !decided; ++k) {
      bool major_found = false;
      for (int u = 0; u < plan.stages[k].size; ++u) {
        const double x = uniform(random);
        if (x < found_major)
          major_found = true;
        else if (x < found_major + found_minor)
          ++minors;
      }
      inspected += plan.stages[k].size;
      const bool last = k + 1 == plan.stages.size();
      const int accept = last && severity == reduced ? plans.reduced_accept : plan.stages[k].accept;
      if (major_found || minors >= plan.stages[k].reject) {
        decided = true;
      } else if (minors <= accept) {
        decided = accepted = true;
      } else if (last) {
        decided = accepted = in_gap = true;  // reduced: between Ac and Re
      }
    }
    s.accepted += accepted, s.asn += inspected, batch_accepted += accepted;
    (severity == normal ? s.normal : severity == tightened ? s.tightened : s.reduced) += 1;
    if ((lot + 1) % batch == 0) {
      sum_squares += (batch_accepted / batch) * (batch_accepted / batch);
      batch_accepted = 0;
    }
    // The switching rules, from the outcome of this lot.
    if (severity == normal) {
      window.push_back(!accepted);  // the lots on normal since it began, the last five kept
      if (window.size() > 5) window.erase(window.begin());
      run = accepted ? run + 1 : 0;
      int rejected = 0;
      for (const bool r : window) rejected += r;
      if (rejected >= 2)
        severity = tightened, run = 0, window.clear();
      else if (run == 10 && reduced_allowed)
        severity = reduced, run = 0, window.clear();
    } else if (severity == tightened) {
      run = accepted ? run + 1 : 0;
      if (run == 5) severity = normal, run = 0;
    } else if (!accepted || in_gap) {
      severity = normal, run = 0;
    }
  }
  s.accepted /= lots, s.asn /= lots, s.normal /= lots, s.tightened /= lots, s.reduced /= lots;
  const double batches = static_cast<double>(lots / batch);
  s.accepted_error = std::sqrt((sum_squares / batches - s.accepted * s.accepted) / batches);
  return s;
}

TEST(SwitchingScheme, ASimulationOfTheRulesUnitByUnit) {
  struct Case {
    const char* what;
    SchemePlans plans;
    double percentage, major;
  };
  const double e = 0.9;
  const Case cases[] = {
      {"H at AQL 4.0, single",
       {plan(50, {5}, {6}, e), plan(50, {3}, {4}, e), plan(20, {4}, {5}, e), 2},
       5.0,
       0.1},
      {"K at AQL 1.5, double",
       {plan(80, {2, 6}, {5, 7}, e), plan(80, {1, 4}, {4, 5}, e), plan(32, {0, 5}, {4, 6}, e), 3},
       2.2,
       0.2},
      {"J at AQL 1.0, multiple",
       {plan(20, {-1, 0, 0, 1, 2, 3, 4}, {2, 3, 3, 4, 4, 5, 5}, e),
        plan(20, {-1, -1, 0, 0, 1, 1, 2}, {2, 2, 2, 3, 3, 3, 3}, e),
        plan(8, {-1, -1, 0, 0, 0, 1, 4}, {2, 3, 3, 4, 4, 5, 5}, e), 1},
       1.2,
       0.1},
  };
  unsigned seed = 20270102;
  for (const Case& c : cases) {
    SwitchingScheme scheme(c.plans, 5000, true);
    const SchemePoint exact = scheme.at(c.percentage, c.major);
    const Simulated s = simulate(c.plans, true, c.percentage, c.major, 1000000, seed++);
    // The lots are not independent: the batch means give the error of the mean.
    EXPECT_NEAR(s.accepted, exact.accepted, 4 * s.accepted_error) << c.what << " seed " << seed - 1;
    EXPECT_LT(s.accepted_error, 0.002) << c.what;
    EXPECT_NEAR(s.normal, exact.switching.normal, 0.01) << c.what;
    EXPECT_NEAR(s.tightened, exact.switching.tightened, 0.01) << c.what;
    EXPECT_NEAR(s.reduced, exact.switching.reduced, 0.01) << c.what;
    EXPECT_NEAR(s.asn, exact.asn, 0.01 * exact.asn) << c.what;
  }
}

}  // namespace
}  // namespace lotvista::analysis
