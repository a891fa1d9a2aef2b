/*
 * Builds a temporary installation whose results file holds two encoded run records, then records a
 * three-answer practice for pupil 7. It checks that the results file's bytes are unchanged, that
 * the answer log reads back the three answers at the practice level stamped with the clock's time,
 * and that the pupil's fact histories steer the next practice choice.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/answer_log_reader.h"
#include "core/app_state.h"
#include "core/results_file.h"
#include "drill/practice_plan.h"
#include "drill/practice_record.h"
#include "support/answer_log_file.h"
#include "support/fakes.h"
#include "support/temp_installation.h"

namespace {
// A file that cannot be opened yields an empty array, so a missing results file fails the byte
// comparison rather than stopping the test.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

// A practice's answers reach the log at the practice level and count in the pupil's next choice; the
// results file stays byte for byte as it was.
TEST(PracticeRecord, AppendsToTheAnswerLogAndLeavesTheResultsFileAsItWas) {
  TempInstallation inst;
  AppState s;
  s.programDataFolder = inst.programDataFolder();
  s.outboxFolder = inst.root() + QStringLiteral("/local/");
  ASSERT_TRUE(QDir().mkpath(s.outboxFolder));
  FakeClock clock(QDateTime(QDate(2026, 12, 9), QTime(16, 30)));
  FakePause pause{&clock};
  ResultRecord run;
  run.date = 46360;
  run.timeOfDay = 0.5;
  run.pupilNo = 7;
  run.level = 3;
  run.runTime = 42;
  run.schoolCode = "12345";
  {
    QFile file(resultsPath(s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two identical records make the file exactly 2 × kSize bytes, which is checked before the
    // practice is recorded.
    file.write(run.encode() + run.encode());
  }
  const QByteArray results = bytesOf(resultsPath(s));
  ASSERT_EQ(results.size(), 2 * ResultRecord::kSize);

  const std::vector<AnswerRecord> answers = {
      answerOf(0, 0, 12, 17, AnswerRecord::Result::Wrong, 6100),
      answerOf(0, 0, 12, 17, AnswerRecord::Result::RightOnRetry, 3000),
      answerOf(0, 0, 13, 4, AnswerRecord::Result::Right, 2500)};
  EXPECT_TRUE(recordPractice(s, clock, 7, answers).isEmpty());

  EXPECT_EQ(bytesOf(resultsPath(s)), results);
  std::vector<AnswerRecord> logged;
  const AnswerLogReading reading =
      readAnswerLog(s, pause, {}, [&logged](const AnswerRecord& a) { logged.push_back(a); });
  EXPECT_EQ(reading.damaged, 0);
  ASSERT_EQ(logged.size(), 3u);
  for (const AnswerRecord& a : logged) {
    EXPECT_EQ(a.level, AnswerRecord::kPracticeLevel);
    EXPECT_EQ(a.pupilNo, 7);
    EXPECT_EQ(a.date, clock.dateNumber());
    EXPECT_EQ(a.timeOfDay, clock.timeOfDay());
  }
  // The histories cover date numbers from today minus 29 to today, so they include the answers
  // just stamped with today's date.
  const FactHistories histories = readFactHistories(s, pause, 7, clock.dateNumber() - 29, clock.dateNumber());
  // 12×17 appears twice among the answers but only once in the expected choice.
  EXPECT_EQ(choosePractice(histories, {}).facts, (std::vector<Problem>{{12, 17}, {13, 4}}));
}
