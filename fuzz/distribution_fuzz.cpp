// The distribution beside the criteria grid: whatever the results file holds, every whole record of a
// level from 1 to 50 with a run time of 0 or more is counted once among all times, each pupil once
// among the best times, the charts are drawn, and the file is left as it was.
#include <map>
#include <set>

#include "core/result_record.h"
#include "core/results_file.h"
#include "fuzz/damaged_text_file.h"
#include "fuzz/fuzz_installation.h"
#include "teacher/result_distribution.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto state = FuzzInstallation::instance().loadedState();
  const QByteArray input = bytesOf(data, size);
  fuzzTextFile(QStringLiteral("data/kakedori/") + kResultsFileName, data, size, [&input] {
    NoPause pause;
    const ResultDistribution distribution = readDistribution(resultsPath(*state), pause);

    std::map<int, int> runs;
    std::map<int, std::set<int>> pupils;
    for (qsizetype at = 0; at + ResultRecord::kSize <= input.size(); at += ResultRecord::kSize) {
      const ResultRecord r = ResultRecord::decode(input.constData() + at);
      if (r.level < 1 || r.level > ResultDistribution::kHighestLevel || r.runTime < 0) continue;
      ++runs[r.level];
      pupils[r.level].insert(r.pupilNo);
    }
    for (int level = 0; level <= ResultDistribution::kHighestLevel; ++level) {
      const int expected = level == 0 ? 0 : runs[level];
      if (distribution.runCount(level) != expected) fuzzFault("a level's run count");
      int allTimes = 0, bestTimes = 0;
      for (int c = 0; c <= ResultDistribution::kLastClass; ++c) {
        allTimes += distribution.allTimes(level, c);
        bestTimes += distribution.bestTimes(level, c);
      }
      if (allTimes != expected) fuzzFault("all times counted other than once each");
      if (bestTimes != int(pupils[level].size())) fuzzFault("best times other than one for each pupil");
      if (level >= 1 && (allTimesChart(distribution, level).isEmpty() || bestTimesChart(distribution, level).isEmpty()))
        fuzzFault("a chart without lines");
    }
  });
  return 0;
}
