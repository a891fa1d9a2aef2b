/*
 * Tests editing the shared results file: parsing a correction from two input fields, rewriting a
 * record in place, and deleting one by moving the rest up, with the locks, leftover copy and
 * deletion note that let a killed deletion be finished at the next start. OtherComputer forks a
 * child process to act as a second machine and reads /proc/locks to tell when that child is
 * blocked on a file lock. Tests hold locks, kill children at chosen steps or moments, and compare
 * the file byte for byte. deleteRecord takes a step callback that tests use to act, or to die, at
 * each DeletionStep.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTextStream>
#include <functional>

#include "core/app_state.h"
#include "core/deletion_note.h"
#include "core/result_record.h"
#include "core/results_file.h"
#include "support/fakes.h"
#include "support/held_write_lock.h"
#include "support/qstring_printer.h"
#include "support/temp_installation.h"
#include "teacher/record_edit.h"

namespace {

const double kToday = 46365;  // 2026-12-09

// A file that cannot be opened, as when it does not exist, reads as empty.
QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A trailing partial record is cut off first, then record recordNo (counted from 1) is removed: 10
// records and 7 stray bytes with recordNo 3 leave records 1, 2 and 4 to 10.
QByteArray withoutRecord(const QByteArray& bytes, int recordNo) {
  QByteArray rest = bytes.left(bytes.size() / ResultRecord::kSize * ResultRecord::kSize);
  return rest.remove(qsizetype(recordNo - 1) * ResultRecord::kSize, ResultRecord::kSize);
}

// Another computer of the school: a child process running one action on the files.
class OtherComputer {
 public:
  // The child runs the action on its own copy of the parent's memory and ends with _exit(0), which
  // skips the parent's exit handlers and test teardown; the parent returns at once.
  explicit OtherComputer(const std::function<void()>& action) {
    pid_ = fork();
    if (pid_ == 0) {
      action();
      _exit(0);
    }
  }
  // Waiting in the destructor reaps the child, so none is left running past its test.
  ~OtherComputer() { wait(); }

  // True once the process waits for a lock held by someone else; false when it ended instead.
  bool waitsForALock() const {
    // Up to 1000 tries 5 ms apart, about five seconds. WNOWAIT only looks at an exit without
    // reaping it, so wait() can still read the status. With WNOHANG a running child returns 0 with
    // si_pid left 0, hence the pid check.
    for (int tries = 0; tries < 1000; ++tries) {
      if (listedAsWaiting()) return true;
      siginfo_t info{};
      if (waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_) return false;
      usleep(5000);
    }
    return false;
  }

  void kill() const {
    // SIGKILL allows no cleanup; the lock is released only because the process dies.
    if (pid_ > 0) ::kill(pid_, SIGKILL);
  }

  // Waits for the end; the exit status, or -signal when a signal ended it.
  int wait() {
    if (pid_ > 0) {
      int status = 0;
      waitpid(pid_, &status, 0);
      // A child killed by SIGKILL gives -SIGKILL; a normal end gives its exit code.
      status_ = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
      // A later wait, or the destructor, then returns the stored status without waiting again.
      pid_ = -1;
    }
    return status_;
  }

 private:
  // A blocked lock request is listed with "->" before it, with the waiting process's id.
  bool listedAsWaiting() const {
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
      const QList<QByteArray> fields = line.simplified().split(' ');
      // After simplified(), a blocked entry splits as number, "->", lock type, mode, access and
      // the waiting process's id, which is field 5.
      if (fields.size() > 5 && fields[1] == "->" && fields[5].toInt() == pid_) return true;
    }
    return false;
  }

  pid_t pid_ = -1;
  int status_ = 0;
};

// The state points at a temporary installation, and the copy and note paths are derived from it.
struct EditFixture : ::testing::Test {
  EditFixture() {
    s.programDataFolder = inst.programDataFolder();
    s.schoolCode = u"12345"_qs;
  }

  // Records 1..count: pupil k % 3 + 1, level k % 25 + 1, time 100 + k, each at its own time of day.
  void writeRecords(int count) {
    std::vector<ResultRecord> rs;
    for (int k = 1; k <= count; ++k)
      rs.push_back(TempInstallation::record(kToday - k, k % 3 + 1, k % 25 + 1, 100 + k, k / 100.0));
    inst.writeResults(rs);
  }
  OpenedRecord opened(int recordNo) const {
    // The record number with its first 44 bytes as they are now: what an editor saw on opening it.
    // An edit that finds other bytes in that slot refuses.
    return {recordNo, fileBytes(inst.resultsPath()).mid(qsizetype(recordNo - 1) * ResultRecord::kSize, 44)};
  }
  QByteArray results() const { return fileBytes(inst.resultsPath()); }
  // The copy of the whole file that a deletion writes before it changes anything.
  QByteArray copy() const { return fileBytes(resultsCopyPath(s)); }
  bool copyExists() const { return QFile::exists(resultsCopyPath(s)); }

  TempInstallation inst;
  AppState s;
};

}  // namespace

// The pupil number is the part before '/', and full-width digits count. Times are rounded half to
// even: 12.5 goes to 12, 13.5 to 14. Pupil 0 and 5001, time -1 and 100000, an empty time, letters
// and a unit are all refused.
TEST(CorrectionInput, ReadsThePupilBeforeTheSlashAndRoundsTheTimeOrRefuses) {
  struct Case {
    QString pupil;
    QString time;
    std::optional<std::pair<int, int>> expected;
  };
  const Case cases[] = {
      {u"12 /  山田"_qs, u"85"_qs, std::pair{12, 85}},
      {u"12 /  山田"_qs, u"12.5"_qs, std::pair{12, 12}},  // halves go to the even neighbour
      {u"12 /  山田"_qs, u"13.5"_qs, std::pair{12, 14}},
      {u"１２ / 全角"_qs, u" ８５ "_qs, std::pair{12, 85}},
      {u"7/"_qs, u"99999"_qs, std::pair{7, 99999}},
      {u"12 山田"_qs, u"85"_qs, std::nullopt},  // no "/"
      {u" /  山田"_qs, u"85"_qs, std::nullopt},
      {u"0 /  x"_qs, u"85"_qs, std::nullopt},
      {u"5001 /  x"_qs, u"85"_qs, std::nullopt},
      {u"12 /  山田"_qs, u""_qs, std::nullopt},
      {u"12 /  山田"_qs, u"abc"_qs, std::nullopt},
      {u"12 /  山田"_qs, u"85秒"_qs, std::nullopt},
      {u"12 /  山田"_qs, u"-1"_qs, std::nullopt},
      {u"12 /  山田"_qs, u"100000"_qs, std::nullopt},
      {u"12 /  山田"_qs, u"1e12"_qs, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Correction> got = parseCorrection(c.pupil, c.time);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.pupil.toStdString() << " " << c.time.toStdString();
    if (got) {
      EXPECT_EQ(got->pupilNo, c.expected->first);
      EXPECT_EQ(got->runTime, c.expected->second);
    }
  }
}

TEST_F(EditFixture, ACorrectionRewritesOnlyThePupilAndTheTimeOfItsRecord) {
  writeRecords(5);
  const QByteArray before = results();
  ASSERT_EQ(correctRecord(s, opened(3), {2, 77}), EditResult::Done);
  QByteArray expected = before;
  // Record 3 starts two records in; only the two bytes at offset 16 and the four at offset 20 in
  // it may change.
  const qsizetype at = 2 * ResultRecord::kSize;
  expected.replace(at + 16, 2, QByteArray::fromHex("0200"));
  expected.replace(at + 20, 4, QByteArray::fromHex("4d000000"));
  EXPECT_EQ(results(), expected);

  const QByteArray corrected = results();
  // Writing the values the record already holds changes no byte.
  EXPECT_EQ(correctRecord(s, opened(3), {2, 77}), EditResult::Done);
  EXPECT_EQ(results(), corrected) << "keeping pupil and time rewrites the record byte for byte";
}

TEST_F(EditFixture, ARecordChangedOrMovedSinceItWasOpenedIsLeftAlone) {
  writeRecords(5);
  OpenedRecord third = opened(3);
  ASSERT_EQ(deleteRecord(s, opened(1)), EditResult::Done);  // another teacher, meanwhile
  const QByteArray now = results();
  // Deleting record 1 moved record 4 into slot 3, so the opened bytes no longer match. Slot 9 lies
  // beyond the four records left. Each refusal writes nothing and leaves no copy.
  EXPECT_EQ(correctRecord(s, third, {2, 77}), EditResult::RecordChanged);
  EXPECT_EQ(deleteRecord(s, third), EditResult::RecordChanged);
  EXPECT_EQ(deleteRecord(s, {9, third.bytes}), EditResult::RecordChanged);
  EXPECT_EQ(results(), now);
  EXPECT_FALSE(copyExists());
}

TEST_F(EditFixture, ACorrectionWaitsForAnotherComputersWriteLock) {
  writeRecords(3);
  const OpenedRecord second = opened(2);
  HeldWriteLock other(inst.resultsPath());
  ASSERT_TRUE(other.held());
  const QByteArray before = results();
  // The child is a separate process, so the lock held here blocks it; the file must stay as it was
  // until release.
  OtherComputer teacher([&] { correctRecord(s, second, {1, 50}); });
  ASSERT_TRUE(teacher.waitsForALock());
  EXPECT_EQ(results(), before);
  other.release();
  EXPECT_EQ(teacher.wait(), 0);
  // The correction lands once the lock is freed; index 1 is record 2.
  EXPECT_EQ(inst.readResults()[1].runTime, 50);
}

TEST_F(EditFixture, DeletingARecordMovesTheRecordsBehindItUpByOne) {
  struct Case {
    int count;
    int deleted;
  };
  // Deletion from the middle, of the last record and of the only one; each round writes the file
  // afresh.
  for (const Case c : {Case{10, 5}, Case{10, 10}, Case{1, 1}}) {
    writeRecords(c.count);
    const QByteArray before = results();
    ASSERT_EQ(deleteRecord(s, opened(c.deleted)), EditResult::Done) << c.count << "/" << c.deleted;
    EXPECT_EQ(results(), withoutRecord(before, c.deleted)) << c.count << "/" << c.deleted;
    EXPECT_FALSE(copyExists());
  }
}

TEST_F(EditFixture, ADeletionDropsATrailingPartialRecord) {
  writeRecords(4);
  inst.appendRawBytes("partial");
  const QByteArray before = results();
  ASSERT_EQ(deleteRecord(s, opened(2)), EditResult::Done);
  EXPECT_EQ(results(), withoutRecord(before, 2));
}

// At CopyFlushed the deletion still holds its lock, and the callback starts a pupil's append and
// waits until it is seen blocked. The append can only land after the deletion ends, so it goes
// behind the five records left and the size comes out as before.
TEST_F(EditFixture, ARecordAppendedByAnotherComputerDuringADeletionIsKept) {
  writeRecords(6);
  const QByteArray before = results();
  AppState otherState;
  otherState.programDataFolder = s.programDataFolder;
  otherState.schoolCode = s.schoolCode;
  otherState.currentPupilNo = 2;
  otherState.currentLevel = 7;
  otherState.runTime = 4321;
  FakeClock otherClock;
  std::unique_ptr<OtherComputer> pupil;
  bool appendWaited = false;
  const EditResult result = deleteRecord(s, opened(3), [&](DeletionStep step) {
    if (step != DeletionStep::CopyFlushed) return;
    pupil = std::make_unique<OtherComputer>([&] { appendResult(otherState, otherClock); });
    appendWaited = pupil->waitsForALock();
  });
  ASSERT_EQ(result, EditResult::Done);
  EXPECT_TRUE(appendWaited) << "the append must wait for the deletion's lock";
  ASSERT_EQ(pupil->wait(), 0);
  const QByteArray after = results();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.left(5 * ResultRecord::kSize), withoutRecord(before, 3));
  const ResultRecord appended = ResultRecord::decode(after.constData() + 5 * ResultRecord::kSize);
  EXPECT_EQ(appended.runTime, 4321);
  EXPECT_EQ(appended.level, 7);
}

TEST_F(EditFixture, ADeletionKilledAtAnyStepLeavesEveryOtherRecordOnDisk) {
  // A killed deletion may leave the original, the records moved up with the last one still
  // doubled, or the rebuilt file. Once the note is written, the next start rebuilds from the copy;
  // before that, it keeps the original.
  enum class File { Original, Shifted, Rebuilt };  // Shifted: moved up, the last record still doubled
  struct Case {
    DeletionStep step;
    const char* name;
    File file;
    bool copyLeft;  // the copy then holds every record
    File recovered;  // what the next start makes of it
  };
  const Case cases[] = {
      {DeletionStep::Locked, "locked", File::Original, false, File::Original},
      {DeletionStep::CopyWritten, "copy written", File::Original, true, File::Original},
      {DeletionStep::CopyFlushed, "copy flushed", File::Original, true, File::Original},
      {DeletionStep::NoteWritten, "note written", File::Original, true, File::Rebuilt},
      {DeletionStep::Rewritten, "rewritten", File::Shifted, true, File::Rebuilt},
      {DeletionStep::Truncated, "truncated", File::Rebuilt, true, File::Rebuilt},
      {DeletionStep::Flushed, "flushed", File::Rebuilt, true, File::Rebuilt},
      {DeletionStep::CopyRemoved, "copy removed", File::Rebuilt, false, File::Rebuilt},
      {DeletionStep::NoteRemoved, "note removed", File::Rebuilt, false, File::Rebuilt},
  };
  for (const bool appendedSince : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(appendedSince ? "another computer appended since" : "nothing appended since");
      QFile::remove(resultsCopyPath(s));
      QFile::remove(deletionNotePath(s));
      writeRecords(40);
      const QByteArray before = results();
      const QByteArray rebuilt = withoutRecord(before, 17);
      // Indexed by File: the original, the moved-up records plus the old last record again, and
      // the file without record 17.
      const QByteArray expected[] = {before, rebuilt + before.right(ResultRecord::kSize), rebuilt};
      const OpenedRecord doomed = opened(17);
      OtherComputer teacher([&] {
        deleteRecord(s, doomed, [&](DeletionStep step) {
          // raise(SIGKILL) ends the child at this step with no cleanup, as a power cut would.
          if (step == c.step) raise(SIGKILL);
        });
      });
      ASSERT_EQ(teacher.wait(), -SIGKILL);
      EXPECT_EQ(results(), expected[int(c.file)]);
      EXPECT_EQ(copyExists(), c.copyLeft);
      // A copy left over holds every record, and while it is there any deletion refuses with
      // CopyLeftOver and writes nothing.
      if (c.copyLeft) {
        EXPECT_EQ(copy(), before);
        // No further deletion runs over the copy until the next start has dealt with it.
        const QByteArray now = results();
        EXPECT_EQ(deleteRecord(s, opened(1)), EditResult::CopyLeftOver);
        EXPECT_EQ(results(), now);
      }
      // Another computer's run lands while the deletion lies stopped.
      const ResultRecord late = TempInstallation::record(kToday, 2, 5, 77, 0.9);
      QByteArray withLate = results();
      if (appendedSince) {
        // A partial record is trimmed before the late run is added, as an append would, so the
        // recovered file must keep it after the rebuilt records.
        withLate = withLate.left(withLate.size() / ResultRecord::kSize * ResultRecord::kSize) + late.encode();
        QFile file(inst.resultsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(withLate);
      }

      // Recovery returns a message only when a copy was left. It removes the copy and the note, so
      // a second call has nothing to do.
      const QString told = finishInterruptedDeletion(s);
      const QByteArray afterwards = expected[int(c.recovered)] + (appendedSince ? late.encode() : QByteArray());
      EXPECT_EQ(results(), afterwards);
      EXPECT_FALSE(copyExists());
      EXPECT_FALSE(QFile::exists(deletionNotePath(s)));
      EXPECT_EQ(told.isEmpty(), !c.copyLeft) << told.toStdString();
      EXPECT_FALSE(told.contains(u"見比べ"_qs));
      EXPECT_TRUE(leftoverCopyNotice(s).isEmpty());
      EXPECT_EQ(finishInterruptedDeletion(s), QString());  // once done, done
    }
}

// The child corrects record 17 without end, switching between two corrections, and is killed after
// 2 ms in the first round up to 18.5 ms in the last. The record must then be the original or one
// whole correction, never one correction's pupil with the other's time.
TEST_F(EditFixture, ACorrectionKilledAtAnyMomentLeavesEveryRecordWhole) {
  writeRecords(40);
  constexpr qsizetype kAt = 16 * ResultRecord::kSize;  // record 17
  // The corrections the teacher's computer makes over and over: each pupil goes with its own time.
  const Correction choices[] = {{1, 111}, {2, 2222}};
  for (int round = 0; round < 12; ++round) {
    const QByteArray before = results();
    OtherComputer teacher([&] {
      // The loop has no exit; only the kill ends it.
      for (int k = 0;; ++k) correctRecord(s, opened(17), choices[k % 2]);
    });
    usleep(useconds_t(2000 + round * 1500));
    teacher.kill();
    ASSERT_EQ(teacher.wait(), -SIGKILL);

    const QByteArray now = results();
    ASSERT_EQ(now.size(), before.size()) << "round " << round;
    const ResultRecord corrected = ResultRecord::decode(now.constData() + kAt);
    const bool whole = now.mid(kAt, ResultRecord::kSize) == before.mid(kAt, ResultRecord::kSize) ||
                       (corrected.pupilNo == 1 && corrected.runTime == 111) ||
                       (corrected.pupilNo == 2 && corrected.runTime == 2222);
    EXPECT_TRUE(whole) << "round " << round << ": pupil " << corrected.pupilNo << ", time " << corrected.runTime;
    // Every other byte of the file is as it was.
    QByteArray masked = now;
    // Putting the old record 17 back must give the old file, so no other byte was touched.
    masked.replace(kAt, ResultRecord::kSize, before.mid(kAt, ResultRecord::kSize));
    EXPECT_EQ(masked, before) << "round " << round;
    // The lock died with the process: the next correction goes ahead.
    EXPECT_EQ(correctRecord(s, opened(17), {3, 333}), EditResult::Done);
  }
}
