/*
 * Drives the student menu screen seisekitime1 through a TestApp. Each test writes criteria and
 * result records into the scratch installation, then opens the menu for a pupil. It then checks
 * the column layout, the labels and counts, and which ways of starting a level, going back or
 * opening the teacher panel take effect. openMenu reloads the installation and puts the pupil's
 * name and level count into the shared state before showing the screen, so activation reads
 * whatever a test wrote before the call. Navigation is observed through app.current() and
 * app.state->currentLevel, which stays 0 while no level has started.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "core/app_state.h"
#include "core/results_file.h"
#include "core/screen_names.h"
#include "menu/clickable_label.h"
#include "menu/column_layout.h"
#include "menu/level_list.h"
#include "menu/seisekitime1.h"
#include "platform/clock.h"
#include "support/scratch_mount.h"
#include "support/test_app.h"

namespace {
// Criteria line for every level a test leaves alone; tests needing other behaviour copy it and
// change one or two fields instead of writing a whole new line.
const QString kDefaultCriteria = u"60,120,100,5,1,0,0,7,7,,,"_qs;

class StudentMenu : public ::testing::Test {
 protected:
  // Every test starts from an empty results file, so all counts come from the records that test
  // writes itself.
  StudentMenu() { app.installation.writeResults({}); }

  // Turns a day offset, measured from the test clock's today, into the day number that result
  // records carry. So daysAgo(0) is today, and daysAgo(10) is old enough to fall outside the
  // recent sum the menu shows.
  double daysAgo(int days) const { return dateNumberOf(app.clock.today().addDays(-days)); }

  // Criteria of every level as by default, with the given lines for some levels.
  void writeCriteria(const std::map<int, QString>& lines) {
    // Always exactly 25 lines, one for each level from 1 to 25, whatever levelCount the menu is
    // later opened with.
    QStringList all;
    for (int level = 1; level <= 25; ++level)
      all.append(lines.count(level) ? lines.at(level) : kDefaultCriteria);
    app.installation.writeCriteria(all);
  }

  // The installation is loaded here rather than in the constructor so that a test can write
  // criteria and results first. Name and level count go into the state before show() because
  // activation builds the columns and labels from them.
  seisekitime1* openMenu(int pupil = 1, const QString& name = u"山田太郎"_qs, int levelCount = 25) {
    app.loadInstallation();
    app.choosePupil(pupil);
    app.state->currentPupilName = name;
    app.state->levelCount = levelCount;
    app.navigator.show(screens::kStudentMenu);
    return app.screen<seisekitime1>(screens::kStudentMenu);
  }

  // Left-button click at the widget's centre, as a pupil would press it.
  void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

  TestApp app;
};
}  // namespace

// With four levels every column fits: each is 3648 wide and the scroll bar hides. Level 4's list
// sits three widths right of kColumnsLeft, its Label1 is 3648 / 5 = 729 wide, and its Label15
// starts 1824 in.
TEST_F(StudentMenu, ColumnsShareTheWidthUpToFourLevelsAndScrollBeyond) {
  seisekitime1* menu = openMenu(1, u"山田太郎"_qs, 4);
  // Command4 is indexed by level number, so levels 1 to 4 need five entries.
  ASSERT_EQ(menu->Command4.size(), 5u);
  EXPECT_EQ(menu->columnWidth(), 3648);
  EXPECT_TRUE(menu->HScroll1->isHidden());
  EXPECT_EQ(menu->placement(menu->List5[4]).left(), kColumnsLeft + 3 * 3648);
  EXPECT_EQ(menu->placement(menu->Label1[4]).width(), 3648 / 5);
  EXPECT_EQ(menu->placement(menu->Label15[4]).left(), kColumnsLeft + 3 * 3648 + 3648 / 2);
}

// Twenty-five levels narrow each column to 3456 and show the scroll bar. A maximum of 22 means
// levels 22 to 25 are in view at the far end, and the first showing starts at position 1.
TEST_F(StudentMenu, TwentyFiveColumnsScrollAndLeftColumnsLeaveTheScreen) {
  seisekitime1* menu = openMenu();
  ASSERT_EQ(menu->Command4.size(), 26u);
  EXPECT_EQ(menu->columnWidth(), 3456);
  EXPECT_FALSE(menu->HScroll1->isHidden());
  EXPECT_EQ(menu->HScroll1->maximum(), 22);
  EXPECT_EQ(app.state->menuScrollPos, 1);

  // At position 3 level 3 sits at kColumnsLeft and level 4 one width further, with its Label3
  // another fifth in. Levels scrolled off to the left are parked at 15360, and their labels keep
  // the half-width offset.
  menu->HScroll1->setValue(3);
  EXPECT_EQ(app.state->menuScrollPos, 3);
  EXPECT_EQ(menu->placement(menu->Command4[3]).left(), kColumnsLeft);
  EXPECT_EQ(menu->placement(menu->Label3[4]).left(), kColumnsLeft + 3456 + 3456 / 5);
  EXPECT_EQ(menu->placement(menu->List5[1]).left(), 15360);
  EXPECT_EQ(menu->placement(menu->Label10[2]).left(), 15360 + 3456 / 2);

  // The position is kept for the next showing of the menu.
  app.navigator.unload(screens::kStudentMenu);
  menu = app.screen<seisekitime1>(screens::kStudentMenu);
  // Showing again restores the bar from app.state->menuScrollPos, so level 3 is still the leftmost
  // column.
  app.navigator.show(screens::kStudentMenu);
  menu = app.screen<seisekitime1>(screens::kStudentMenu);
  EXPECT_EQ(menu->HScroll1->value(), 3);
  EXPECT_EQ(menu->placement(menu->List5[3]).left(), kColumnsLeft);
}

TEST_F(StudentMenu, ShowsTheColumnsAndCountsOfThePupil) {
  // Level 2's line changes two fields. The 9999 turns the rest of its goal label into dashes. The
  // 1.5 multiplies each run's points, rounded down one run at a time: 16 + 7 = 23 today, and 23 +
  // 1 from ten days ago makes 24 in all.
  writeCriteria({{2, u"60,120,9999,5,1.5,0,0,7,7,,,"_qs}});
  // Records give date, pupil, level and run time; the last one belongs to pupil 2 and must count
  // nowhere for pupil 1.
  app.installation.writeResults({TempInstallation::record(daysAgo(0), 1, 2, 30),
                                 TempInstallation::record(daysAgo(0), 1, 2, 60),
                                 TempInstallation::record(daysAgo(10), 1, 2, 120),
                                 TempInstallation::record(daysAgo(0), 2, 1, 30)});
  // Fixes the time of day at 10:25:30 so the elapsed-minutes label is predictable.
  app.clock.set(app.clock.today(), QTime(10, 25, 30));
  seisekitime1* menu = openMenu();
  // Set after the first showing and followed by a second one, because the label is computed at
  // activation: 10:25:30 minus 36000 seconds is 25 min 30 s, shown as 25.
  app.state->nameChosenSecond = 10 * 3600;
  app.navigator.show(screens::kStudentMenu);

  EXPECT_EQ(menu->windowTitle(), u"hoshida"_qs);
  EXPECT_EQ(menu->Label3[2]->text(), u"１１(1-10R)"_qs);
  EXPECT_EQ(menu->Label3[2]->toolTip(), u"１１(1-10R)"_qs);
  EXPECT_EQ(menu->Command4[2]->text(), u"ｽﾀｰﾄ(&2)"_qs);
  EXPECT_EQ(menu->Command4[12]->toolTip(), u"クリックしてスタートします。番号を押してもよろしい"_qs);
  EXPECT_EQ(menu->Label7[1]->text(), u"目標=60秒 5回/100点(×1)"_qs);
  EXPECT_EQ(menu->Label7[2]->text(), u"目標=60秒 --------"_qs);

  // Level 1: only another pupil's run. Level 2: 11 and 5 points today (× 1.5), 1 ten days ago.
  EXPECT_EQ(menu->Label15[1]->text(), u"------"_qs);
  EXPECT_EQ(menu->Label14[1]->text(), u"-----"_qs);
  EXPECT_EQ(menu->Label8[1]->text(), u"最近7日=0回 / 0点"_qs);
  EXPECT_EQ(menu->Label14[2]->text(), u"2回/23点"_qs);
  EXPECT_EQ(menu->Label15[2]->text(), u"3回/24点"_qs);
  EXPECT_EQ(menu->Label8[2]->text(), u"最近7日=2回 / 23点"_qs);
  EXPECT_EQ(menu->Label18->text(), u"本日総回数＝2回"_qs);
  EXPECT_EQ(app.state->todayRunsSum, 2);
  EXPECT_EQ(menu->Label17->text(), u"起動後25分"_qs);
  EXPECT_EQ(menu->Label13->text(), u"テスト塾:1"_qs);
  EXPECT_EQ(menu->Label11->text(), u"カケドリ１"_qs);

  EXPECT_TRUE(menu->Picture2->isHidden());
  EXPECT_FALSE(menu->List5[1]->isHidden());
  EXPECT_TRUE(menu->Picture6->isHidden());
  EXPECT_TRUE(menu->Command1->isEnabled());
  EXPECT_TRUE(menu->Option2[1]->isChecked());
  EXPECT_TRUE(menu->Option1[1]->isChecked());
  EXPECT_EQ(menu->Option1[1]->text(), u"累計順"_qs);
  EXPECT_EQ(menu->Combo2->itemText(4), u"　　今までの全成績\""_qs);
  EXPECT_EQ(menu->Combo1->count(), 12);
  // menuReady becomes 1 only when activation has finished; every start route checks it.
  EXPECT_EQ(menu->menuReady, 1);

  // A run recorded while the menu stays loaded shows at its next activation, recent window included.
  app.installation.writeResults({TempInstallation::record(daysAgo(0), 1, 2, 30),
                                 TempInstallation::record(daysAgo(0), 1, 2, 60),
                                 TempInstallation::record(daysAgo(0), 1, 2, 60),
                                 TempInstallation::record(daysAgo(10), 1, 2, 120)});
  // A show() without an unload: activation alone rereads the results. The extra 60-second run
  // today moves today's, the recent and the daily counts from 2 to 3, with 16 + 7 + 7 = 30 points.
  app.navigator.show(screens::kStudentMenu);
  EXPECT_EQ(menu->Label14[2]->text(), u"3回/30点"_qs);
  EXPECT_EQ(menu->Label8[2]->text(), u"最近7日=3回 / 30点"_qs);
  EXPECT_EQ(menu->Label18->text(), u"本日総回数＝3回"_qs);
}

TEST_F(StudentMenu, DataButtonOnlyForTeachers) {
  // Only the second and third names get the data button; the fourth shares just one character with
  // the second's ending, and that is not enough.
  const std::pair<QString, bool> cases[] = {
      {u"山田太郎"_qs, false}, {u"田中先生"_qs, true}, {u"★鈴木"_qs, true}, {u"先山"_qs, false}};
  for (const auto& [name, teacher] : cases) {
    seisekitime1* menu = openMenu(1, name);
    EXPECT_EQ(menu->Command8->isHidden(), !teacher) << name.toStdString();
    EXPECT_EQ(menu->Command8->text(), u"データ処理"_qs);
    // Unloaded so that the next openMenu builds the screen afresh for the next name.
    app.navigator.unload(screens::kStudentMenu);
  }
}

TEST_F(StudentMenu, OverPractisedLevelIsBarred) {
  // Level 3 gets two runs, today and yesterday, under a changed line and is barred, with Text1
  // shown over its column. Level 25 has one run under a line changed the same way to 1 and stays
  // startable, as does untouched level 2.
  writeCriteria({{3, u"60,120,100,5,1,2,0,7,7,,,"_qs}, {25, u"60,120,100,5,1,1,0,7,7,,,"_qs}});
  app.installation.writeResults({TempInstallation::record(daysAgo(0), 1, 3, 50),
                                 TempInstallation::record(daysAgo(1), 1, 3, 50),
                                 TempInstallation::record(daysAgo(0), 1, 25, 50)});
  seisekitime1* menu = openMenu();
  EXPECT_FALSE(menu->Command4[3]->isEnabled());
  EXPECT_FALSE(menu->Text1[3]->isHidden());
  EXPECT_EQ(menu->Text1[3]->text(), u"やりすぎ禁止"_qs);
  EXPECT_TRUE(menu->Command4[25]->isEnabled());
  EXPECT_TRUE(menu->Text1[25]->isHidden());
  EXPECT_TRUE(menu->Command4[2]->isEnabled());
  EXPECT_TRUE(menu->Text1[2]->isHidden());
  EXPECT_EQ(app.state->finalQuotaMet, Value(0));

  // Reaching the last level's goal lifts the ban at the next activation.
  std::vector<ResultRecord> records = {TempInstallation::record(daysAgo(0), 1, 3, 50),
                                       TempInstallation::record(daysAgo(1), 1, 3, 50)};
  // Five runs of level 25 match the 5 runs of the default goal. That sets finalQuotaMet and
  // re-enables level 3 at the next show().
  for (int run = 0; run < 5; ++run) records.push_back(TempInstallation::record(daysAgo(0), 1, 25, 1));
  app.installation.writeResults(records);
  app.navigator.show(screens::kStudentMenu);
  EXPECT_EQ(app.state->finalQuotaMet, Value(1));
  EXPECT_TRUE(menu->Command4[3]->isEnabled());
  EXPECT_TRUE(menu->Text1[3]->isHidden());
}

TEST_F(StudentMenu, StartsALevelByButtonNameAndKey) {
  {
    seisekitime1* menu = openMenu();
    // A key already waiting when the button is pressed arrives while the run starts: it must not
    // start a second one.
    QCoreApplication::postEvent(menu, new QKeyEvent(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, u"4"_qs));
    click(menu->Command4[3]);
    EXPECT_EQ(app.current(), screens::kDrill);
    EXPECT_EQ(app.state->currentLevel, 3);
  }
  {
    seisekitime1* menu = openMenu();
    EXPECT_EQ(app.current(), screens::kStudentMenu);
    // A column's Label3 starts its level as well, and starting a level unloads the menu.
    click(menu->Label3[5]);
    EXPECT_EQ(app.current(), screens::kDrill);
    EXPECT_EQ(app.state->currentLevel, 5);
    EXPECT_FALSE(app.navigator.isLoaded(screens::kStudentMenu));
  }
  // Digits start their own level, and lower-case letters carry on after 9: a is 10, d is 13.
  const std::pair<QString, int> keys[] = {{u"a"_qs, 10}, {u"d"_qs, 13}, {u"9"_qs, 9}};
  for (const auto& [typed, level] : keys) {
    seisekitime1* menu = openMenu();
    QTest::keyClicks(menu, typed);
    EXPECT_EQ(app.current(), screens::kDrill) << typed.toStdString();
    EXPECT_EQ(app.state->currentLevel, level);
    app.navigator.unload(screens::kStudentMenu);
  }
  {
    // The screen sees the key before the focused control does.
    seisekitime1* menu = openMenu();
    QTest::keyClicks(menu->Combo1, u"7"_qs);
    EXPECT_EQ(app.state->currentLevel, 7);
  }
}

TEST_F(StudentMenu, NothingStartsWhereAStartIsNotAllowed) {
  // Levels 3 and 10 each have one run today under a changed line, which bars both; every route
  // below either targets one of them or is blocked for another reason.
  writeCriteria({{3, u"60,120,100,5,1,1,0,7,7,,,"_qs}, {10, u"60,120,100,5,1,1,0,7,7,,,"_qs}});
  app.installation.writeResults({TempInstallation::record(daysAgo(0), 1, 3, 50),
                                 TempInstallation::record(daysAgo(0), 1, 10, 50)});
  seisekitime1* menu = openMenu();
  // Nothing has started while the menu is still current and currentLevel keeps its initial 0.
  auto nothingStarted = [&](const char* what) {
    EXPECT_EQ(app.current(), screens::kStudentMenu) << what;
    EXPECT_EQ(app.state->currentLevel, 0) << what;
  };
  // Button, direct call, label and digit for barred level 3, then the letter for barred level 10.
  click(menu->Command4[3]);
  menu->startLevel(3);
  click(menu->Label3[3]);
  QTest::keyClicks(menu, u"3"_qs);
  QTest::keyClicks(menu, u"a"_qs);
  nothingStarted("barred levels");

  // A capital A and a full-width b are not the lower-case letters of levels 10 and 11, so nothing
  // starts, even though level 11 is not barred.
  QTest::keyClicks(menu, u"A"_qs);
  QKeyEvent fullWidth(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, u"ｂ"_qs);
  QCoreApplication::sendEvent(menu, &fullWidth);
  nothingStarted("upper case and full-width letters");

  // While the teacher panel is open, even the unbarred level 1 cannot start by button, label,
  // digit or Alt+1.
  menu->openTeacherPanel();
  QCoreApplication::processEvents();  // lays out the panel's buttons
  click(menu->Command4[1]);
  click(menu->Label3[1]);
  QTest::keyClicks(menu, u"1"_qs);
  QTest::keyClick(menu, Qt::Key_1, Qt::AltModifier);
  nothingStarted("teacher panel open");
  // Command12 closes the panel, after which the digit 1 starts level 1 again.
  click(menu->Command12);
  EXPECT_TRUE(menu->Picture7->isHidden());
  QTest::keyClicks(menu, u"1"_qs);
  EXPECT_EQ(app.state->currentLevel, 1);
}

// Loading without show() skips activation, so menuReady stays 0. The buttons are already enabled,
// yet none of the three routes sets a level or loads the drill screen.
TEST_F(StudentMenu, NothingStartsBeforeActivationHasFinished) {
  app.loadInstallation();
  app.choosePupil(1);
  auto* menu = static_cast<seisekitime1*>(app.navigator.load(screens::kStudentMenu));
  ASSERT_TRUE(menu->Command4[1]->isEnabled());
  EXPECT_EQ(menu->menuReady, 0);
  menu->startLevel(1);
  menu->startLevelByName(1);
  QTest::keyClicks(menu, u"1"_qs);
  EXPECT_EQ(app.state->currentLevel, 0);
  EXPECT_FALSE(app.navigator.isLoaded(screens::kDrill));
}

TEST_F(StudentMenu, AcceleratorStartsAnEnabledLevelOfItsDigit) {
  // With level 1 barred, Alt+1 reaches level 10 instead. After scrolling so that level 12 leads,
  // the same key reaches 12, here sent to level 13's button. An unbarred digit such as 4 reaches
  // its own level.
  writeCriteria({{1, u"60,120,100,5,1,1,0,7,7,,,"_qs}});
  app.installation.writeResults({TempInstallation::record(daysAgo(0), 1, 1, 50)});
  seisekitime1* menu = openMenu();
  ASSERT_FALSE(menu->Command4[1]->isEnabled());
  QTest::keyClick(menu, Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(app.state->currentLevel, 10);

  menu = openMenu();
  menu->HScroll1->setValue(12);
  QTest::keyClick(menu->Command4[13], Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(app.state->currentLevel, 12);

  menu = openMenu();
  QTest::keyClick(menu, Qt::Key_4, Qt::AltModifier);
  EXPECT_EQ(app.state->currentLevel, 4);
}

TEST_F(StudentMenu, ZeroGoesBackOnlyWhileTheBackButtonIsEnabled) {
  seisekitime1* menu = openMenu();
  // Disabling Command1 disables the 0 key too; once it is enabled, 0 moves to name selection and
  // Picture2 appears.
  menu->Command1->setEnabled(false);
  QTest::keyClicks(menu, u"0"_qs);
  EXPECT_EQ(app.current(), screens::kStudentMenu);
  menu->Command1->setEnabled(true);
  QTest::keyClicks(menu, u"0"_qs);
  EXPECT_EQ(app.current(), screens::kNameSelection);
  EXPECT_FALSE(menu->Picture2->isHidden());

  menu = openMenu();
  // The name selection screen is loaded only by going back, never before.
  EXPECT_FALSE(app.navigator.isLoaded(screens::kNameSelection));
  click(menu->Command1);
  EXPECT_EQ(app.current(), screens::kNameSelection);
}

TEST_F(StudentMenu, TeacherPanelChecksThePassword) {
  // Pupil 3 with a teacher's name, so Command8 shows and opens the Picture7 panel.
  seisekitime1* menu = openMenu(3, u"田中先生"_qs);
  click(menu->Command8);
  ASSERT_FALSE(menu->Picture7->isHidden());
  // Empty text, wrong case and a trailing space are all refused: exactly one box per try, the
  // panel stays open and the typed text is kept.
  const QString wrong[] = {u""_qs, u"PASS"_qs, u"pass "_qs};
  for (const QString& typed : wrong) {
    menu->Text3->setText(typed);
    click(menu->Command10[1]);
    ASSERT_EQ(app.boxes.shown.size(), 1u) << typed.toStdString();
    EXPECT_EQ(app.boxes.shown.back().text, u"パスワードを入力して下さい"_qs);
    EXPECT_FALSE(menu->Picture7->isHidden());
    EXPECT_EQ(menu->Text3->text(), typed);
    // Cleared so that the next case is counted from zero.
    app.boxes.shown.clear();
  }
  // Digits typed into the password stay there and start nothing.
  menu->Text3->clear();
  QTest::keyClicks(menu->Text3, u"10"_qs);
  EXPECT_EQ(menu->Text3->text(), u"10"_qs);
  EXPECT_EQ(app.current(), screens::kStudentMenu);
  EXPECT_EQ(app.state->currentLevel, 0);

  // The exact text with Command10[0] opens the records browser and raises no box.
  menu->Text3->setText(u"pass"_qs);
  click(menu->Command10[0]);
  EXPECT_TRUE(app.boxes.shown.empty());
  EXPECT_EQ(app.current(), screens::kRecordsBrowser);
}

TEST_F(StudentMenu, RunsWaitingOnThisComputerAreCountedAndShownUntilTheShareTakesThem) {
  // Runs in its own mount namespace so that the read-only mount affects only this test.
  inOwnMountNamespace([&] {
    app.loadInstallation();
    // With the program data folder read-only, appendResult reports keptHere: the run is held on
    // this computer.
    std::optional<ScratchMount> readOnly = ScratchMount::readOnly(app.installation.programDataFolder());
    ASSERT_TRUE(readOnly->mounted());
    // appendResult takes the pupil, level and run time from the shared state.
    app.state->currentPupilNo = 1;
    app.state->currentLevel = 3;
    app.state->runTime = 40;
    ASSERT_TRUE(appendResult(*app.state, app.clock).keptHere);

    seisekitime1* menu = openMenu();
    // The waiting label counts the held run, today's total already includes it, and no message box
    // is raised.
    EXPECT_FALSE(menu->waitingLabel->isHidden());
    EXPECT_EQ(menu->waitingLabel->text(), u"送信待ちの記録：1件"_qs);
    EXPECT_EQ(menu->Label18->text(), u"本日総回数＝1回"_qs);
    EXPECT_TRUE(app.boxes.shown.empty());

    // Unmounting and passing through name selection lets the next activation hand the run over.
    // The label hides, the shared file gains exactly one record, and today's total stays 1, so the
    // run is not counted twice.
    readOnly.reset();
    app.navigator.show(screens::kNameSelection);
    menu = openMenu();
    EXPECT_TRUE(menu->waitingLabel->isHidden());
    EXPECT_EQ(menu->Label18->text(), u"本日総回数＝1回"_qs);
    EXPECT_EQ(app.installation.readResults().size(), 1u);
  });
}
