// The qualities at which a plan's OC curve crosses the yields that a course asks
// about: the producer's quality (the yield falls to 100 - alpha), the indifference
// quality (50) and the consumer's quality (beta); and whether a plan meets a
// producer's point (AQL, 100 - alpha) and a consumer's point (LTPD, beta).
//
// The yield never rises with the incoming percentage (a lot accepted with some
// counts of minor units is accepted with fewer, and more nonconformance gives
// stochastically more of them), so a crossing is found by bisection on the engine.
#pragma once

#include <functional>
#include <optional>

#include "analysis/plan_analysis.h"

namespace lotvista::analysis {

// Percentages are searched from 0 to this; a level not reached by then has no quality.
constexpr double HIGHEST_QUALITY = 99.0;

// The quality q, a multiple of 0.01, at which the yield falls to the level (in
// percent): yield(q - 0.005) > level >= yield(q + 0.005). Nothing when the yield
// stays above the level up to HIGHEST_QUALITY; 0 when it is at or below the level
// already at 0.
std::optional<double> quality_at_yield(PlanAnalysis& plan, double major_fraction, double level);
// The same for any yield curve (percent at a percentage) that never rises.
std::optional<double> quality_at_yield(const std::function<double(double)>& yield, double level);

struct RiskPoints {
  std::optional<double> producer;      // yield 100 - alpha
  std::optional<double> indifference;  // yield 50
  std::optional<double> consumer;      // yield beta
};

// alpha and beta in percent, strictly between 0 and 100.
RiskPoints risk_points(PlanAnalysis& plan, double major_fraction, double alpha, double beta);
RiskPoints risk_points(const std::function<double(double)>& yield, double alpha, double beta);

// What was asked of the plan: the producer's point, the consumer's point, or both.
struct Requirements {
  std::optional<double> aql;   // lots at the AQL pass with a yield of at least 100 - alpha
  std::optional<double> ltpd;  // lots at the LTPD pass with a yield of at most beta
  double alpha = 5.0;
  double beta = 10.0;
};

// The producer's point holds at a yield of at least 100 - alpha, the consumer's at
// a yield of at most beta (acceptance as a fraction, alpha and beta in percent).
inline bool meets_producer(double acceptance, double alpha) { return acceptance * 100 >= 100.0 - alpha; }
inline bool meets_consumer(double acceptance, double beta) { return acceptance * 100 <= beta; }

struct Assessment {
  // The lot acceptance probability at the AQL and at the LTPD, in percent.
  std::optional<double> accepted_at_aql;
  std::optional<double> accepted_at_ltpd;
  bool meets = true;  // every point asked for is met
};

Assessment assess(PlanAnalysis& plan, double major_fraction, const Requirements& requirements);
// The same for any acceptance curve (from 0 to 1 at a percentage), as of an isolated lot.
Assessment assess(const std::function<double(double)>& acceptance, const Requirements& requirements);

}  // namespace lotvista::analysis
