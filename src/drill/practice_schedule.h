#pragma once

#include <vector>

#include "drill/level_plan.h"

class RandomSource;

// The order of a practice's problems, decided one problem at a time from the answers so far:
// - every chosen fact comes at least twice, and no fact twice in a row;
// - a fact answered wrong comes back 3 to 5 problems later;
// - a fact answered right comes back later, and later still when it was fast.
// Only when the problems left are just enough to bring every chosen fact a second time does that
// come first; a pupil who misses fact after fact may then wait longer for a fact to come back.
class PracticeSchedule {
 public:
  static constexpr int kProblems = 20;
  static constexpr int kFastMs = 3000;

  // `facts` weakest first; `spacers` only stand between them. The random source, seeded by the
  // caller, varies how soon a missed fact comes back.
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
    int dueAt = 0;          // from this problem on it may come again
    int comebackBy = -1;    // answered wrong: it must come by this problem; -1 none
  };
  int choose() const;
  int secondsStillOwed() const;

  std::vector<Item> items_;
  RandomSource& random_;
  int served_ = 0;
  int current_ = -1;
  int previous_ = -1;
};
