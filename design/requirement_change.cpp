#include "design/requirement_change.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "design/design_report.h"

namespace lotvista::design {
namespace {

constexpr double GRID = 100;  // steps per percent

// A problem with one requirement set to a grid value.
using Variant = std::function<DesignProblem(long step)>;

std::optional<DesignedPlan> plan_at(int stages, const DesignProblem& problem, const DesignLimits& limits,
                                    const Progress& progress) {
  return search_family(stages, problem, limits, progress).plan;
}

// Over grid steps from `fails` (exclusive, no plan) towards `best` (inclusive),
// with plans only beyond some step: the nearest step that has one, if any.
std::optional<RequirementChange> nearest(int stages, const DesignLimits& limits, const char* requirement,
                                         long fails, long best, const Variant& at, double per_percent,
                                         const Progress& progress) {
  if (fails == best) return std::nullopt;
  std::optional<DesignedPlan> found = plan_at(stages, at(best), limits, progress);
  if (!found) return std::nullopt;
  long good = best;
  // Invariant: no plan at `fails`, a plan (found) at `good`.
  while (std::labs(good - fails) > 1) {
    const long middle = fails + (good - fails) / 2;
    if (const auto plan = plan_at(stages, at(middle), limits, progress)) {
      good = middle;
      found = plan;
    } else {
      fails = middle;
    }
  }
  return RequirementChange{requirement, static_cast<double>(good) / per_percent, *found};
}

}  // namespace

std::vector<RequirementChange> requirement_changes(int stages, const DesignProblem& problem,
                                                   const DesignLimits& limits, const Progress& progress) {
  std::vector<RequirementChange> changes;
  // The LTPD: from the one asked for up to 99.99 %.
  const long ltpd = static_cast<long>(std::floor(problem.ltpd * GRID));
  // The problem with one requirement set to a grid value.
  const auto with = [&](double DesignProblem::*field) {
    return [&problem, field](long s) {
      DesignProblem p = problem;
      p.*field = static_cast<double>(s) / GRID;
      return p;
    };
  };
  const Variant with_ltpd = with(&DesignProblem::ltpd);
  if (auto change =
          nearest(stages, limits, "LTPD", ltpd, static_cast<long>(100 * GRID) - 1, with_ltpd, GRID, progress)) {
    changes.push_back(*change);
    return changes;
  }
  // The AQL: from the one asked for down to 0.01 %.
  const long aql = static_cast<long>(std::ceil(problem.aql * GRID));
  const Variant with_aql = with(&DesignProblem::aql);
  if (aql > 1)
    if (auto change = nearest(stages, limits, "AQL", aql, 1, with_aql, GRID, progress)) changes.push_back(*change);
  // The producer's risk: from the one asked for up to 99.99 %. For a stream of
  // lots one search finds the least step with a plan, in place of a bisection.
  const long alpha = static_cast<long>(std::floor(problem.alpha * GRID));
  const long loosest = static_cast<long>(100 * GRID) - 1;
  const Variant with_alpha = with(&DesignProblem::alpha);
  if (problem.finite) {
    if (auto change = nearest(stages, limits, "alpha", alpha, loosest, with_alpha, GRID, progress))
      changes.push_back(*change);
  } else if (alpha < loosest) {
    if (const auto step = least_alpha_step(stages, problem, alpha + 1, loosest, GRID, limits, progress))
      if (const auto plan = plan_at(stages, with_alpha(*step), limits, progress))
        changes.push_back({"alpha", static_cast<double>(*step) / GRID, *plan});
  }
  return changes;
}

namespace {

using InspectedAt = std::function<std::optional<InspectedPlan>(long)>;

// From `fails` (no plan) to `good` (its plan `found`), with plans only from
// some step on: halving to the nearest step with a plan, and that plan.
std::pair<long, InspectedPlan> halved(long fails, long good, InspectedPlan found, const InspectedAt& plan_at) {
  while (good - fails > 1) {
    const long middle = fails + (good - fails) / 2;
    if (auto plan = plan_at(middle)) {
      good = middle;
      found = std::move(*plan);
    } else {
      fails = middle;
    }
  }
  return {good, std::move(found)};
}

// Over steps from `fails` (no plan) to `best`, with plans only from some step on:
// the nearest step with a plan and that plan, if `best` has one.
std::optional<std::pair<long, InspectedPlan>> nearest_step(long fails, long best, const InspectedAt& plan_at) {
  if (fails >= best) return std::nullopt;
  std::optional<InspectedPlan> found = plan_at(best);
  if (!found) return std::nullopt;
  return halved(fails, best, std::move(*found), plan_at);
}

// The same where a plan takes longer to search the further a step is from
// `fails` (a larger lot has more plans to weigh): galloping up from `fails` to
// the first step with a plan, then halving back. The same step and plan as
// nearest_step, found by searches near `fails`.
std::optional<std::pair<long, InspectedPlan>> nearest_step_up(long fails, long best, const InspectedAt& plan_at) {
  long good = fails;
  for (long step = 1;; step *= 2) {
    if (good >= best) return std::nullopt;
    fails = good;
    good = std::min(best, fails + step);
    if (auto found = plan_at(good)) return halved(fails, good, std::move(*found), plan_at);
  }
}

}  // namespace

std::string inspection_change(int stages, const InspectionProblem& problem, const Progress& progress) {
  std::string text;
  const auto plan_for = [&](const InspectionProblem& p) { return least_inspection(stages, p, {}, progress).plan; };
  // The limit: the LTPD (or the AOQL) from the one asked for up to 99.99 %.
  const bool consumer = problem.ltpd.has_value();
  const double asked = consumer ? *problem.ltpd : *problem.aoql;
  const auto with_limit = [&](long step) {
    InspectionProblem p = problem;
    (consumer ? p.ltpd : p.aoql) = static_cast<double>(step) / GRID;
    return plan_for(p);
  };
  if (const auto change = nearest_step(static_cast<long>(std::floor(asked * GRID)),
                                       static_cast<long>(100 * GRID) - 1, with_limit))
    text = std::string(consumer ? "an LTPD" : "an AOQL") + " of " + shortest_text(change->first / GRID) +
           "% gives " + plan_text(change->second.scored.plan);
  // The lot, with the LTPD: up to the most units a plan of the dialog takes.
  if (consumer) {
    const long most = static_cast<long>(stages) * MAX_SAMPLE_SIZE;
    const auto with_lot = [&](long lot) {
      InspectionProblem p = problem;
      p.lot = static_cast<int>(lot);
      return plan_for(p);
    };
    if (const auto change = nearest_step_up(problem.lot, most, with_lot))
      text += (text.empty() ? "" : ", or ") + std::string("a lot of ") + std::to_string(change->first) +
              " units gives " + plan_text(change->second.scored.plan);
  }
  return text.empty() ? text : text + " (the rest as asked)";
}

std::string change_text(const std::vector<RequirementChange>& changes) {
  std::string text;
  for (const RequirementChange& c : changes) {
    if (!text.empty()) text += ", or ";
    text += "an " + c.requirement + " of " + shortest_text(c.value) + "% gives " + plan_text(c.plan.plan);
  }
  return text.empty() ? text : text + " (the rest as asked)";
}

}  // namespace lotvista::design
