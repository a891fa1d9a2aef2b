#pragma once

#include <vector>

#include "drill/level_plan.h"

class RandomSource;

// The order of a practice's problems, decided one problem at a time from the answers so far. A pupil
// who misses fact after fact makes these rules pull against each other, so they hold in this order:
// (a) never the same fact twice in a row; this always holds;
// (b) a fact answered wrong comes back 3 to 5 problems later; this holds while the practice lasts: a
//     miss whose window runs past the last problem comes back by the last problem if it can, or not
//     at all. Comebacks whose time has come go by the earliest deadline, and go first only when
//     waiting longer would break a window; otherwise other facts may go first;
// (c) a fact is taken in (served the first time) only while the problems left leave room for every
//     fact taken in to come twice and for the comebacks waiting, even if every answer from then on
//     were wrong; so every fact taken in comes at least twice, and a pupil who misses a lot is taken
//     through fewer of the chosen facts, the weakest first;
// (d) a fact answered right and fast is spaced further out than one answered right and slowly.
class PracticeSchedule {
 public:
  static constexpr int kProblems = 20;
  static constexpr int kFastMs = 3000;

  // `facts` weakest first; `spacers` only stand between them. The random source, seeded by the
  // caller, varies how soon within its window a missed fact comes back.
  PracticeSchedule(std::vector<Problem> facts, std::vector<Problem> spacers, RandomSource& random);

  bool done() const { return served_ >= kProblems; }
  int served() const { return served_; }
  // The next problem; call answered() for it before asking again.
  Problem next();
  void answered(bool right, int answerMs);

 private:
  struct Item {
    Problem fact;
    bool spacer = false;
    int times = 0;
    int dueAt = 0;     // from this problem on it is welcome again
    int missedAt = -1; // answered wrong there and not back yet; -1 none
  };
  int choose() const;
  bool safeToServe(int index) const;

  std::vector<Item> items_;
  RandomSource& random_;
  int served_ = 0;
  int current_ = -1;
  int previous_ = -1;
};
