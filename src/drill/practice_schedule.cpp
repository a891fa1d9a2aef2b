#include "drill/practice_schedule.h"

#include <algorithm>
#include <tuple>

#include "platform/random_source.h"

namespace {
constexpr int kLast = PracticeSchedule::kProblems - 1;
constexpr int kComebackMin = 3;
constexpr int kComebackMax = 5;
constexpr int kSlowGap = 4;  // a right but slow answer: welcome again after a few others
constexpr int kFastGap = 8;  // right and fast: spaced further out

// Something that must be served once in [release, deadline].
struct Duty {
  int release;
  int deadline;
};

// Whether every duty can be served, one a problem, from problem `from` on (earliest deadline first,
// which is best for duties of one problem each).
bool fits(std::vector<Duty> duties, int from) {
  std::sort(duties.begin(), duties.end(), [](const Duty& a, const Duty& b) { return a.release < b.release; });
  std::vector<int> ready;  // deadlines of released duties, as a min-heap
  std::size_t next = 0;
  for (int t = from; t <= kLast; ++t) {
    while (next < duties.size() && duties[next].release <= t) {
      ready.push_back(duties[next++].deadline);
      std::push_heap(ready.begin(), ready.end(), std::greater<>());
    }
    if (ready.empty()) continue;
    std::pop_heap(ready.begin(), ready.end(), std::greater<>());
    if (ready.back() < t) return false;
    ready.pop_back();
  }
  return next == duties.size() && ready.empty();
}

// A miss at problem n brings the fact back in this window, cut at the last problem.
Duty comebackAfter(int n) { return {n + kComebackMin, std::min(n + kComebackMax, kLast)}; }
bool windowWhole(int n) { return n + kComebackMax <= kLast; }

// Plays the rest of a practice from problem `from` as if every answer were wrong, serving a duty only
// when waiting would break one (a late second time or a late comeback makes a cut window, which asks
// less). `comebacks` are the duties of rules (b) and (c), `seconds` how many facts still owe a second
// time with no window. True when every duty is met.
bool survivesAllWrong(std::vector<Duty> comebacks, int seconds, int from) {
  for (int t = from; t <= kLast; ++t) {
    std::vector<Duty> all = comebacks;
    all.insert(all.end(), std::size_t(seconds), Duty{t + 1, kLast});
    if (fits(all, t + 1)) continue;  // nothing must go now: another fact takes the problem
    // The released duty with the earliest deadline goes now; a missed second time has its own deadline.
    int best = -1;
    for (int i = 0; i < int(comebacks.size()); ++i)
      if (comebacks[std::size_t(i)].release <= t &&
          (best < 0 || comebacks[std::size_t(i)].deadline < comebacks[std::size_t(best)].deadline))
        best = i;
    if (best >= 0 && (seconds == 0 || comebacks[std::size_t(best)].deadline < kLast)) {
      if (comebacks[std::size_t(best)].deadline < t) return false;
      comebacks.erase(comebacks.begin() + best);
    } else if (seconds > 0) {
      --seconds;
    } else {
      return false;
    }
    // It was answered wrong again: it has come twice, so only a whole window binds.
    if (windowWhole(t)) comebacks.push_back(comebackAfter(t));
  }
  return comebacks.empty() && seconds == 0;
}
}  // namespace

PracticeSchedule::PracticeSchedule(std::vector<Problem> facts, std::vector<Problem> spacers, RandomSource& random)
    : random_(random) {
  for (const Problem& fact : facts) items_.push_back({fact, false, 0, 0, -1});
  for (const Problem& fact : spacers) items_.push_back({fact, true, 0, 0, -1});
}

