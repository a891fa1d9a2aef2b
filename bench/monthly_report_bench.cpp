#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "core/answer_log_reader.h"
#include "core/app_state.h"
#include "core/results_file.h"
#include "real_services.h"
#include "results_generator.h"
#include "teacher/monthly_report.h"

namespace {

constexpr int kRecords = 100000;
constexpr qint64 kAnswers = 5000000;  // 160 MB of log
constexpr int kPupils = 5000;
constexpr int kDays = 730;
constexpr int kClass = 40;

// A large school's results file and answer log in a data folder, made once per process so that the
// timed passes read them from the page cache.
struct ReportSetup : RealServices {
  ReportSetup() {
    AppState& s = *state;
    s.dataRoot = dir.path() + QDir::separator();
    s.programDataFolder = s.dataRoot;
    setLargeSchoolCriteria(s);
    s.schoolName = QStringLiteral("かけどり塾");
    writeLargeResultsFile(resultsPath(s), kRecords, kPupils, clock.dateNumber());
    writeLargeAnswerLog(answerLogPath(s), kAnswers, kPupils, clock.dateNumber(), kDays);
    for (int pupil = 1; pupil <= kClass; ++pupil)
      pupils.push_back({pupil, QStringLiteral("生徒%1").arg(pupil), QStringLiteral("小５")});
  }
  std::vector<ReportPupil> pupils;
};

// A class's reports of last month, the month a teacher reports on at its end: the whole results file
// for the clears, and the two months' part of the answer log for the weak facts.
void classReports(benchmark::State& bench) {
  static ReportSetup setup;
  const ReportMonth month = monthOf(setup.clock.today()).previous();
  // Told once beside the medians, on the error stream so the lines of medians stay as they are.
  static const bool told = [&] {
    const MonthlyReportsRead first = readMonthlyReports(*setup.state, setup.pause, month, setup.pupils);
    const qint64 size = QFileInfo(answerLogPath(*setup.state)).size();
    std::fprintf(stderr, "monthly_report_class_40 bytes_read %lld of %lld (%.1f %%)\n",
                 static_cast<long long>(first.answerBytesRead), static_cast<long long>(size),
                 100.0 * double(first.answerBytesRead) / double(size));
    return true;
  }();
  (void)told;
  for (auto _ : bench) {
    const MonthlyReportsRead read = readMonthlyReports(*setup.state, setup.pause, month, setup.pupils);
    benchmark::DoNotOptimize(read.reports.size());
  }
}

}  // namespace

BENCHMARK(classReports)->Name("monthly_report_class_40")->Unit(benchmark::kMillisecond);
