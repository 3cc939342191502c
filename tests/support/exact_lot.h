// An exact reference for the isolated lot: whole numbers of any size, and a
// plan of one to three stages walked path by path over the counts of
// nonconforming units drawn and the labels of those drawn (found minor or
// missed; a found major rejects), every chance a ratio of whole numbers. The
// unit chances are given as whole weights of a nonconforming unit: found major,
// found minor, missed. Each figure is an exact sum divided once, in long double.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace lotvista::testing {

// A whole number >= 0 in base 2^32, least significant limb first.
class Whole {
 public:
  Whole(std::uint64_t value = 0) {  // NOLINT: a whole number is written as one
    while (value > 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }
  Whole& operator*=(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * m + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry > 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
    return *this;
  }
  // Exact division by a divisor of the number.
  Whole& divide_exactly(std::uint32_t d) {
    std::uint64_t rest = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t t = (rest << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(t / d);
      rest = t % d;
    }
    trim();
    return *this;
  }
  Whole& operator+=(const Whole& other) {
    if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t t = static_cast<std::uint64_t>(limbs_[i]) + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry > 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
  }
  friend Whole operator*(const Whole& a, const Whole& b) {
    Whole product;
    if (a.limbs_.empty() || b.limbs_.empty()) return product;
    product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
        const std::uint64_t t = static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + product.limbs_[i + j] + carry;
        product.limbs_[i + j] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.trim();
    return product;
  }
  // a / b, rounded once to long double's 64 bits.
  friend long double ratio(const Whole& a, const Whole& b) {
    if (a.limbs_.empty()) return 0.0L;
    return std::ldexp(a.top() / b.top(), a.shift() - b.shift());
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  // The top three limbs as a long double (the rest below its precision), and their place.
  long double top() const {
    long double value = 0.0L;
    const std::size_t n = limbs_.size();
    for (std::size_t i = 0; i < 3 && i < n; ++i) value = value * 4294967296.0L + limbs_[n - 1 - i];
    return value;
  }
  int shift() const { return 32 * static_cast<int>(limbs_.size() > 3 ? limbs_.size() - 3 : 0); }

  std::vector<std::uint32_t> limbs_;
};

inline Whole power(std::uint32_t base, long long exponent) {
  Whole w(1);
  for (long long k = 0; k < exponent; ++k) w *= base;
  return w;
}

inline Whole binomial(long long n, long long k) {
  static std::map<std::pair<long long, long long>, Whole> kept;
  if (k < 0 || k > n) return Whole(0);
  const auto found = kept.find({n, k});
  if (found != kept.end()) return found->second;
  Whole c(1);
  for (long long i = 0; i < k; ++i) {  // C(n, i + 1) = C(n, i) (n - i) / (i + 1)
    c *= static_cast<std::uint32_t>(n - i);
    c.divide_exactly(static_cast<std::uint32_t>(i + 1));
  }
  kept.emplace(std::make_pair(n, k), c);
  return c;
}

struct ExactStage {
  long long sample;
  int accept;
  int reject;  // accept + 1 at the last stage
};

struct ExactLotFigures {
  long double acceptance = 0, asn = 0, aoq = 0, ati = 0;  // aoq in percent
};

// A lot of `lot` units, `defectives` nonconforming, each of them a found major,
// a found minor or missed in the proportions major : minor : missed.
inline ExactLotFigures exact_lot(const std::vector<ExactStage>& stages, long long lot, long long defectives,
                                 std::uint32_t major, std::uint32_t minor, std::uint32_t missed) {
  const std::uint32_t weight = major + minor + missed;
  long long total = 0;
  for (const ExactStage& s : stages) total += s.sample;
  // Every path over the common denominator: the ways of drawing each stage,
  // times weight to the power of every unit that could be drawn.
  Whole denominator = power(weight, total);
  std::vector<Whole> later(stages.size() + 1, Whole(1));  // ways of drawing the stages after i
  {
    long long drawn = total;
    for (std::size_t i = stages.size(); i-- > 0;) {
      drawn -= stages[i].sample;
      later[i] = later[i + 1] * binomial(lot - drawn, stages[i].sample);
    }
    denominator = denominator * later[0];
  }
  Whole accepted, found_accepted, units_accepted, reached_units;
  // state: stage i, units drawn before, nonconforming drawn before, minors found before, the path's weight
  // (the ways and labels so far, over the ways of the stages so far and weight^(units drawn)).
  struct Walker {
    const std::vector<ExactStage>& stages;
    const std::vector<Whole>& later;
    long long lot, defectives, total;
    std::uint32_t minor, missed, weight;
    Whole &accepted, &found_accepted, &units_accepted, &reached_units;
    void walk(std::size_t i, long long drawn, long long bad, long long minors, const Whole& path) {
      const ExactStage& s = stages[i];
      const long long population = lot - drawn, successes = defectives - bad;
      // The stages after this one, drawn or not, and the weight of units not drawn by the path.
      const Whole reached = path * later[i];
      const Whole sampled = reached * power(weight, total - drawn);
      Whole units = sampled;
      units *= static_cast<std::uint32_t>(s.sample);
      reached_units += units;
      for (long long x = 0; x <= s.sample && x <= successes; ++x) {
        const Whole ways = binomial(successes, x) * binomial(population - successes, s.sample - x);
        for (long long j = 0; j <= x; ++j) {
          const long long count = minors + j;
          if (count >= s.reject) break;
          const Whole labels = binomial(x, j) * power(minor, j) * power(missed, x - j) * power(weight, s.sample - x);
          const Whole next = path * ways * labels;
          if (count <= s.accept) {
            const Whole here = next * later[i + 1] * power(weight, total - drawn - s.sample);
            accepted += here;
            Whole f = here;
            f *= static_cast<std::uint32_t>(count);
            found_accepted += f;
            Whole u = here;
            u *= static_cast<std::uint32_t>(drawn + s.sample);
            units_accepted += u;
          } else {
            walk(i + 1, drawn + s.sample, bad + x, count, next);
          }
        }
      }
    }
  };
  Walker walker{stages, later, lot, defectives, total, minor, missed, weight,
                accepted, found_accepted, units_accepted, reached_units};
  walker.walk(0, 0, 0, 0, Whole(1));
  (void)major;
  ExactLotFigures f;
  f.acceptance = ratio(accepted, denominator);
  f.asn = ratio(reached_units, denominator);
  const long double d = static_cast<long double>(defectives), n = static_cast<long double>(lot);
  const long double left = d * f.acceptance - ratio(found_accepted, denominator) +
                           (1 - f.acceptance) * d * missed / weight;
  f.aoq = left / n * 100;
  f.ati = ratio(units_accepted, denominator) + (1 - f.acceptance) * n;
  return f;
}

}  // namespace lotvista::testing
