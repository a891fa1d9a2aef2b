#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/app_state.h"
#include "core/practice_assignments.h"
#include "core/screen_names.h"
#include "menu/seisekitime1.h"
#include "platform/clock.h"
#include "platform/text_codec.h"
#include "selection/roster_file.h"
#include "support/answer_log_file.h"
#include "support/pdf_pages.h"
#include "support/test_app.h"
#include "teacher/fact_map_view.h"
#include "teacher/frm_fact_map.h"

namespace {
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }
using Result = AnswerRecord::Result;

// The test installation's roster (1 山田太郎 小４, 2 佐藤花子 小５, 3 田中先生) and a log where
// pupil 1 missed 12×7 today, pupil 2 answered 13×20 today and 11×1 forty days ago.
class FactMapScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    app.loadInstallation();
    AppState& s = *app.state;
    s.schoolYear = 2026;
    ASSERT_TRUE(loadRoster(s).isEmpty());
    const double today = app.clock.dateNumber();
    writeAnswerLog(answerLogPath(s), answerLogBytes({
                                         answerOf(today, 1, 12, 7, Result::Wrong, 3000),
                                         answerOf(today, 1, 12, 7, Result::RightOnRetry, 5000),
                                         answerOf(today, 1, 12, 7, Result::Right, 2400),
                                         answerOf(today, 2, 13, 20, Result::Right, 1800),
                                         answerOf(today - 40, 2, 11, 1, Result::Right, 7000),
                                     }));
  }
  FrmFactMap* openTeacherMap() {
    app.navigator.show(screens::kFactMap);
    return app.screen<FrmFactMap>(screens::kFactMap);
  }
  void choosePupils(FrmFactMap* screen, const std::vector<int>& rows) {
    for (int row : rows) screen->List1->item(row)->setSelected(true);
    screen->List1->setCurrentItem(screen->List1->item(rows.back()), QItemSelectionModel::Select);
  }
  TestApp app;
};

// The middle of a cell of the map on screen.
QPoint cellCentre(const FactMapView& view, const Fact& fact) {
  for (int y = 0; y < view.height(); ++y)
    for (int x = 0; x < view.width(); ++x)
      if (view.factAt(QPointF(x, y)) == fact) {
        int right = x;
        while (view.factAt(QPointF(right + 1, y)) == fact) ++right;
        return QPoint((x + right) / 2, y + (right - x) / 2);
      }
  return {};
}

QStringList assignmentFileLines(const AppState& state) {
  QFile file(practiceAssignmentsPath(state));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines = decodeCp932(file.readAll()).split(u"\r\n"_qs);
  lines.removeAll(QString());
  return lines;
}
}  // namespace

TEST_F(FactMapScreen, OpensOnTheWholeSchoolOverThirtyDaysWithTheWeakestListed) {
  FrmFactMap* screen = openTeacherMap();
  EXPECT_EQ(screen->group().kind, FactGroup::Kind::School);
  EXPECT_EQ(screen->period(), FactPeriod::Days30);
  EXPECT_TRUE(screen->Option1[0]->isChecked());
  EXPECT_EQ(screen->Combo1->currentText(), u"学校全体"_qs);
  EXPECT_EQ(screen->Label1->text(), u"苦手マップ　学校全体　30日"_qs);
  const FactMap& map = screen->mapView->map();
  EXPECT_EQ(map.cell(12, 7).answers, 3);
  EXPECT_EQ(map.cell(13, 20).answers, 1);
  EXPECT_EQ(map.cell(11, 1).answers, 0);  // forty days ago
  ASSERT_EQ(screen->List2->count(), 2);
  EXPECT_EQ(screen->List2->item(0)->text(), u" 1. 12×7 　3問中 1問まちがい　2.4秒"_qs);
  EXPECT_EQ(screen->List1->count(), 3);
  EXPECT_TRUE(app.boxes.shown.empty());
}

