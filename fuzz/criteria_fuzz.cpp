// The criteria table, and the tallies and points worked out from whatever it held. Each input starts
// from the state as the good files leave it: the loader keeps the values of levels a short table does
// not reach, so a state carried over from the input before would make a finding depend on it.
#include <cmath>
#include <limits>
#include <set>

#include "core/criteria.h"
#include "core/tallies.h"
#include "fuzz/damaged_text_file.h"
#include "fuzz/fuzz_installation.h"

namespace {
// Times around each step of the points rule for a pass time T, and the extremes; slowest last.
std::set<qint64> timesAround(qint64 T) {
  std::set<qint64> times = {0, 1, 59, 60, 119, 1799, 5999, 99997, 99998, 99999};
  for (const qint64 step : {T, 2 * T, 10 * T})
    for (const qint64 t : {step - 1, step, step + 1})
      if (t >= 0 && t <= 99999) times.insert(t);
  return times;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto pristine = FuzzInstallation::instance().loadedState();
  const auto state = std::make_unique<AppState>(*pristine);
  fuzzTextFile(QStringLiteral("data/kakedori/タイム回数データ.txt"), data, size, [&state] {
    AppState& s = *state;
    loadCriteria(s);
    FixedClock clock;
    NoPause pause;
    recountTallies(s, clock, pause);
    for (int level = 1; level <= kMaxLevel; ++level) {
      const float factor = s.pointFactor[level];
      int before = std::numeric_limits<int>::max();
      for (const qint64 t : timesAround(s.passTime[level])) {
        const int base = basePoints(s.passTime[level], int(t));
        if (base < 0 || base > 55) fuzzFault("base points outside 0..55");
        const int points = runPoints(s, level, int(t));
        // The points are the base times the level's factor, rounded down; a factor that is no number
        // gives none, and a negative one never gives a gain.
        if (std::isnan(factor) && points != 0) fuzzFault("points from a factor that is no number");
        if (factor < 0 && points > 0) fuzzFault("a gain from a negative factor");
        if (factor >= 0) {
          if (points < 0 || double(points) > double(factor) * base + 1) fuzzFault("points beyond the factor");
          if (points > before) fuzzFault("more points for a slower run");
          before = points;
        }
      }
      (void)clearConditionMet(s, level, 1);
      (void)overPracticeLimitReached(s, level, 1);
    }
  });
  return 0;
}
