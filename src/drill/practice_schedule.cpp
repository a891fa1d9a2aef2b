#include "drill/practice_schedule.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "platform/random_source.h"

namespace {
constexpr int kComebackMin = 3;
constexpr int kComebackMax = 5;
constexpr int kSlowGap = 4;   // a right but slow answer: back after a few others
constexpr int kFastGap = 8;   // right and fast: spaced further out
}  // namespace

PracticeSchedule::PracticeSchedule(std::vector<Problem> facts, std::vector<Problem> spacers, RandomSource& random)
    : random_(random) {
  // Each fact is introduced in its turn, the weakest first.
  int order = 0;
  for (const Problem& fact : facts) items_.push_back({fact, false, 0, order++, -1});
  for (const Problem& fact : spacers) items_.push_back({fact, true, 0, order++, -1});
}

int PracticeSchedule::secondsStillOwed() const {
  int owed = 0;
  for (const Item& item : items_)
    if (!item.spacer) owed += std::max(0, 2 - item.times);
  return owed;
}

int PracticeSchedule::choose() const {
  const int n = served_;
  const int left = kProblems - n;
  auto eligible = [&](int i) { return i != previous_; };
  // Problems are just enough for every fact's second time: a fact still owed, the least served first.
  if (secondsStillOwed() >= left) {
    int best = -1;
    for (int i = 0; i < int(items_.size()); ++i) {
      const Item& item = items_[std::size_t(i)];
      if (!eligible(i) || item.spacer || item.times >= 2) continue;
      if (best < 0 || item.times < items_[std::size_t(best)].times ||
          (item.times == items_[std::size_t(best)].times && item.dueAt < items_[std::size_t(best)].dueAt))
        best = i;
    }
    if (best >= 0) return best;
  }
  // A missed fact whose time has come, the one that must come soonest first.
  int best = -1;
  for (int i = 0; i < int(items_.size()); ++i) {
    const Item& item = items_[std::size_t(i)];
    if (!eligible(i) || item.comebackBy < 0 || item.dueAt > n) continue;
    if (best < 0 || item.comebackBy < items_[std::size_t(best)].comebackBy) best = i;
  }
  if (best >= 0) return best;
  // Otherwise the fact due longest ago, facts before spacers; a missed fact waits for its time.
  auto rank = [&](const Item& item) {
    return std::make_tuple(item.dueAt > n, item.spacer && item.dueAt > n, item.dueAt, item.spacer);
  };
  for (int i = 0; i < int(items_.size()); ++i) {
    const Item& item = items_[std::size_t(i)];
    if (!eligible(i) || item.comebackBy >= 0) continue;
    if (best < 0 || rank(item) < rank(items_[std::size_t(best)])) best = i;
  }
  if (best >= 0) return best;
  // Only missed facts waiting for their time are left: the one due soonest.
  for (int i = 0; i < int(items_.size()); ++i)
    if (eligible(i) && (best < 0 || items_[std::size_t(i)].dueAt < items_[std::size_t(best)].dueAt)) best = i;
  return best;
}

Problem PracticeSchedule::next() {
  current_ = choose();
  if (current_ < 0) return {};
  return items_[std::size_t(current_)].fact;
}

void PracticeSchedule::answered(bool right, int answerMs) {
  if (current_ < 0) return;
  Item& item = items_[std::size_t(current_)];
  ++item.times;
  if (right) {
    item.comebackBy = -1;
    item.dueAt = served_ + (answerMs <= kFastMs ? kFastGap : kSlowGap);
  } else {
    const int gap = kComebackMin + std::min(int(random_.next() * (kComebackMax - kComebackMin + 1)),
                                            kComebackMax - kComebackMin);
    item.dueAt = served_ + gap;
    item.comebackBy = served_ + kComebackMax;
  }
  previous_ = current_;
  current_ = -1;
  ++served_;
}