TEST_F(FactMapScreen, GradePeriodAndPupilChoicesRebuildTheMap) {
  FrmFactMap* screen = openTeacherMap();
  screen->Combo1->setCurrentIndex(screen->Combo1->findText(u"小５"_qs));
  screen->groupChosen(screen->Combo1->currentIndex());
  EXPECT_EQ(screen->mapView->map().cell(12, 7).answers, 0);
  EXPECT_EQ(screen->mapView->map().cell(13, 20).answers, 1);
  click(screen->Option1[2]);
  EXPECT_EQ(screen->period(), FactPeriod::Everything);
  EXPECT_EQ(screen->mapView->map().cell(11, 1).answers, 1);
  EXPECT_EQ(screen->Label1->text(), u"苦手マップ　小５　すべて"_qs);

  choosePupils(screen, {0});
  EXPECT_EQ(screen->group().kind, FactGroup::Kind::Pupil);
  EXPECT_EQ(screen->group().pupilNo, 1);
  EXPECT_EQ(screen->Combo1->currentText(), u"生徒を選ぶ"_qs);
  EXPECT_EQ(screen->mapView->map().cell(12, 7).answers, 3);
  EXPECT_EQ(screen->mapView->map().cell(13, 20).answers, 0);
  EXPECT_EQ(screen->Label1->text(), u"苦手マップ　山田太郎　すべて"_qs);
}

TEST_F(FactMapScreen, EveryChosenPupilPrintsOnOnePageOfAJobOfTheirOwn) {
  FrmFactMap* screen = openTeacherMap();
  choosePupils(screen, {0, 1});
  click(screen->Command1);
  ASSERT_EQ(app.printer.jobCount(), 2);
  EXPECT_EQ(pdfPages(app.printer.jobPath(1)), 1);
  EXPECT_EQ(pdfPages(app.printer.jobPath(2)), 1);
  EXPECT_TRUE(app.boxes.shown.empty());

  // Nobody chosen: the group on screen, in one job.
  screen->groupChosen(0);
  click(screen->Command1);
  EXPECT_EQ(app.printer.jobCount(), 3);
  EXPECT_EQ(pdfPages(app.printer.jobPath(3)), 1);
}

TEST_F(FactMapScreen, TheCsvHasAHeadingAndSixtyFactsInCp932WithCrLf) {
  FrmFactMap* screen = openTeacherMap();
  const QString path = app.installation.root() + u"/map.csv"_qs;
  app.fileDialogs.answer = path;
  click(screen->Command2);
  ASSERT_EQ(app.fileDialogs.suggested.size(), 1);
  EXPECT_TRUE(app.fileDialogs.suggested[0].endsWith(u"苦手マップ_2026-12-09.csv"_qs));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // 段 = 92 69 in CP932.
  EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("9269") + ","));
  const QStringList lines = decodeCp932(bytes).split(u"\r\n"_qs);
  ASSERT_EQ(lines.size(), 62);
  EXPECT_EQ(lines[0], u"段,かける数,回答数,まちがい数,中央値秒"_qs);
  EXPECT_EQ(lines[1], u"11,1,0,0,"_qs);
  EXPECT_EQ(lines[20 + 7], u"12,7,3,1,2.4"_qs);
  EXPECT_EQ(lines[60], u"13,20,1,0,1.8"_qs);
  EXPECT_TRUE(lines[61].isEmpty());
  EXPECT_FALSE(bytes.contains("\n\n"));
  ASSERT_FALSE(app.boxes.shown.empty());
  EXPECT_TRUE(app.boxes.shown.back().text.startsWith(u"保存しました。"_qs));

  // A folder that is not there: the teacher is told and the program goes on.
  app.fileDialogs.answer = app.installation.root() + u"/ない/map.csv"_qs;
  click(screen->Command2);
  EXPECT_TRUE(app.boxes.shown.back().text.startsWith(u"CSVファイルを保存できませんでした。"_qs));
}