// Serving item `index` now keeps every duty within reach even if every answer from now on is wrong.
bool PracticeSchedule::safeToServe(int index) const {
  const int n = served_;
  std::vector<Duty> comebacks;
  int seconds = 0;
  for (int i = 0; i < int(items_.size()); ++i) {
    const Item& item = items_[std::size_t(i)];
    if (item.times == 0 || i == index) continue;  // the one served now is counted below
    if (item.spacer) {
      // A spacer owes no second time, but a miss brings it back like any fact.
      if (item.missedAt >= 0 && windowWhole(item.missedAt)) comebacks.push_back(comebackAfter(item.missedAt));
      continue;
    }
    if (item.missedAt >= 0) {
      // A fact's second time binds even in a cut window; a later comeback only in a whole one.
      if (item.times == 1 || windowWhole(item.missedAt)) comebacks.push_back(comebackAfter(item.missedAt));
    } else if (item.times == 1) {
      ++seconds;
    }
  }
  const Item& chosen = items_[std::size_t(index)];
  {
    // Answered wrong now: it comes back in its window, which binds wholly or when this is its first time.
    if (!chosen.spacer && chosen.times == 0) {
      if (n + kComebackMin > kLast) return false;
      comebacks.push_back(comebackAfter(n));
    } else if (windowWhole(n)) {
      comebacks.push_back(comebackAfter(n));
    }
  }
  return survivesAllWrong(comebacks, seconds, n + 1);
}

int PracticeSchedule::choose() const {
  const int n = served_;
  auto held = [&](const Item& item) { return item.missedAt >= 0 && item.missedAt + kComebackMin > n; };
  auto eligible = [&](int i) { return i != previous_ && !held(items_[std::size_t(i)]); };
  auto released = [&](const Item& item) { return item.missedAt >= 0 && !held(item); };
  auto owesSecond = [](const Item& item) { return !item.spacer && item.times == 1 && item.missedAt < 0; };

  // Candidates in the order of preference; the first that keeps every duty within reach is served.
  std::vector<std::tuple<int, int, int>> ranked;  // preference, tie-break, index
  int nextNew = -1;
  for (int i = 0; i < int(items_.size()); ++i) {
    const Item& item = items_[std::size_t(i)];
    if (!item.spacer && item.times == 0) {
      if (nextNew < 0) nextNew = i;  // the weakest not yet taken in
      continue;
    }
    if (!eligible(i) || item.times == 0) continue;
    const int deadline = item.missedAt + kComebackMax;
    if (released(item) && item.dueAt <= n)
      ranked.emplace_back(0, deadline, i);  // a missed fact at its chosen place in the window
    else if (owesSecond(item) && item.dueAt <= n)
      ranked.emplace_back(1, item.dueAt, i);
    else if (released(item))
      ranked.emplace_back(3, deadline, i);
    else if (!item.spacer && item.dueAt <= n)
      ranked.emplace_back(4, item.dueAt, i);
    else if (owesSecond(item))
      ranked.emplace_back(5, item.dueAt, i);
    else
      ranked.emplace_back(item.spacer ? 7 : 6, item.dueAt, i);
  }
  if (nextNew >= 0 && nextNew != previous_) ranked.emplace_back(2, 0, nextNew);
  // Spacers not yet served stand by too.
  for (int i = 0; i < int(items_.size()); ++i)
    if (items_[std::size_t(i)].spacer && items_[std::size_t(i)].times == 0 && i != previous_)
      ranked.emplace_back(7, i, i);
  std::sort(ranked.begin(), ranked.end());
  for (const auto& [preference, tie, index] : ranked)
    if (safeToServe(index)) return index;
  // Nothing keeps every duty (only when the practice began with too few facts): the released
  // comeback with the earliest deadline, or else whatever may come now.
  for (const auto& [preference, tie, index] : ranked)
    if (released(items_[std::size_t(index)])) return index;
  if (!ranked.empty()) return std::get<2>(ranked.front());
  for (int i = 0; i < int(items_.size()); ++i)
    if (i != previous_) return i;
  return items_.empty() ? -1 : 0;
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
    item.missedAt = -1;
    item.dueAt = served_ + (answerMs <= kFastMs ? kFastGap : kSlowGap);
  } else {
    item.missedAt = served_;
    const int spread = kComebackMax - kComebackMin + 1;
    item.dueAt = served_ + kComebackMin + std::min(int(random_.next() * spread), spread - 1);
  }
  previous_ = current_;
  current_ = -1;
  ++served_;
}
