// Runs recorded on a school whose data folder is a network share that goes away or hangs, on a real
// mount (the FUSE stand-in): the run is kept on this computer, the program goes on with what it
// knows, and once the share answers again every run is on it exactly once, in order.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <chrono>
#include <future>

#include "core/app_state.h"
#include "core/result_record.h"
#include "core/results_file.h"
#include "core/run_recording.h"
#include "core/tallies.h"
#include "drill/practice_plan.h"
#include "platform/share_lane.h"
#include "support/fakes.h"
#include "support/share_standin.h"
#include "support/temp_installation.h"

namespace {

const double kToday = 46365;  // 2026-12-09

struct ShareFixture : ::testing::Test {
  void SetUp() override {
    KAKEDORI_REQUIRE_SHARE_STANDIN();
    inst.writeResults({TempInstallation::record(kToday, 1, 1, 10), TempInstallation::record(kToday, 2, 1, 11)});
    share = std::make_unique<ShareStandIn>(inst.programDataFolder());
    s.programDataFolder = share->mountPoint();
    s.outboxFolder = inst.outboxFolder();
    s.schoolCode = u"12345"_qs;
    s.judgeDays.fill(7);
    s.overPracticeDays.fill(7);
    clock.set(QDate(2026, 12, 9), QTime(18, 0));
    // What start-up does while the share answers: the outbox's name, and a first load.
    resultsOutboxPath(s);
    loadResults(s, pause);
    ASSERT_EQ(s.resultCount, 2);
  }
  void TearDown() override {
    if (!share) return;
    if (share->isHung()) share->release();
    ShareLane::forProcess().drain(-1);  // nothing of this test goes on into the next
  }
  RecordingReport runOf(int pupil, int runTime) {
    s.currentPupilNo = pupil;
    s.currentLevel = 3;
    s.runTime = runTime;
    s.runAnswers = {};
    clock.advanceSeconds(60);
    return recordRun(s, clock, 3);
  }
  // The run times on the share, read from the backing folder, not through the mount.
  std::vector<int> onTheShare() const {
    std::vector<int> times;
    for (const ResultRecord& r : inst.readResults()) times.push_back(r.runTime);
    return times;
  }

