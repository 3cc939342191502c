// The records that the dialog, the engine and the reports share.
#pragma once

#include <array>
#include <cstdint>

namespace lotvista {

// Counts are 16-bit signed integers throughout, as in the sampling tables.
using Count = std::int16_t;

// Reduces a wider integer modulo 65536 and reads it as a two's-complement count.
constexpr Count wrap_count(long long value) {
  return static_cast<Count>(static_cast<std::uint16_t>(static_cast<unsigned long long>(value)));
}

// A whole number as the dialog reads a count: beyond 16 bits, the nearest
// 16-bit count (70000 is 32767, which the plan's rules then take as too large).
constexpr Count nearest_count(long long value) {
  return static_cast<Count>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

constexpr int MAX_STEPS = 99;  // new steps per run, numbered 0 to 98
constexpr int SHARE_COUNT = 5;

// The dialog's limits on a plan: the largest sample of a stage and the largest
// accept number. Every plan the dialog keeps lies within them.
constexpr int MAX_SAMPLE_SIZE = 5000;
constexpr int MAX_ACCEPT_NUMBER = 999;

// Fractions of the incoming total nonconformance that are major, in display order.
constexpr std::array<double, SHARE_COUNT> MAJOR_SHARES = {0.00, 0.10, 0.25, 0.50, 1.00};

// A one-, two- or three-stage trinomial plan. Accept and reject numbers of later
// stages are cumulative; the last stage rejects above its accept number, so there
// is no third-stage reject number. Fields of stages the plan lacks stay zero.
struct SamplingPlan {
  Count stages = 0;
  Count n1 = 0;
  Count a1 = 0;
  Count r1 = 0;
  Count n2 = 0;
  Count a2 = 0;
  Count r2 = 0;
  Count n3 = 0;
  Count a3 = 0;
  double efficiency = 0.0;  // a fraction from 0.10 to 1.00
};

// p_minor below this is raised to it before its logarithm is taken.
constexpr double P_MINOR_FLOOR = 1e-10;

// The chances of one sampled unit, set before every engine call. The engine reads
// only the two logarithms.
struct UnitProbabilities {
  double p_major = 0.0;
  double p_minor = 0.0;
  double q = 0.0;  // 1 - p_minor - p_major
  double ln_minor = 0.0;
  double ln_q = 0.0;
};

// Acceptance probabilities, share index first; column s belongs to new step s.
struct ResultTable {
  std::array<std::array<double, MAX_STEPS>, SHARE_COUNT> acceptance{};
};

}  // namespace lotvista
