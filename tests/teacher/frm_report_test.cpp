/*
 * Drives the report screen inside a TestApp, with three result records, a roster and one answer
 * log entry, and checks the month and group choices, printing, saving one PDF per pupil and the
 * list of level clears. The fixture writes the results and loads the installation before it tunes
 * the loaded state, so the state values win over whatever was loaded. Tests open the screen
 * through the navigator and make choices the way a user would. They then read back what
 * app.printer, app.boxes and app.fileDialogs recorded.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/app_state.h"
#include "core/screen_names.h"
#include "platform/clock.h"
#include "selection/roster_file.h"
#include "support/answer_log_file.h"
#include "support/pdf_pages.h"
#include "support/test_app.h"
#include "teacher/frm_report.h"

namespace {
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
using Result = AnswerRecord::Result;

// Dates in the records are day numbers; this turns a day of 2026 into one.
double day(int month, int dayOfMonth) { return dateNumberOf(QDate(2026, month, dayOfMonth)); }

// The roster 1 山田太郎 小４, 2 佐藤花子 小５, 3 田中先生; one run clears level 1. 山田太郎 cleared it
// in November and drilled again in December; 佐藤花子 cleared it in December.
class ReportScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each record is (date, pupil, level, run time): pupil 1 on level 1 in 40 s on 10 November and
    // 35 s on 2 December, pupil 2 on level 1 in 50 s on 5 December.
    app.installation.writeResults({TempInstallation::record(day(11, 10), 1, 1, 40),
                                   TempInstallation::record(day(12, 2), 1, 1, 35),
                                   TempInstallation::record(day(12, 5), 2, 1, 50)});
    app.loadInstallation();
    AppState& s = *app.state;
    s.schoolYear = 2026;
    // The roster must load without anything reported, or every test's pupil numbers and names
    // would be off.
    ASSERT_TRUE(loadRoster(s).isEmpty());
    s.clearCount[1] = 1;
    s.clearPoints[1] = 0;
    s.judgeDays[1] = 30;
    // Gives pupil 1's December an answer to report, dated the day of his December run.
    writeAnswerLog(answerLogPath(s), answerLogBytes({answerOf(day(12, 2), 1, 12, 7, Result::Wrong, 3000)}));
  }
  // The screen fills its boxes when it is shown, so tests read them right after this returns.
  FrmReport* open() {
    app.navigator.show(screens::kReport);
    return app.screen<FrmReport>(screens::kReport);
  }
  // setCurrentIndex does not emit activated, so the handler is called by hand as a user's pick
  // would call it; chooseMonth emits the signal instead.
  void chooseGroup(FrmReport* screen, const QString& item) {
    screen->Combo2->setCurrentIndex(screen->Combo2->findText(item));
    screen->groupChosen(screen->Combo2->currentIndex());
  }
  void chooseMonth(FrmReport* screen, const QString& item) {
    screen->Combo1->setCurrentIndex(screen->Combo1->findText(item));
    emit screen->Combo1->activated(screen->Combo1->currentIndex());
  }
  TestApp app;
};
}  // namespace

// With the test clock's default date, the thirteen months run newest first from December 2026 back
// to December 2025. The whole school, all three pupils, is chosen at first.
TEST_F(ReportScreen, OffersThirteenMonthsAndChoosesTheGroupsPupilsInTheList) {
  FrmReport* screen = open();
  ASSERT_EQ(screen->Combo1->count(), 13);
  EXPECT_EQ(screen->Combo1->itemText(0), u"2026年12月"_qs);
  EXPECT_EQ(screen->Combo1->itemText(12), u"2025年12月"_qs);
  EXPECT_EQ(screen->Combo1->currentText(), u"2026年12月"_qs);
  EXPECT_EQ(screen->Combo2->currentText(), u"学校全体"_qs);
  EXPECT_EQ(screen->chosenPupils(), (std::vector<int>{1, 2, 3}));
  // The first chosen pupil's page is on screen.
  EXPECT_FALSE(screen->Image1->pixmap().isNull());

  // Choosing a grade narrows the choice to that grade's pupils: only pupil 2 is in 小５.
  chooseGroup(screen, u"小５"_qs);
  EXPECT_EQ(screen->chosenPupils(), (std::vector<int>{2}));
  // A row picked by hand is added to the group's choice, and the group box then names a hand-made
  // choice.
  screen->List1->item(0)->setSelected(true);
  EXPECT_EQ(screen->Combo2->currentText(), u"生徒を選ぶ"_qs);
  EXPECT_EQ(screen->chosenPupils(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(app.boxes.shown.empty());

  // Command4 leaves for the student menu.
  click(screen->Command4);
  EXPECT_EQ(app.current(), screens::kStudentMenu);
}

// On 7 December, still within the month's first week, the report starts on November.
TEST_F(ReportScreen, StartsOnLastMonthInTheFirstWeek) {
  app.clock.set(QDate(2026, 12, 7));
  EXPECT_EQ(open()->Combo1->currentText(), u"2026年11月"_qs);
}

TEST_F(ReportScreen, PrintsOneJobWithAPagePerChosenPupil) {
  FrmReport* screen = open();
  click(screen->Command1);
  ASSERT_EQ(app.printer.jobCount(), 1);
  // Job numbers start at 1; three chosen pupils give three pages in that one job.
  EXPECT_EQ(pdfPages(app.printer.jobPath(1)), 3);
  EXPECT_TRUE(app.boxes.shown.empty());

  // Nobody chosen: asked to choose, nothing printed.
  screen->List1->clearSelection();
  click(screen->Command1);
  EXPECT_EQ(app.printer.jobCount(), 1);
  ASSERT_EQ(app.boxes.shown.size(), 1u);
  EXPECT_EQ(app.boxes.shown.back().text, u"生徒を選んで下さい"_qs);
}

TEST_F(ReportScreen, SavesOnePdfPerPupilIntoTheChosenFolder) {
  FrmReport* screen = open();
  // November is chosen so the saved names carry 2026-11.
  chooseMonth(screen, u"2026年11月"_qs);
  QTemporaryDir folder;
  // Cancelled: nothing written.
  click(screen->Command2);
  // With no folder answer set, the folder dialog comes back cancelled.
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

  // From here the dialog answers with the temporary folder.
  app.fileDialogs.folderAnswer = folder.path();
  click(screen->Command2);
  const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
  // All three pupils get a file, 田中先生 too, who has no November runs; entries come in name order.
  EXPECT_EQ(files, (QStringList{u"学習報告書_2026-11_佐藤花子.pdf"_qs, u"学習報告書_2026-11_山田太郎.pdf"_qs,
                                u"学習報告書_2026-11_田中先生.pdf"_qs}));
  for (const QString& file : files) EXPECT_EQ(pdfPages(QDir(folder.path()).filePath(file)), 1) << file.toStdString();
  ASSERT_FALSE(app.boxes.shown.empty());
  EXPECT_TRUE(app.boxes.shown.back().text.startsWith(u"3人分の学習報告書を保存しました。"_qs));
  // Paths are compared in canonical form so that links in the temporary path do not make equal
  // folders differ.
  EXPECT_EQ(QFileInfo(app.state->lastSaveFolder).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
  // The next save starts where this one went.
  click(screen->Command2);
  // The folder suggested to the second save's dialog is the one the first save went to.
  EXPECT_EQ(QFileInfo(app.fileDialogs.suggested.back()).canonicalFilePath(),
            QFileInfo(folder.path()).canonicalFilePath());
}

// Command3 opens the panel of the month's clears. December lists only 佐藤花子, because 山田太郎 cleared
// level 1 in November and his December run is no new clear.
TEST_F(ReportScreen, ListsTheMonthsClearsAndPrintsTheCheckedOnesInOneJob) {
  FrmReport* screen = open();
  click(screen->Command3);
  ASSERT_FALSE(screen->Picture1->isHidden());
  ASSERT_EQ(screen->List2->count(), 1);
  EXPECT_EQ(screen->List2->item(0)->text(), u"2026年12月5日　佐藤花子　レベル1 "_qs + app.state->levelName[1]);
  // Rows start unchecked, so nothing is printed until the teacher checks one.
  EXPECT_EQ(screen->List2->item(0)->checkState(), Qt::Unchecked);

  // Nothing checked: asked to check, nothing printed.
  click(screen->Command5);
  EXPECT_EQ(app.printer.jobCount(), 0);
  ASSERT_EQ(app.boxes.shown.size(), 1u);

  // November's clear is 山田太郎's; the open list follows the month.
  chooseMonth(screen, u"2026年11月"_qs);
  ASSERT_EQ(screen->List2->count(), 1);
  EXPECT_TRUE(screen->List2->item(0)->text().contains(u"山田太郎"_qs));
  // Back to the whole school and December, so the list holds 佐藤花子's clear to check.
  chooseGroup(screen, u"学校全体"_qs);
  chooseMonth(screen, u"2026年12月"_qs);
  screen->List2->item(0)->setCheckState(Qt::Checked);
  click(screen->Command5);
  ASSERT_EQ(app.printer.jobCount(), 1);
  // One checked clear makes a one-page job.
  EXPECT_EQ(pdfPages(app.printer.jobPath(1)), 1);

  // A month without clears says so and has nothing to check.
  chooseMonth(screen, u"2026年10月"_qs);
  ASSERT_EQ(screen->List2->count(), 1);
  EXPECT_EQ(screen->List2->item(0)->text(), u"この月にレベルをクリアした生徒はいません"_qs);
  EXPECT_FALSE(screen->List2->item(0)->flags() & Qt::ItemIsUserCheckable);
}