TEST_F(FactMapScreen, DamagedAnswersAreToldOnceAndTheRestShown) {
  QFile log(answerLogPath(*app.state));
  ASSERT_TRUE(log.open(QIODevice::Append));
  log.write(QByteArray(64, '\x7f'));
  log.close();
  FrmFactMap* screen = openTeacherMap();
  ASSERT_EQ(app.boxes.shown.size(), 1u);
  EXPECT_EQ(app.boxes.shown[0].text, u"解答記録.dat に読めない記録が 2件ありました。その記録は使わずに表示しています。"_qs);
  EXPECT_EQ(screen->mapView->map().cell(12, 7).answers, 3);
  click(screen->Option1[1]);
  EXPECT_EQ(app.boxes.shown.size(), 1u);
}

TEST_F(FactMapScreen, ThePupilsButtonOpensTheirOwnMapAndBackReturnsToTheMenu) {
  app.choosePupil(1);
  app.installation.writeResults({});
  app.navigator.show(screens::kStudentMenu);
  auto* menu = app.screen<seisekitime1>(screens::kStudentMenu);
  ASSERT_TRUE(menu->Command26->isVisible());
  click(menu->Command26);
  ASSERT_EQ(app.current(), screens::kPupilFactMap);
  auto* screen = app.screen<FrmFactMap>(screens::kPupilFactMap);
  EXPECT_EQ(screen->group().kind, FactGroup::Kind::Pupil);
  EXPECT_EQ(screen->group().pupilNo, 1);
  EXPECT_EQ(screen->period(), FactPeriod::Days30);
  EXPECT_EQ(screen->mapView->map().cell(12, 7).answers, 3);
  EXPECT_EQ(screen->mapView->map().cell(13, 20).answers, 0);
  for (QWidget* teacherOnly : {static_cast<QWidget*>(screen->Combo1), static_cast<QWidget*>(screen->List1),
                               static_cast<QWidget*>(screen->Command1), static_cast<QWidget*>(screen->Command2)})
    EXPECT_FALSE(teacherOnly->isVisible());
  click(screen->Command3);
  EXPECT_EQ(app.current(), screens::kStudentMenu);
  EXPECT_FALSE(app.navigator.isLoaded(screens::kPupilFactMap));
}

TEST(FactMapViewTest, ArrowsMoveTheSelectionAndTheMouseShowsTheCellUnderIt) {
  FactMapBuilder builder;
  builder.add(answerOf(46365, 1, 11, 2, Result::Wrong, 900));
  builder.add(answerOf(46365, 1, 11, 2, Result::Right, 2300));
  builder.add(answerOf(46365, 1, 12, 1, Result::Right, 4100));
  FactMapView view;
  view.resize(1100, 400);
  view.setMap(builder.finish());
  view.show();
  EXPECT_EQ(view.selected(), (Fact{11, 1}));
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(view.selected(), (Fact{11, 2}));
  EXPECT_EQ(view.detailText(), u"11×2　回答数 2　まちがい数 1　中央値 2.3秒"_qs);
  QTest::keyClick(&view, Qt::Key_Up);  // stays on the first row
  QTest::keyClick(&view, Qt::Key_Left);
  QTest::keyClick(&view, Qt::Key_Left);  // stays on the first column
  QTest::keyClick(&view, Qt::Key_Down);
  EXPECT_EQ(view.selected(), (Fact{12, 1}));

  // Find the centre of 13×20 by its cell and hover there.
  QPoint at;
  for (int y = 0; y < view.height() && at.isNull(); y += 2)
    for (int x = view.width() - 1; x >= 0 && at.isNull(); x -= 2)
      if (view.factAt(QPointF(x, y)) == Fact{13, 20}) at = QPoint(x - 10, y + 10);
  ASSERT_FALSE(at.isNull());
  // QTest's mouse moves do not reach a widget on the offscreen platform; the event itself does.
  QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &move);
  EXPECT_EQ(view.shownFact(), (Fact{13, 20}));
  EXPECT_EQ(view.detailText(), u"13×20　回答数 0　まちがい数 0　中央値 なし"_qs);
}