  TempInstallation inst;
  std::unique_ptr<ShareStandIn> share;
  AppState s;
  FakeClock clock;
  FakePause pause{&clock};
};

TEST_F(ShareFixture, ARunFinishedWhileTheShareIsGoneIsKeptCountedAndDeliveredWhenItIsBack) {
  share->vanish();
  const RecordingReport report = runOf(5, 40);
  EXPECT_TRUE(report.keptHere);
  EXPECT_TRUE(report.message.startsWith(kKeptHereText)) << report.message.toStdString();
  EXPECT_EQ(waitingResultsCount(s), 1);

  // The outcome and the menu go on with the runs last read and the one waiting here: no wait for a
  // file that is not found, no end of the program.
  ASSERT_NO_THROW(recountTallies(s, clock, pause));
  EXPECT_TRUE(pause.pauses.empty());
  EXPECT_EQ(s.resultCount, 3);
  EXPECT_EQ(s.totalRuns(3, 5), 1);
  // The pupil was told with the run that the share is gone; the outcome and the menu say no more.
  EXPECT_EQ(takeShareNotice(s), QString());

  const RecordingReport second = runOf(6, 41);
  EXPECT_TRUE(second.keptHere);
  share->comeBack();
  EXPECT_EQ(deliverWaitingResults(s), QString());
  EXPECT_EQ(onTheShare(), (std::vector<int>{10, 11, 40, 41}));
  EXPECT_EQ(waitingResultsCount(s), 0);
  recountTallies(s, clock, pause);
  EXPECT_EQ(s.resultCount, 4);
  EXPECT_EQ(deliverWaitingResults(s), QString());
  EXPECT_EQ(onTheShare().size(), 4u);

  // Gone again while the menu is used: its recount goes on with what it knows, and says so once.
  share->vanish();
  recountTallies(s, clock, pause);
  EXPECT_EQ(s.resultCount, 4);
  EXPECT_EQ(takeShareNotice(s), kShareQuietText);
  recountTallies(s, clock, pause);
  EXPECT_EQ(takeShareNotice(s), QString()) << "the share's silence is told once";
}

TEST_F(ShareFixture, AHungShareIsWaitedForAMomentOnlyAndItsCallLandsOnceWhenItAnswers) {
  share->hang();
  const RecordingReport report = runOf(5, 40);
  EXPECT_TRUE(report.keptHere);
  EXPECT_TRUE(report.message.contains(kShareQuietReason)) << report.message.toStdString();
  EXPECT_TRUE(ShareLane::forProcess().isStuck());

  recountTallies(s, clock, pause);  // gives up at once behind the call still waiting
  EXPECT_EQ(s.resultCount, 3);
  EXPECT_EQ(s.totalRuns(3, 5), 1);
  const RecordingReport second = runOf(6, 41);
  EXPECT_TRUE(second.keptHere);
  EXPECT_EQ(waitingResultsCount(s), 2);

  // The held delivery goes on when the share answers; the next one finds nothing left to send.
  share->release();
  ASSERT_TRUE(ShareLane::forProcess().drain(-1));
  EXPECT_EQ(deliverWaitingResults(s), QString());
  EXPECT_EQ(onTheShare(), (std::vector<int>{10, 11, 40, 41}));
  recountTallies(s, clock, pause);
  EXPECT_EQ(s.resultCount, 4);
  EXPECT_EQ(takeShareNotice(s), QString());
}

// A computer switched off while its run waited for a hung share: the run was on this computer's
// disk, and the next start delivers it once.
TEST_F(ShareFixture, AProgramKilledWhileTheShareHungLosesNothingAndWritesNothingTwice) {
  share->hang();
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    const RecordingReport report = runOf(5, 40);
    const char kept = report.keptHere ? 'k' : 'd';
    if (write(toParent[1], &kept, 1) != 1) _exit(2);
    pause.pauses.clear();
    for (;;) ::pause();  // the pupil looks at the outcome until the computer is switched off
  }
  ::close(toParent[1]);
  char kept = 0;
  ASSERT_EQ(read(toParent[0], &kept, 1), 1) << "the recording never returned";
  EXPECT_EQ(kept, 'k');
  ::close(toParent[0]);
  kill(program, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(program, &status, 0), program);
  EXPECT_TRUE(WIFSIGNALED(status));

  share->comeBack();
  EXPECT_EQ(waitingResultsCount(s), 1);
  EXPECT_EQ(deliverWaitingResults(s), QString());
  EXPECT_EQ(deliverWaitingResults(s), QString());
  EXPECT_EQ(onTheShare(), (std::vector<int>{10, 11, 40}));
  EXPECT_EQ(waitingResultsCount(s), 0);
}

// A practice starts by reading the pupil's part of the answer log and 練習指定.txt: on a hung share
// both give up after the lane's moment, so the pupil's screen is not held, and say they did.
TEST_F(ShareFixture, APracticeStartingOnAHungShareIsNotHeld) {
  share->hang();
  auto start = std::async(std::launch::async, [this] {
    bool answered = true;
    readFactHistories(s, pause, 5, kToday - 29, kToday, nullptr, &answered);
    return std::make_pair(answered, assignedFacts(s, 5).size());
  });
  const bool returned = start.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  if (!returned) share->release();
  ASSERT_TRUE(returned) << "the practice's start waited for the hung share";
  const auto [answered, assigned] = start.get();
  EXPECT_FALSE(answered);
  EXPECT_EQ(assigned, 0u);
  EXPECT_EQ(takeShareNotice(s), kShareQuietText);
}

}  // namespace
