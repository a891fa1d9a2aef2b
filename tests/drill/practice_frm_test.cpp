/*
 * Drives the practice screen through the test app with keys, as a pupil would. SetUp loads the
 * installation and chooses pupil 1. open shows the practice screen through the navigator and
 * returns it behind a QPointer, and logged reads back every answer on the answer log. The tests
 * check a practice's problems, outcome and buttons, and that the log grows by one practice-level
 * answer per problem while the results file keeps its bytes. They also check the one-line refusal
 * when there is nothing to practise.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "core/answer_log_reader.h"
#include "core/result_record.h"
#include "core/results_file.h"
#include "core/screen_names.h"
#include "drill/practice_frm.h"
#include "support/answer_log_file.h"
#include "support/test_app.h"

namespace {
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PracticeScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    app.loadInstallation();
    app.state->pupilName[1] = QStringLiteral("山田太郎");
    app.choosePupil(1);
  }
  std::vector<AnswerRecord> logged() {
    std::vector<AnswerRecord> all;
    readAnswerLog(*app.state, app.pause, {}, [&all](const AnswerRecord& a) { all.push_back(a); });
    return all;
  }
  QPointer<PracticeFrm> open() {
    app.navigator.show(screens::kPractice);
    return app.screen<PracticeFrm>(screens::kPractice);
  }
  TestApp app;
};
}  // namespace

// Typed as a pupil would, every third answer wrong and gone past with "+" twice: 20 problems, the
// outcome with the facts' times, every answer on the log at the practice level, and the results file
// byte for byte as it was. "もう一度" starts afresh; 0 goes back to the menu.
TEST_F(PracticeScreen, APracticeIsTypedLoggedAndWritesNoResult) {
  const double today = app.clock.dateNumber();
  std::vector<AnswerRecord> history;
  // Six facts of 12, each wrong two days ago and right yesterday in 5.1 to 5.6 seconds, so the
  // choice holds all six.
  for (int x = 1; x <= 6; ++x) {
    history.push_back(answerOf(today - 2, 1, 12, x, AnswerRecord::Result::Wrong, 7000));
    history.push_back(answerOf(today - 1, 1, 12, x, AnswerRecord::Result::Right, 5000 + 100 * x));
  }
  writeAnswerLog(answerLogPath(*app.state), answerLogBytes(history));
  {
    ResultRecord run;
    run.date = today - 1;
    run.pupilNo = 1;
    run.level = 3;
    run.runTime = 40;
    // Appending a run gives the results file bytes to compare after the practice, which must leave
    // them unchanged.
    QFile file(resultsPath(*app.state));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(run.encode());
  }
  const QByteArray results = bytesOf(resultsPath(*app.state));
  ASSERT_FALSE(results.isEmpty());

  QPointer<PracticeFrm> practice = open();
  ASSERT_TRUE(practice);
  EXPECT_EQ(app.current(), screens::kPractice);
  EXPECT_EQ(practice->titleLabel->text(), u"苦手練習"_qs);
  EXPECT_EQ(practice->choice().facts.size(), 6u);
  for (int n = 0; n < 20; ++n) {
    ASSERT_TRUE(practice->multiplicandLabel->isVisibleTo(practice));
    const int product = practice->multiplicandLabel->text().toInt() * practice->multiplierLabel->text().toInt();
    EXPECT_EQ(practice->remainingLabel->text().toInt(), 20 - n);
    // Every answer takes 2.5 seconds on the fake clock.
    app.clock.advanceMs(2500);
    // n = 0, 3, 6, 9, 12, 15, 18 gives seven wrong answers, the count the outcome shows.
    if (n % 3 == 0) {
      // After this wrong answer the right one is shown and the screen waits for "+" twice before
      // going on.
      QTest::keyClicks(practice, u"1 "_qs);
      EXPECT_EQ(practice->rightAnswerLabel->text().toInt(), product);
      EXPECT_TRUE(practice->plusPrompt->isVisibleTo(practice));
      QTest::keyClicks(practice, u"++"_qs);
    } else {
      QTest::keyClicks(practice, QString::number(product) + u' ');
    }
  }
  ASSERT_TRUE(practice->outcomeLabel->isVisibleTo(practice));
  const QString outcome = practice->outcomeLabel->text();
  EXPECT_TRUE(outcome.startsWith(u"20問　まちがい 7問"_qs)) << outcome.toStdString();
  // 12×1 was answered yesterday in 5000 + 100 ms, shown as 5.1 seconds before the arrow.
  EXPECT_TRUE(outcome.contains(u"12×1　5.1秒 → "_qs)) << outcome.toStdString();
  EXPECT_TRUE(practice->menuButton->isVisibleTo(practice));
  EXPECT_TRUE(practice->againButton->isVisibleTo(practice));

  EXPECT_EQ(bytesOf(resultsPath(*app.state)), results);
  const std::vector<AnswerRecord> log = logged();
  // The twelve earlier answers plus one for each of the 20 problems.
  ASSERT_EQ(log.size(), history.size() + 20);
  for (std::size_t i = history.size(); i < log.size(); ++i) {
    EXPECT_EQ(log[i].level, AnswerRecord::kPracticeLevel);
    EXPECT_EQ(log[i].pupilNo, 1);
    EXPECT_EQ(log[i].date, today);
  }

  practice->againButton->click();
  EXPECT_FALSE(practice->outcomeLabel->isVisibleTo(practice));
  EXPECT_EQ(practice->remainingLabel->text(), u"20"_qs);
  QTest::keyClick(practice, Qt::Key_0);  // a digit typed while practising is an answer, not the way out
  EXPECT_EQ(app.current(), screens::kPractice);
}

// With no answers yet there is nothing to practise: one friendly line, and Escape or "メニューへ" back.
TEST_F(PracticeScreen, APupilWithNoAnswersIsToldInOneLine) {
  QPointer<PracticeFrm> practice = open();
  ASSERT_TRUE(practice);
  EXPECT_TRUE(practice->messageLabel->isVisibleTo(practice));
  EXPECT_EQ(practice->messageLabel->text(), practiceRefusalText(PracticeChoice::Outcome::NoAnswers));
  EXPECT_FALSE(practice->multiplicandLabel->isVisibleTo(practice));
  EXPECT_TRUE(logged().empty());
  // Escape leaves the refusal line for the pupil menu.
  QTest::keyClick(practice, Qt::Key_Escape);
  EXPECT_EQ(app.current(), screens::kStudentMenu);
}
