// A school computer switched off or killed while it records a run: whatever moment the kill comes,
// the results file and the answer log hold whole records only, and each run in the log has all its
// answers. A child process records runs without a pause and is killed with SIGKILL at a named step
// of a recording (between keeping the run and keeping its answers, while sending them to the share),
// a few runs into the round, round after round, on a real disk; each kill is seen to land at its step.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <set>

#include "core/answer_record.h"
#include "core/app_state.h"
#include "core/result_record.h"
#include "core/results_file.h"
#include "core/run_recording.h"
#include "platform/clock.h"

namespace {

constexpr int kPupil = 7;
constexpr int kAnswersPerRun = 30;
constexpr int kRounds = 25;

// Run n (from 1) has run time n; its answer i takes n * 100 + i milliseconds. The child tells the
// parent through `reached` which step it was stopped at, just before it stops.
[[noreturn]] void recordRunsUntilKilled(const QString& folder, int firstRun, RecordingStep stopAt, int times,
                                        int reached) {
  int seen = 0;
  setRecordingObserver([=, &seen](RecordingStep step) {
    if (step != stopAt || ++seen < times) return;
    const char mark = char(int(step) + 1);
    if (write(reached, &mark, 1) != 1) _exit(3);
    raise(SIGKILL);
  });
  auto state = std::make_unique<AppState>();
  state->programDataFolder = folder + QStringLiteral("share/");
  state->outboxFolder = folder + QStringLiteral("local/");
  state->schoolCode = QStringLiteral("12345");
  state->currentPupilNo = kPupil;
  const SystemClock clock;
  for (int n = firstRun;; ++n) {
    state->currentLevel = (n - 1) % 25 + 1;
    state->runTime = n;
    state->runAnswers.assign(kAnswersPerRun, AnswerRecord{});
    for (int i = 0; i < kAnswersPerRun; ++i) {
      AnswerRecord& a = state->runAnswers[i];
      a.multiplicand = uint8_t(11 + i % 3);
      a.multiplier = uint8_t(i % 20 + 1);
      a.result = i % 7 == 0 ? AnswerRecord::Result::Wrong : AnswerRecord::Result::Right;
      a.answerMs = n * 100 + i;
    }
    recordRun(*state, clock, state->currentLevel);
  }
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Files {
  std::vector<int> runTimes;   // of the results records, in file order
  std::vector<int> loggedRuns; // runs whose answers the log holds, in file order
  QString fault;               // empty when every record of both files was whole
};

// A file of the share followed by what waits for it on this computer.
QByteArray withWaiting(const QString& share, const QString& fileName) {
  QByteArray bytes = contents(share + fileName);
  const QDir local(share + QStringLiteral("../local"));
  for (const QString& waiting : local.entryList({QStringLiteral("送信待ち-*-") + fileName}, QDir::Files))
    bytes += contents(local.filePath(waiting));
  return bytes;
}

// The runs and answers as they stand on the share and, still waiting, on this computer.
Files inspect(const QString& share) {
  Files files;
  const QByteArray results = withWaiting(share, kResultsFileName);
  if (results.size() % ResultRecord::kSize != 0)
    return {{}, {}, QStringLiteral("results file of %1 bytes").arg(results.size())};
  for (qsizetype at = 0; at < results.size(); at += ResultRecord::kSize) {
    const ResultRecord r = ResultRecord::decode(results.constData() + at);
    if (r.pupilNo != kPupil || r.schoolCode != QByteArray("12345") || r.level != (r.runTime - 1) % 25 + 1)
      return {{}, {}, QStringLiteral("results record %1 is not whole").arg(at / ResultRecord::kSize + 1)};
    files.runTimes.push_back(r.runTime);
  }

  const QByteArray log = withWaiting(share, kAnswerLogFileName);
  if (log.size() % (qsizetype(AnswerRecord::kSize) * kAnswersPerRun) != 0)
    return {{}, {}, QStringLiteral("answer log of %1 bytes").arg(log.size())};
  for (qsizetype at = 0; at < log.size(); at += AnswerRecord::kSize) {
    const AnswerRecord a = AnswerRecord::decode(log.constData() + at);
    const int index = int(at / AnswerRecord::kSize);
    const int run = a.answerMs / 100;
    const bool firstOfRun = index % kAnswersPerRun == 0;
    if (!a.isPlausible() || a.pupilNo != kPupil || a.answerMs % 100 != index % kAnswersPerRun ||
        (!firstOfRun && run != files.loggedRuns.back()))
      return {{}, {}, QStringLiteral("answer %1 is not whole or not with its run").arg(index + 1)};
    if (firstOfRun) files.loggedRuns.push_back(run);
  }
  return files;
}

TEST(RecordingKill, LeavesBothFilesWithWholeRecordsWheneverItComes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString folder = dir.path() + u'/';
  ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("share")));
  const QString share = folder + QStringLiteral("share/");

  const RecordingStep steps[] = {RecordingStep::RunKept, RecordingStep::AnswersKept, RecordingStep::ShareWritten,
                                 RecordingStep::ShareFlushed, RecordingStep::OutboxTrimmed};
  int nextRun = 1;
  int stoppedBetween = 0;  // kills between keeping a run and keeping its answers
  for (int round = 1; round <= kRounds; ++round) {
    const RecordingStep stopAt = steps[round % std::size(steps)];
    if (stopAt == RecordingStep::RunKept) ++stoppedBetween;
    const int times = 1 + round % 4;  // the stop comes a few runs into the round
    int reached[2];
    ASSERT_EQ(pipe(reached), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reached[0]);
      recordRunsUntilKilled(folder, nextRun, stopAt, times, reached[1]);
    }
    close(reached[1]);
    char mark = 0;
    EXPECT_EQ(read(reached[0], &mark, 1), 1) << "round " << round << ": the recording never reached its step";
    EXPECT_EQ(mark, char(int(stopAt) + 1)) << "round " << round;
    close(reached[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << round << ": the recorder stopped by itself";

    const Files files = inspect(share);
    ASSERT_EQ(files.fault.toStdString(), "") << "round " << round;
    // Every logged run has its results record: its answers are kept after it, never before.
    for (const int run : files.loggedRuns)
      ASSERT_NE(std::find(files.runTimes.begin(), files.runTimes.end(), run), files.runTimes.end())
          << "round " << round << ": answers of run " << run << " without its results record";
    // Only a kill between keeping the run and keeping its answers costs that one run's answers.
    // (A run delivered just before a kill is still in the outbox too: each run counts once.)
    const std::set<int> runs(files.runTimes.begin(), files.runTimes.end());
    const std::set<int> logged(files.loggedRuns.begin(), files.loggedRuns.end());
    std::string missing;
    for (int run : runs)
      if (!logged.count(run)) missing += " " + std::to_string(run);
    ASSERT_EQ(runs.size() - logged.size(), size_t(stoppedBetween))
        << "round " << round << ", runs without answers:" << missing;
    if (!files.runTimes.empty()) nextRun = files.runTimes.back() + 1;
  }
  EXPECT_GE(nextRun, kRounds) << "the kills came before the recording";
}

}  // namespace
