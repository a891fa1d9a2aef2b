/*
 * Tests readAnswerLog, which walks the answer log of fixed-size records and hands each plausible
 * record that passes an AnswerLogFilter to a callback. The read returns an AnswerLogReading that
 * counts delivered and damaged records and the bytes read. The fixture points AppState at a
 * temporary installation and writes raw bytes to the log path. readAll collects the delivered
 * records and keeps the last reading for checks. FakePause advances a FakeClock and records each
 * pause, so waiting on another computer's write lock is observed without real delay.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "core/answer_log_reader.h"
#include "core/app_state.h"
#include "platform/file_error.h"
#include "support/answer_log_file.h"
#include "support/fakes.h"
#include "support/held_write_lock.h"
#include "support/temp_installation.h"

namespace {
const double kToday = 46365;  // 2026-12-09
using Result = AnswerRecord::Result;

struct AnswerLogFixture : ::testing::Test {
  AnswerLogFixture() { s.programDataFolder = inst.programDataFolder(); }
  void write(const QByteArray& bytes) { writeAnswerLog(answerLogPath(s), bytes); }
  std::vector<AnswerRecord> readAll(const AnswerLogFilter& filter = {}) {
    std::vector<AnswerRecord> seen;
    // Every read goes through here, so each test checks `last` for the read it has just made.
    last = readAnswerLog(s, pause, filter, [&seen](const AnswerRecord& a) { seen.push_back(a); });
    return seen;
  }
  TempInstallation inst;
  AppState s;
  FakeClock clock;
  FakePause pause{&clock};
  AnswerLogReading last;
};
}  // namespace

TEST_F(AnswerLogFixture, AMissingLogGivesNoAnswersAndIsNotCreated) {
  EXPECT_TRUE(readAll().empty());
  EXPECT_EQ(last.damaged, 0);
  EXPECT_FALSE(QFileInfo::exists(answerLogPath(s)));
}

// Three whole records are damaged: multiplier 21 is out of range, Result(7) is no result, and the
// 32 bytes of 0xff fill one record. The 17-byte tail is shorter than a record, so it is neither
// delivered nor counted.
TEST_F(AnswerLogFixture, DamagedRecordsAreSkippedAndCountedAndAPartialTailIgnored) {
  AnswerRecord badMultiplier = answerOf(kToday, 2, 12, 21);
  AnswerRecord badResult = answerOf(kToday, 3, 12, 5);
  badResult.result = Result(7);
  const AnswerRecord good1 = answerOf(kToday, 1, 11, 3);
  const AnswerRecord good2 = answerOf(kToday - 1, 4, 13, 20, Result::Wrong, 4000);
  QByteArray bytes = answerLogBytes({good1, badMultiplier, good2, badResult});
  bytes += QByteArray(32, '\xff');                  // a record of nothing but damage
  bytes += good1.encode().left(17);                 // an append cut short
  write(bytes);

  EXPECT_EQ(readAll(), (std::vector<AnswerRecord>{good1, good2}));
  EXPECT_EQ(last.delivered, 2);
  EXPECT_EQ(last.damaged, 3);
  // With a count of zero the notice is empty, so nothing is shown when the log is sound.
  EXPECT_EQ(damagedAnswersNotice(3), u"解答記録.dat に読めない記録が 3件ありました。その記録は使わずに表示しています。"_qs);
  EXPECT_TRUE(damagedAnswersNotice(0).isEmpty());
}

TEST_F(AnswerLogFixture, FiltersByDatesPupilsAndPredicateWhileReading) {
  std::vector<AnswerRecord> answers;
  for (int day = 0; day < 5; ++day)
    for (int pupil = 1; pupil <= 3; ++pupil) answers.push_back(answerOf(kToday - day, pupil, 11, day + 1));
  write(answerLogBytes(answers));

  AnswerLogFilter filter;
  filter.firstDate = kToday - 2;
  filter.lastDate = kToday - 1;
  filter.onlyPupil(2);
  // Days 1 and 2, pupil 2: indexes 1*3+1 = 4 and 2*3+1 = 7, in file order.
  EXPECT_EQ(readAll(filter), (std::vector<AnswerRecord>{answers[4], answers[7]}));

  AnswerLogFilter odd;
  odd.accepts = [](const AnswerRecord& a) { return a.multiplier % 2 == 1; };
  // The pupil mask has kMaxPupil+1 entries and is indexed directly by pupil number.
  odd.pupils.assign(kMaxPupil + 1, false);
  odd.pupils[1] = odd.pupils[3] = true;
  // Multipliers 1, 3 and 5 are odd, so days 0, 2 and 4 pass the predicate.
  EXPECT_EQ(readAll(odd).size(), 6u);  // days 0, 2, 4 for pupils 1 and 3
}

TEST_F(AnswerLogFixture, ALogSpanningSeveralChunksIsReadWhole) {
  // Over two chunks of 1 MiB, ending in the middle of the third.
  const int count = (2 << 20) / AnswerRecord::kSize + 1234;
  QByteArray bytes;
  bytes.reserve(qsizetype(count) * AnswerRecord::kSize);
  // Pupil numbers cycle through 1..5000, so each record stays in range and the pupil sum checks
  // that no record was lost or read twice across a chunk boundary.
  for (int i = 0; i < count; ++i) bytes += answerOf(kToday, 1 + i % 5000, 11 + i % 3, 1 + i % 20).encode();
  write(bytes);
  qint64 pupilSum = 0, expectedSum = 0;
  for (int i = 0; i < count; ++i) expectedSum += 1 + i % 5000;
  last = readAnswerLog(s, pause, {}, [&pupilSum](const AnswerRecord& a) { pupilSum += a.pupilNo; });
  EXPECT_EQ(last.delivered, count);
  EXPECT_EQ(pupilSum, expectedSum);
}

TEST_F(AnswerLogFixture, AWriterOnAnotherComputerIsWaitedForEverySecond) {
  write(answerLogBytes({answerOf(kToday, 1, 11, 1)}));
  HeldWriteLock otherComputer(answerLogPath(s));
  ASSERT_TRUE(otherComputer.held());
  // The other computer's lock is released during the second pause, so the reader has to wait
  // exactly twice.
  pause.onPause = [&](int) {
    if (pause.pauses.size() == 2) otherComputer.release();
  };
  EXPECT_EQ(readAll().size(), 1u);
  EXPECT_EQ(pause.pauses, (std::vector<int>{1000, 1000}));
}

// A log of 400 days in time order, with a late run's answers (from an outbox, six days old) among
// today's and a stretch of damage in the period: a 30-day read finds every answer of the period and
// reads little more than the period's part.
TEST_F(AnswerLogFixture, APeriodIsReadFromItsStartFoundByBisection) {
  std::vector<AnswerRecord> answers;
  for (int day = 399; day >= 0; --day)
    for (int i = 0; i < 100; ++i) answers.push_back(answerOf(kToday - day, 1 + i % 7, 11 + i % 3, 1 + i % 20));
  const AnswerRecord late = answerOf(kToday - 6, 9, 13, 13, Result::Wrong);
  // The late answers are dated six days back but sit after the last day's records, so the log's
  // dates are not strictly in order.
  for (int i = 0; i < 40; ++i) answers.push_back(late);
  for (int i = 0; i < 50; ++i) answers.push_back(answerOf(kToday, 2, 12, 12));
  QByteArray bytes = answerLogBytes(answers);
  // This covers 300 records from 1500 before the end, which falls within the last 30 days, so the
  // bisection meets damage inside the period.
  bytes.replace(qsizetype(answers.size() - 1500) * AnswerRecord::kSize, 300 * AnswerRecord::kSize,
                QByteArray(300 * AnswerRecord::kSize, '\xff'));
  write(bytes);
  std::vector<AnswerRecord> whole = readAll();
  // An unfiltered read takes the whole file, damage included.
  ASSERT_EQ(last.bytesRead, bytes.size());

  // Periods whose first day lies in the middle of a bisection window, at the late answers' date and
  // at the log's first day.
  for (int days : {30, 7, 6, 400}) {
    SCOPED_TRACE(days);
    AnswerLogFilter period;
    period.firstDate = kToday - (days - 1);
    std::vector<AnswerRecord> expected;
    for (const AnswerRecord& a : whole)
      if (a.date >= period.firstDate) expected.push_back(a);
    EXPECT_EQ(readAll(period), expected);
    const qint64 periodBytes = qint64(expected.size()) * AnswerRecord::kSize;
    if (days < 400) {
      // The bound allows kLateAnswerDays+2 days of 100 records before the period, plus 16*4096
      // bytes of slack. The 400-day period starts at the log's first day, so it is read whole
      // anyway.
      EXPECT_LT(last.bytesRead, periodBytes + (kLateAnswerDays + 2) * 100 * AnswerRecord::kSize + 16 * 4096);
    }
  }
}

// With no plausible date before the one good record, the start of the period cannot be located, so
// the reader falls back to scanning the whole log.
TEST_F(AnswerLogFixture, APeriodOfALogWithNoReadableDatesIsReadWhole) {
  QByteArray bytes(1000 * AnswerRecord::kSize, '\xff');
  bytes += answerLogBytes({answerOf(kToday, 1, 11, 1)});
  write(bytes);
  AnswerLogFilter period;
  period.firstDate = kToday - 29;
  EXPECT_EQ(readAll(period).size(), 1u);
  EXPECT_EQ(last.damaged, 1000);
}
