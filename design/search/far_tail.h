// The far tail of the first count, shared by the searches of two and three
// stages over r1.
//
// Where the lots without a major and with d1 >= r1 have a chance T at the
// better quality (the AQL, or the process average) below TAIL, a plan of a
// larger r1 that meets the limits at the worse quality still meets them when
// those lots are rejected instead: it then accepts no more at any quality, and
// is a plan of this r1 shape whose figure at the better quality (acceptance, or
// ATI) is off by at most T times its cost (1 for acceptance, N units for the ATI).
// So the search of this r1 lets plans and bounds be short by that slack, notes
// whether it met such a plan, and when it met none no larger r1 has a better one.
#pragma once

#include <algorithm>

namespace lotvista::design {

class FarTail {
 public:
  static constexpr double TAIL = 1e-3;

  // `chance` is T for the r1 about to be searched; `cost` turns it into the
  // figure's units, and `margin` is added to a slack that is not zero.
  void start(double chance, double cost, double margin) {
    tail_ = std::max(0.0, chance);
    slack_ = tail_ < TAIL ? tail_ * cost + margin : 0.0;
    near_miss_ = false;
  }
  // After the last r1 of a first stage.
  void end() { slack_ = 0.0; }
  // A plan within the slack was met: a larger r1 may still have a plan.
  void met_near_plan() { near_miss_ = true; }
  bool met() const { return near_miss_; }

  double tail() const { return tail_; }
  double slack() const { return slack_; }
  bool in_tail() const { return slack_ > 0; }
  bool larger_r1_may_pass() const { return slack_ == 0.0 || near_miss_; }

 private:
  double tail_ = 0.0;
  double slack_ = 0.0;
  bool near_miss_ = false;
};

}  // namespace lotvista::design