// Escape and "戻る(0)"'s key leave the map whichever control has the focus; the 苦手練習 buttons on
// the menu and on the pupil's own map open the practice.
TEST_F(FactMapScreen, EscapeAndZeroLeaveTheMapAndThePracticeStartsFromMenuAndMap) {
  app.choosePupil(1);
  app.installation.writeResults({});
  for (int key : {int(Qt::Key_Escape), int(Qt::Key_0)}) {
    SCOPED_TRACE(key);
    for (const QString& name : {screens::kFactMap, screens::kPupilFactMap}) {
      app.navigator.show(name);
      auto* screen = app.screen<FrmFactMap>(name);
      ASSERT_TRUE(screen);
      QWidget* focused = name == screens::kFactMap ? static_cast<QWidget*>(screen->List1) : screen->mapView;
      // Shortcuts reach only the active window; on the offscreen platform the host window may not
      // be active yet after the previous test's window went away.
      focused->window()->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(focused->window()));
      focused->setFocus();
      QTest::keyClick(focused, Qt::Key(key));
      EXPECT_EQ(app.current(), screens::kStudentMenu) << name.toStdString();
      EXPECT_FALSE(app.navigator.isLoaded(name));
    }
  }
  auto* menu = app.screen<seisekitime1>(screens::kStudentMenu);
  ASSERT_TRUE(menu && menu->Command27->isVisible());
  click(menu->Command27);
  EXPECT_EQ(app.current(), screens::kPractice);
  app.navigator.show(screens::kPupilFactMap);
  auto* map = app.screen<FrmFactMap>(screens::kPupilFactMap);
  ASSERT_TRUE(map->Command4->isVisible());
  click(map->Command4);
  EXPECT_EQ(app.current(), screens::kPractice);
  EXPECT_FALSE(app.navigator.isLoaded(screens::kPupilFactMap));
}

// A click or Space marks a cell (and a second one unmarks it); "練習に指定" and "指定を消す" write the
// marked facts for the group on screen, which the teacher's map of that group and the pupil's own map
// then show.
TEST_F(FactMapScreen, MarkedCellsAreAssignedToTheGroupOnScreenAndShownOnBothMaps) {
  FrmFactMap* screen = openTeacherMap();
  FactMapView* view = screen->mapView;
  click(screen->Command5);  // nothing marked yet: told, nothing written
  EXPECT_EQ(app.boxes.shown.back().text, u"先に、マスをクリックするかスペースキーで選んで下さい。"_qs);
  EXPECT_FALSE(QFile::exists(practiceAssignmentsPath(*app.state)));

  screen->Combo1->setCurrentIndex(screen->Combo1->findText(u"小４"_qs));
  screen->groupChosen(screen->Combo1->currentIndex());
  const QPoint at = cellCentre(*view, Fact{12, 7});
  ASSERT_FALSE(at.isNull());
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(view->selected(), (Fact{12, 7}));
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Space);
  QTest::keyClick(view, Qt::Key_Down);
  QTest::keyClick(view, Qt::Key_Space);
  QTest::keyClick(view, Qt::Key_Space);  // 13×8 marked and unmarked
  EXPECT_EQ(view->marked(), (std::vector<Fact>{{12, 7}, {12, 8}}));
  click(screen->Command5);
  EXPECT_EQ(assignmentFileLines(*app.state),
            (QStringList{u"種類,対象,段,かける数"_qs, u"学年,小４,12,7"_qs, u"学年,小４,12,8"_qs}));
  EXPECT_EQ(app.boxes.shown.back().text, u"小４ の苦手練習に 2問を指定しました。"_qs);
  EXPECT_TRUE(view->marked().empty());
  EXPECT_EQ(view->assigned(), (std::vector<Fact>{{12, 7}, {12, 8}}));
  // The counts of an assigned cell stay as they were.
  EXPECT_EQ(view->map().cell(12, 7).answers, 3);

  // The school's own lines are another group's: none.
  screen->groupChosen(0);
  EXPECT_TRUE(view->assigned().empty());
  view->toggleMark({11, 3});
  click(screen->Command5);
  EXPECT_EQ(view->assigned(), (std::vector<Fact>{{11, 3}}));

  // Cleared for the grade: one fact, the other stays.
  screen->groupChosen(screen->Combo1->findText(u"小４"_qs));
  view->toggleMark({12, 7});
  click(screen->Command6);
  EXPECT_EQ(app.boxes.shown.back().text, u"小４ への指定を 1問消しました。"_qs);
  EXPECT_EQ(view->assigned(), (std::vector<Fact>{{12, 8}}));
  EXPECT_EQ(assignmentFileLines(*app.state),
            (QStringList{u"種類,対象,段,かける数"_qs, u"学年,小４,12,8"_qs, u"学校,,11,3"_qs}));

  // The pupil of that grade sees the grade's and the school's facts on their own map, and cannot mark.
  app.choosePupil(1);
  app.navigator.show(screens::kPupilFactMap);
  auto* own = app.screen<FrmFactMap>(screens::kPupilFactMap);
  EXPECT_EQ(own->mapView->assigned(), (std::vector<Fact>{{12, 8}, {11, 3}}));
  EXPECT_FALSE(own->Command5->isVisible());
  QTest::keyClick(own->mapView, Qt::Key_Space);
  EXPECT_TRUE(own->mapView->marked().empty());
}

