/*
 * Tests the outbox, which holds result records the shared results file could not take, and their
 * later delivery to the share. The fixture makes the share vanish by renaming the program data
 * folder away while appendResult runs, then renames it back. loadResults, readNewestResults,
 * deliverWaitingResults and waitingResultsCount are checked against the share's records as the
 * installation reads them back. A parameterised suite kills a forked child at a chosen recording
 * step through the recording observer. It then checks that the next append leaves every run on the
 * share once, in order, with a teacher's edit kept.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <QFile>

#include "core/app_state.h"
#include "core/record_outbox.h"
#include "core/run_recording.h"
#include "core/result_record.h"
#include "core/results_file.h"
#include "support/fakes.h"
#include "support/temp_installation.h"

namespace {

const double kToday = 46365;  // 2026-12-09

// Every record has today's date and the same last argument. Only pupil, level and run time vary,
// so the tests tell records apart by run time.
QByteArray encoded(int pupil, int level, int runTime) {
  return TempInstallation::record(kToday, pupil, level, runTime, 0.75).encode();
}

QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  // The parent folder is created first, because the outbox folder may not exist before the first
  // kept run.
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

struct OutboxFixture : ::testing::Test {
  OutboxFixture() {
    s.programDataFolder = inst.programDataFolder();
    s.outboxFolder = inst.outboxFolder();
    s.schoolCode = u"12345"_qs;
    clock.set(QDate(2026, 12, 9), QTime(18, 0));
  }
  // Runs that the share could not take, waiting in the outbox.
  void keepWaiting(std::initializer_list<int> runTimes) {
    // With the folder renamed away each appendResult must keep its run here, and the keptHere
    // assertion guards that.
    const QString away = inst.root() + u"/away"_qs;
    ASSERT_TRUE(QDir().rename(inst.programDataFolder(), away));
    for (int t : runTimes) {
      // Pupil 3 at level 4 matches the records built by encoded(3, 4, ...), so waiting records
      // look alike whichever way they were made.
      s.currentPupilNo = 3;
      s.currentLevel = 4;
      s.runTime = t;
      ASSERT_TRUE(appendResult(s, clock).keptHere);
    }
    ASSERT_TRUE(QDir().rename(away, inst.programDataFolder()));
  }
  std::vector<int> runTimesOnTheShare() const {
    std::vector<int> times;
    for (const ResultRecord& r : inst.readResults()) times.push_back(r.runTime);
    return times;
  }
  TempInstallation inst;
  AppState s;
  FakeClock clock;
  FakePause pause{&clock};
};

TEST_F(OutboxFixture, TheOutboxIsAFileOfTheSameRecordsNamedAfterItsResultsFile) {
  keepWaiting({40, 41});
  const QString path = resultsOutboxPath(s);
  EXPECT_TRUE(path.startsWith(inst.outboxFolder() + u"送信待ち-"_qs));
  EXPECT_TRUE(path.endsWith(u"-成績累積データ.dat"_qs));
  const QByteArray bytes = contents(path);
  // The outbox holds fixed-size records back to back with no heading, so two runs take exactly two
  // record sizes.
  ASSERT_EQ(bytes.size(), 2 * ResultRecord::kSize);
  EXPECT_EQ(ResultRecord::decode(bytes.constData()).runTime, 40);
  EXPECT_EQ(ResultRecord::decode(bytes.constData() + ResultRecord::kSize).runTime, 41);
  EXPECT_EQ(ResultRecord::decode(bytes.constData()).schoolCode, "12345");

  // Only the program data folder changes in the copy, which shows that the outbox name follows the
  // results file it belongs to.
  AppState elsewhere = s;
  elsewhere.programDataFolder = inst.root() + u"/other/"_qs;
  EXPECT_NE(resultsOutboxPath(elsewhere), path);
  EXPECT_EQ(waitingResultsCount(elsewhere), 0);
}

TEST_F(OutboxFixture, StartUpAndTheMenuDeliverTheWaitingRunsInTheirOrder) {
  inst.writeResults({TempInstallation::record(kToday, 1, 1, 10)});
  keepWaiting({40, 41, 42});
  loadResults(s, pause);
  // One record on the share plus three waiting gives 4; loading counts the waiting runs without
  // delivering them.
  EXPECT_EQ(s.resultCount, 4);
  EXPECT_EQ(deliverWaitingResults(s), QString());
  EXPECT_EQ(runTimesOnTheShare(), (std::vector<int>{10, 40, 41, 42}));
  // Once delivered, the outbox is cut to zero length.
  EXPECT_EQ(QFile(resultsOutboxPath(s)).size(), 0);
  loadResults(s, pause);
  // Copies left in the outbox by the delivery would be counted twice by this load.
  EXPECT_EQ(s.resultCount, 4);  // counted once, now from the share
}

TEST_F(OutboxFixture, TheWaitingRunsAreTheNewestOfTheLoadedTwentyThousand) {
  std::vector<ResultRecord> records;
  // Fills the share with exactly kMaxResults records, with run times 1 to kMaxResults.
  for (int i = 1; i <= kMaxResults; ++i) records.push_back(TempInstallation::record(kToday, 1, 1, i));
  inst.writeResults(records);
  keepWaiting({90001, 90002});
  loadResults(s, pause);
  EXPECT_EQ(s.resultCount, kMaxResults);
  // With two waiting runs added, the tallies keep only the newest kMaxResults. Run times 1 and 2
  // drop out, so slot 1 holds 3 and the last slot holds the last waiting run.
  EXPECT_EQ(s.resultRunTime[1], 3);
  EXPECT_EQ(s.resultRunTime[kMaxResults], 90002);
  // The newest three are the last share record followed by the two waiting runs, oldest first.
  const std::vector<ResultRecord> newest = readNewestResults(s, pause, 3);
  ASSERT_EQ(newest.size(), 3u);
  EXPECT_EQ(newest[0].runTime, kMaxResults);
  EXPECT_EQ(newest[2].runTime, 90002);
}

TEST_F(OutboxFixture, DamagedWaitingRecordsAreMovedAsideAndToldNeverDropped) {
  const QByteArray good1 = encoded(3, 4, 40), good2 = encoded(3, 4, 41);
  // Level 99 and pupil 0 make records the loader rejects, and the trailing "torn" is shorter than
  // one record.
  const QByteArray badLevel = encoded(3, 99, 50), noPupil = encoded(0, 4, 50);
  writeBytes(resultsOutboxPath(s), good1 + badLevel + good2 + noPupil + "torn");
  loadResults(s, pause);
  EXPECT_EQ(s.resultCount, 2);  // only the sound ones count

  const RecordOutbox outbox = resultsOutbox(s);
  const QString notice = deliverWaitingResults(s);
  EXPECT_TRUE(notice.contains(u"3件が壊れていた"_qs)) << notice.toStdString();
  EXPECT_TRUE(notice.contains(outbox.damagedPath()));
  EXPECT_EQ(runTimesOnTheShare(), (std::vector<int>{40, 41}));
  // The damaged pieces are moved aside with their bytes unchanged and in the order they stood.
  EXPECT_EQ(contents(outbox.damagedPath()), badLevel + noPupil + "torn");
  EXPECT_EQ(QFile(resultsOutboxPath(s)).size(), 0);
}

TEST_F(OutboxFixture, ATornRecordAtTheEndIsMovedAsideBeforeTheNextRunIsKept) {
  writeBytes(resultsOutboxPath(s), encoded(3, 4, 40) + "torn");
  const QString away = inst.root() + u"/away"_qs;
  ASSERT_TRUE(QDir().rename(inst.programDataFolder(), away));
  s.currentPupilNo = 3;
  s.currentLevel = 4;
  s.runTime = 41;
  // The outbox ends in a torn tail, so the append must first move those bytes aside; otherwise the
  // new record would not start on a record boundary.
  const RecordingReport report = appendResult(s, clock);
  EXPECT_TRUE(report.keptHere);
  EXPECT_TRUE(report.message.contains(u"1件が壊れていた"_qs)) << report.message.toStdString();
  // The good record already waiting plus the new run.
  EXPECT_EQ(waitingResultsCount(s), 2);
  EXPECT_EQ(contents(resultsOutbox(s).damagedPath()), "torn");
  ASSERT_TRUE(QDir().rename(away, inst.programDataFolder()));
  deliverWaitingResults(s);
  EXPECT_EQ(runTimesOnTheShare(), (std::vector<int>{40, 41}));
}

// A computer switched off at any point of a delivery, and then a teacher's edit on the share before
// the next delivery: every run is on the share exactly once, in order, and an edit stands. (Between
// the share's flush and the outbox's trim, a few milliseconds, the one delivered run itself cannot
// be told from a run never sent once a teacher deleted it; the edit of any other record stands.)
enum class Edit { None, DeleteFirst, CorrectDelivered, DeleteDelivered };

struct StoppedDelivery {
  RecordingStep step;
  bool withNewRun;
  Edit edit;
};

class OutboxStop : public OutboxFixture, public ::testing::WithParamInterface<StoppedDelivery> {
 protected:
  // Stops this computer at the step, in a child process, as a power cut would.
  void stopDelivery() {
    // Forking lets SIGKILL end the child in the middle of a step, as a power cut would, while the
    // parent survives to inspect the files.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The observer is set only in the child, so the parent's later calls run to their end.
      setRecordingObserver([stopAt = GetParam().step](RecordingStep step) {
        if (step == stopAt) raise(SIGKILL);
      });
      s.currentPupilNo = 3;
      s.currentLevel = 4;
      s.runTime = 42;
      // withNewRun chooses between delivering while recording a new run and a delivery on its own.
      if (GetParam().withNewRun)
        appendResult(s, clock);
      else
        deliverWaitingResults(s);
      // _exit ends the child without returning through the test, so none of the fixture's
      // destructors run in the child.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that exits normally never reached the step, so the case would test nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the delivery never reached its step";
  }
  // A teacher's edit of the results file as it stands, through its bytes.
  void edit(Edit what) {
    QByteArray bytes = contents(inst.programDataFolder() + kResultsFileName);
    // Finds a record's byte offset by run time, scanning whole records only; it returns -1 when
    // the record is absent.
    auto at = [&](int runTime) {
      for (qsizetype i = 0; i + ResultRecord::kSize <= bytes.size(); i += ResultRecord::kSize)
        if (ResultRecord::decode(bytes.constData() + i).runTime == runTime) return i;
      return qsizetype(-1);
    };
    switch (what) {
      case Edit::None:
        return;
      case Edit::DeleteFirst:
        // Removes run time 10, which was on the share before the stop.
        bytes.remove(0, ResultRecord::kSize);
        break;
      case Edit::CorrectDelivered: {
        const qsizetype i = at(40);
        if (i < 0) return;  // not delivered before the stop: nothing to correct
        ResultRecord r = ResultRecord::decode(bytes.constData() + i);
        r.runTime = 140;
        bytes.replace(i, ResultRecord::kSize, r.encode());
        break;
      }
      case Edit::DeleteDelivered: {
        const qsizetype i = at(40);
        if (i < 0) return;
        bytes.remove(i, ResultRecord::kSize);
        break;
      }
    }
    writeBytes(inst.programDataFolder() + kResultsFileName, bytes);
  }
};

TEST_P(OutboxStop, LeavesEachRecordOnTheShareExactlyOnceAndAnEditStands) {
  inst.writeResults({TempInstallation::record(kToday, 1, 1, 10)});
  keepWaiting({40, 41});
  stopDelivery();
  // Whether run 40 reached the share depends on the step at which the child died, and the expected
  // list follows from it.
  const bool delivered40 = [&] {
    for (int t : runTimesOnTheShare())
      if (t == 40) return true;
    return false;
  }();
  edit(GetParam().edit);

  s.currentPupilNo = 3;
  s.currentLevel = 4;
  s.runTime = 43;
  // The share is present for this append, so it delivers what the stop left and records 43 on the
  // share directly.
  EXPECT_FALSE(appendResult(s, clock).keptHere);
  std::vector<int> expected{10, 40, 41};
  if (GetParam().edit == Edit::DeleteFirst) expected.erase(expected.begin());
  if (delivered40 && GetParam().edit == Edit::CorrectDelivered)
    std::replace(expected.begin(), expected.end(), 40, 140);
  if (delivered40 && GetParam().edit == Edit::DeleteDelivered)
    expected.erase(std::find(expected.begin(), expected.end(), 40));
  if (GetParam().withNewRun) expected.push_back(42);
  expected.push_back(43);
  EXPECT_EQ(runTimesOnTheShare(), expected);
  EXPECT_EQ(waitingResultsCount(s), 0);

  // Whatever the stop left behind misleads no later delivery.
  keepWaiting({44});
  EXPECT_EQ(deliverWaitingResults(s), QString());
  EXPECT_EQ(runTimesOnTheShare().back(), 44);
  EXPECT_EQ(runTimesOnTheShare().size(), expected.size() + 1);
}

// Each case gives the step at which the child dies, whether it was recording a new run, and the
// edit made after the stop.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, OutboxStop,
    ::testing::Values(StoppedDelivery{RecordingStep::ShareWritten, false, Edit::None},
                      StoppedDelivery{RecordingStep::ShareFlushed, false, Edit::None},
                      StoppedDelivery{RecordingStep::OutboxTrimmed, false, Edit::None},
                      StoppedDelivery{RecordingStep::RunKept, true, Edit::None},
                      StoppedDelivery{RecordingStep::ShareFlushed, true, Edit::None},
                      StoppedDelivery{RecordingStep::ShareWritten, false, Edit::DeleteFirst},
                      StoppedDelivery{RecordingStep::ShareFlushed, false, Edit::DeleteFirst},
                      StoppedDelivery{RecordingStep::OutboxTrimmed, false, Edit::CorrectDelivered},
                      StoppedDelivery{RecordingStep::OutboxTrimmed, false, Edit::DeleteDelivered},
                      StoppedDelivery{RecordingStep::OutboxTrimmed, true, Edit::DeleteDelivered}));

TEST_F(OutboxFixture, AStoppedDeliveryWhoseRecordsAnotherComputerFollowedIsStillFound) {
  inst.writeResults({TempInstallation::record(kToday, 1, 1, 10)});
  keepWaiting({40});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setRecordingObserver([](RecordingStep step) {
      // Killed after the share is flushed but before the outbox is trimmed, so run 40 is on the
      // share and still waiting here.
      if (step == RecordingStep::ShareFlushed) raise(SIGKILL);
    });
    deliverWaitingResults(s);
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  AppState other = s;
  // With no outbox folder this state acts as another computer that writes straight to the share.
  other.outboxFolder.clear();
  other.currentPupilNo = 8;
  other.currentLevel = 1;
  other.runTime = 20;
  appendResult(other, clock);  // another computer's run lands behind the stopped delivery

  EXPECT_EQ(deliverWaitingResults(s), QString());
  // Run 40 is not appended again: delivery finds it on the share even though another computer's
  // record now follows it.
  EXPECT_EQ(runTimesOnTheShare(), (std::vector<int>{10, 40, 20}));
}

}  // namespace
