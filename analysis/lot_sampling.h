// Sampling an isolated lot of N units with D nonconforming, stage by stage,
// without replacement: the model of finite_lot.h, one stage at a time, so that a
// search can keep the lots a first stage leaves undecided and try many second
// stages on them.
#pragma once

#include <vector>

namespace lotvista::analysis {

class LotSampling {
 public:
  // The lot's units, `defectives` of them nonconforming, each major with chance
  // major_fraction, each found with chance efficiency.
  LotSampling(long long lot, long long defectives, double efficiency, double major_fraction);

  // The lots still undecided after the stages so far: their chance by the
  // nonconforming units drawn (x) and the minors found (d), with the chance
  // already accepted and the units inspected on average so far.
  struct Open {
    long long drawn = 0;  // units drawn by the stages so far
    int width = 1;        // counts of minors kept: d from 0 to width - 1 (none above has a chance)
    std::vector<double> chance = {1.0};  // [x * width + d]
    double accepted = 0;
    double asn = 0;
    // Over the lots accepted so far: the sum of chance times the minors found
    // (an accepted lot keeps every other nonconforming unit), and of chance
    // times the units drawn.
    double accepted_found = 0;
    double accepted_units = 0;
    double chance_open() const;  // P(the lot is still undecided)
  };
  static Open start() { return {}; }

  // The next stage: `sample` more units drawn from those left; with the cumulative
  // minors found at most `accept` the lot is accepted, at least `reject` (or any
  // found major) rejected, else left open. accept < reject; the lot holds the units.
  Open stage(const Open& before, long long sample, int accept, int reject);

  // A last stage of `sample` units after `drawn` for every accept number at
  // once: row x (the nonconforming units among those drawn before, 0 to the most
  // there can be) holds P(no found major and at most k found minors among the
  // sample), k from 0 to columns - 1, or to where it stops changing: a larger k
  // reads the row's last entry. Summed in another order than stage().
  std::vector<std::vector<double>> last_stage_at_most(long long drawn, long long sample, int columns);
  // For each count x of nonconforming units among the `drawn` before: P(no
  // found major among the next `sample` units).
  std::vector<double> no_major_after(long long drawn, long long sample);

 private:
  // P(x of the `draws` are among the `successes` of `population`), x from
  // lowest to highest; valid until the next call.
  const std::vector<double>& hypergeometric(long long lowest, long long highest, long long population,
                                            long long successes, long long draws);
  // P(no found major and exactly j found minors among x nonconforming units),
  // j from 0 to at least min(x, columns - 1); kept, and extended when asked for more.
  const std::vector<double>& found_row(long long x, int columns);
  double found_term(long long x, long long j) const;
  // Where nothing is missed: found_term(x, x), kept.
  double all_found(long long x);
  // The most nonconforming units among a stage's sample that can leave a lot
  // open or accepted with `least_minors` found so far: every one of them is
  // found where nothing is missed, so more reject.
  long long most_that_matter(long long highest, int reject, int least_minors) const;

  long long lot_;
  long long defectives_;
  double found_minor_;
  double missed_;
  double minor_share_;  // found_minor_ / (found_minor_ + missed_): a unit not a found major is a found minor
  std::vector<std::vector<double>> found_;  // rows of found_row, kept
  std::vector<double> all_found_;           // all_found(x), kept
  // The last draw's terms, from which the next draw with one success fewer starts.
  struct Draw {
    long long population = -1, draws = -1, successes = -1, lowest = 0;
    int chained = 0;
    std::vector<double> terms;
  };
  Draw last_draw_;
};

}  // namespace lotvista::analysis