// Damaged lines are told once as the map opens, and a save writes them back as they were.
TEST_F(FactMapScreen, DamagedAssignmentLinesAreToldOnceAndKept) {
  QFile file(practiceAssignmentsPath(*app.state));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(encodeCp932(u"種類,対象,段,かける数\r\n学校,,14,3\r\n学年,小４,12,8\r\n"_qs));
  file.close();
  FrmFactMap* screen = openTeacherMap();
  ASSERT_EQ(app.boxes.shown.size(), 1u);
  EXPECT_TRUE(app.boxes.shown[0].text.contains(u"2行目: 学校,,14,3"_qs));
  click(screen->Option1[1]);
  screen->groupChosen(screen->Combo1->findText(u"小４"_qs));
  EXPECT_EQ(app.boxes.shown.size(), 1u);
  EXPECT_EQ(screen->mapView->assigned(), (std::vector<Fact>{{12, 8}}));
  screen->mapView->toggleMark({13, 1});
  click(screen->Command5);
  EXPECT_EQ(assignmentFileLines(*app.state), (QStringList{u"種類,対象,段,かける数"_qs, u"学年,小４,12,8"_qs,
                                                           u"学年,小４,13,1"_qs, u"学校,,14,3"_qs}));
}

// Each click in the pupil list adds a pupil or takes one out; the map, its weakest list and its CSV
// (the CSV is the map on screen) cover every chosen pupil, and "練習に指定" writes a line for each.
TEST_F(FactMapScreen, ClicksChooseSeveralPupilsAndTheMapCoversThemAll) {
  FrmFactMap* screen = openTeacherMap();
  QListWidget* list = screen->List1;
  auto clickRow = [list](int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row)).center());
  };
  clickRow(0);
  clickRow(1);
  EXPECT_EQ(screen->chosenPupils(), (std::vector<int>{1, 2}));
  EXPECT_EQ(screen->group().pupils, (std::vector<int>{1, 2}));
  EXPECT_EQ(screen->Label1->text(), u"苦手マップ　山田太郎・佐藤花子　30日"_qs);
  EXPECT_EQ(screen->mapView->map().cell(12, 7).answers, 3);
  EXPECT_EQ(screen->mapView->map().cell(13, 20).answers, 1);
  EXPECT_EQ(screen->List2->count(), 2);

  screen->mapView->toggleMark({11, 9});
  click(screen->Command5);
  EXPECT_EQ(assignmentFileLines(*app.state),
            (QStringList{u"種類,対象,段,かける数"_qs, u"生徒,1,11,9"_qs, u"生徒,2,11,9"_qs}));

  clickRow(0);  // taken out again
  EXPECT_EQ(screen->group().pupils, (std::vector<int>{2}));
  EXPECT_EQ(screen->mapView->map().cell(12, 7).answers, 0);
  EXPECT_EQ(screen->Label1->text(), u"苦手マップ　佐藤花子　30日"_qs);
  EXPECT_EQ(screen->mapView->assigned(), (std::vector<Fact>{{11, 9}}));
}
