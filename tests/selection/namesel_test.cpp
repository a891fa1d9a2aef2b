/*
 * Drives the name selection screen through a TestApp, whose members record the sounds played,
 * message boxes shown and processes started that the tests then check. Each test builds a fresh
 * ScreenApp, shows the screen through the navigator and clicks, types or picks filter entries on
 * its controls, then compares labels, list lines and AppState fields. Confirming a pupil is tried
 * through every entry of kWays, so the button, three keys and a double click must all lead to the
 * same outcome. Later tests wait with QTest::qWaitFor for the student menu that the navigator
 * makes ready behind the name screen, and check that menu, its paints and its lines against one
 * made at once.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/result_record.h"
#include "core/screen_names.h"
#include "menu/level_list.h"
#include "menu/seisekitime1.h"
#include "platform/file_error.h"
#include "selection/namesel.h"
#include "selection/roster_file.h"
#include "selection/roster_listing.h"
#include "startup/frmver.h"
#include "support/project_version.h"
#include "support/test_app.h"
#include "support/qstring_printer.h"

namespace {
// The prompt Label1 shows whenever no pupil is chosen, including when the dashes line is current.
const QString kChooseName = QStringLiteral("名前を選びなさい");

// The default roster at the default date: 田中先生 (大+), 佐藤花子 (小5), 山田太郎 (小4), oldest first.
constexpr int kSatoLine = 2;
constexpr int kSatoNo = 2;

// One whole application per test, with the installation loaded before any screen is shown.
struct ScreenApp {
  ScreenApp() { app.loadInstallation(); }
  // Navigates to the name screen and hands back the instance the navigator now holds; calling it
  // again makes the screen active again.
  namesel* show() {
    app.navigator.show(screens::kNameSelection);
    return screen();
  }
  // Asks the navigator afresh each time, because the name screen can be unloaded and made anew
  // after the menu opens.
  namesel* screen() { return app.screen<namesel>(screens::kNameSelection); }

  TestApp app;
};

// Aims at the centre of the line's rectangle in viewport coordinates, which is where a mouse event
// on a list item must land.
void doubleClickLine(namesel* s, int line) {
  const QPoint at = s->List1->visualItemRect(s->List1->item(line)).center();
  // A double click arrives as a click followed by the double click itself.
  QTest::mouseClick(s->List1->viewport(), Qt::LeftButton, {}, at);
  // After the first full click, a second press, the double-click event and a release complete the
  // pair of clicks the list receives.
  QTest::mousePress(s->List1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(s->List1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(s->List1->viewport(), Qt::LeftButton, {}, at);
}

// Every way a pupil confirms the line they are on.
struct Way {
  const char* name;
  std::function<void(namesel*, int line)> confirm;
};
// Every way except the double click first makes the line current and then confirms; the double
// click makes it current by its own first click.
const Way kWays[] = {
    {"O.K.", [](namesel* s, int line) { s->List1->setCurrentRow(line); QTest::mouseClick(s->Command14, Qt::LeftButton); }},
    {"Space", [](namesel* s, int line) { s->List1->setCurrentRow(line); QTest::keyClick(s->List1, Qt::Key_Space); }},
    {"Return", [](namesel* s, int line) { s->List1->setCurrentRow(line); QTest::keyClick(s->List1, Qt::Key_Return); }},
    {"double click", [](namesel* s, int line) { doubleClickLine(s, line); }},
    {"key 1", [](namesel* s, int line) { s->List1->setCurrentRow(line); QTest::keyClick(s->List1, Qt::Key_1); }},
};

// What the name screen shows while the menu is made ready after a pupil confirmed: the menu's load and
// activation let window events run before the name screen is unloaded, and a timer of no delay looks
// at the name screen then.
struct Handover {
  // Set on the first timer firing that meets the conditions, so the other two fields describe that
  // one moment only.
  bool seen = false;
  bool okHidden = false;
  bool listCovered = false;  // the wait panel is the topmost thing over the list
};

// A timer of interval 0 fires each time the event loop runs inside confirm(); it records nothing
// if confirm() never lets events run, which the caller detects through seen.
Handover watchHandover(ScreenApp& a, namesel* s, const std::function<void()>& confirm) {
  Handover handover;
  // QPointer turns null if the name screen is deleted while events run, so the lambda never
  // touches a destroyed screen.
  QPointer<namesel> watched(s);
  QTimer look;
  look.setInterval(0);
  QObject::connect(&look, &QTimer::timeout, [&] {
    const Navigator& nav = a.app.navigator;
    // The menu counts as coming both while it is still loading and once it has become the current
    // screen.
    const bool menuComing = nav.isLoading(screens::kStudentMenu) || nav.currentName() == screens::kStudentMenu;
    // Skipped once already seen, once the screen is gone or unloaded, and before the menu starts
    // coming, so only the window between confirmation and unloading is looked at.
    if (handover.seen || !watched || !nav.isLoaded(screens::kNameSelection) || !menuComing) return;
    handover.seen = true;
    handover.okHidden = watched->Command14->isHidden();
    // childAt returns the topmost child under the list's centre, mapped into the screen's
    // coordinates; if Picture5 or one of its children is there, the wait panel covers the list.
    QWidget* top = watched->childAt(watched->List1->mapTo(watched.data(), watched->List1->rect().center()));
    handover.listCovered = top && (top == watched->Picture5 || watched->Picture5->isAncestorOf(top));
  });
  look.start();
  confirm();
  return handover;
}

TEST(NameSelection, OpensWithTheRosterAndAsksForAName) {
  ScreenApp a;
  namesel* s = a.show();
  // Four lines: the dashes line and the three pupils of the default roster.
  ASSERT_EQ(s->List1->count(), 4);
  EXPECT_EQ(s->List1->item(0)->text(), kDashesLine);
  EXPECT_EQ(s->List1->item(kSatoLine)->text(), QStringLiteral("小5 佐藤花子　　  　/       "));
  EXPECT_EQ(s->List1->currentRow(), 0);
  EXPECT_EQ(s->Label1->text(), kChooseName);
  EXPECT_EQ(s->Label4->text(), QStringLiteral("カケドリ１"));
  EXPECT_TRUE(s->Picture5->isHidden());
  EXPECT_TRUE(s->Picture8->isHidden());
  EXPECT_TRUE(s->Label2->isHidden());
  // Display mode 1 is the checked Option1[1]; the list line above shows that mode's column layout.
  EXPECT_EQ(s->displayMode(), 1);
  EXPECT_TRUE(s->Option1[1]->isChecked());
  EXPECT_EQ(s->Option1[0]->text(), QStringLiteral("回数(今日／今まで）"));
  EXPECT_EQ(s->Command7->text(), QStringLiteral("学習ランチャー(0)"));
  EXPECT_FALSE(s->Combo1->isEditable());
  EXPECT_EQ(s->Combo1->toolTip(), QStringLiteral("表示する学年を選びなさい"));
  EXPECT_EQ(s->Combo1->currentText(), kAllGrades);
  EXPECT_EQ(a.app.state->gradeFilterText, kAllGrades);

  // Becoming active again refills the filter rather than adding its entries twice.
  s->Combo1->setCurrentIndex(3);
  a.show();
  // Twelve entries, as many as gradeFilterEntries() lists, so showing again refills the combo
  // rather than appending to it.
  EXPECT_EQ(s->Combo1->count(), 12);
  EXPECT_EQ(s->Combo1->currentText(), kAllGrades);
  EXPECT_EQ(s->List1->count(), 4);
}

TEST(NameSelection, DevelopmentPanelOnlyInTheAlternateLayout) {
  ScreenApp a;
  // Set before showing, because the panel's visibility is decided while the screen is made active.
  a.app.state->altLayout = 1;
  EXPECT_FALSE(a.show()->Picture8->isHidden());
}

TEST(NameSelection, ClickingALineShowsThePupil) {
  ScreenApp a;
  namesel* s = a.show();
  s->List1->setCurrentRow(kSatoLine);
  EXPECT_EQ(s->Label1->text(), QStringLiteral("小5 佐藤花子"));
  // Label2 shows the pupil number of the line, not the line index.
  EXPECT_EQ(s->Label2->text(), QStringLiteral("2"));
  s->List1->setCurrentRow(0);
  EXPECT_EQ(s->Label1->text(), kChooseName);
}

TEST(NameSelection, ConfirmingAPupilOpensTheStudentMenu) {
  for (const Way& way : kWays) {
    ScreenApp a;
    // 10:00:00.600 is 36000.6 seconds after midnight; the expected nameChosenSecond of 36001
    // follows from that time.
    a.app.clock.set(QDateTime(QDate(2026, 12, 9), QTime(10, 0, 0, 600)));
    namesel* s = a.show();
    const Handover handover = watchHandover(a, s, [&] { way.confirm(s, kSatoLine); });
    const AppState& state = *a.app.state;
    EXPECT_EQ(a.app.current(), screens::kStudentMenu) << way.name;
    EXPECT_EQ(state.currentPupilNo, kSatoNo) << way.name;
    EXPECT_EQ(state.currentPupilName, QStringLiteral("佐藤花子").leftJustified(kRosterNameWidth)) << way.name;
    EXPECT_EQ(state.currentPupilGrade, QStringLiteral("小５")) << way.name;
    EXPECT_EQ(state.nameChosenSecond, 36001) << way.name;
    EXPECT_EQ(state.levelCount, 25) << way.name;
    // A successful choice plays no cue, unlike confirming the dashes line.
    EXPECT_TRUE(a.app.sound.played.isEmpty()) << way.name;
    // ASSERT so that a handover never seen does not also report the two flags below as failures.
    ASSERT_TRUE(handover.seen) << way.name;
    EXPECT_TRUE(handover.okHidden) << way.name;
    EXPECT_TRUE(handover.listCovered) << way.name;
  }
}

TEST(NameSelection, ConfirmingTheDashesLinePlaysTheWrongCueAndStays) {
  for (const Way& way : kWays) {
    ScreenApp a;
    namesel* s = a.show();
    s->List1->setCurrentRow(kSatoLine);  // a name chosen before does not count once the dashes are back
    way.confirm(s, 0);
    EXPECT_EQ(a.app.current(), screens::kNameSelection) << way.name;
    EXPECT_EQ(a.app.state->currentPupilNo, 0) << way.name;
    // Exactly one cue per confirmation of the dashes line, and the OK button stays visible because
    // no handover started.
    EXPECT_EQ(a.app.sound.played.size(), 1) << way.name;
    EXPECT_EQ(s->Label1->text(), kChooseName) << way.name;
    EXPECT_FALSE(s->Command14->isHidden()) << way.name;
  }
}

TEST(NameSelection, GradeFilterShowsItsGradeAndKeepsEachLinesPupil) {
  ScreenApp a;
  namesel* s = a.show();
  s->List1->setCurrentRow(kSatoLine);
  // The combo index is found from gradeFilterEntries() so the test follows that list's order.
  s->Combo1->setCurrentIndex(int(gradeFilterEntries().indexOf(QStringLiteral("小４"))));
  EXPECT_EQ(a.app.state->gradeFilterText, QStringLiteral("小４"));
  // Only 山田太郎 is in 小４, so the list holds the dashes line and him; the current line returns to the
  // dashes line.
  ASSERT_EQ(s->List1->count(), 2);
  EXPECT_EQ(s->List1->currentRow(), 0);
  EXPECT_EQ(s->Label1->text(), kChooseName);
  s->List1->setCurrentRow(1);
  EXPECT_EQ(s->Label2->text(), QStringLiteral("1"));
  QTest::mouseClick(s->Command14, Qt::LeftButton);
  EXPECT_EQ(a.app.state->currentPupilName.trimmed(), QStringLiteral("山田太郎"));
}

TEST(NameSelection, DisplayModeChangeRefillsTheList) {
  ScreenApp a;
  const double today = a.app.clock.dateNumber();
  // One run today by 佐藤花子 at level 1 taking 60 seconds, enough to make every counter of her line
  // non-blank.
  a.app.installation.writeResults({TempInstallation::record(today, kSatoNo, 1, 60)});
  namesel* s = a.show();
  s->List1->setCurrentRow(kSatoLine);
  QTest::mouseClick(s->Option1[0], Qt::LeftButton);
  EXPECT_EQ(s->displayMode(), 0);
  // Mode 0 shows runs today and runs ever, one each; changing mode also drops the chosen pupil
  // back to the prompt.
  EXPECT_EQ(s->List1->item(kSatoLine)->text(), QStringLiteral("小5 佐藤花子　　  1回/    1回"));
  EXPECT_EQ(s->Label1->text(), kChooseName);
  QTest::mouseClick(s->Option1[2], Qt::LeftButton);
  // Mode 2 shows points today, 5 for the 60-second run, and runs ever.
  EXPECT_EQ(s->List1->item(kSatoLine)->text(), QStringLiteral("小5 佐藤花子　　   5/  1回"));
}

TEST(NameSelection, MissingRosterIsToldOnceAndLeavesTheLauncher) {
  ScreenApp a;
  a.app.installation.remove(QStringLiteral("data/新名簿.txt"));
  namesel* s = a.show();
  // Refilling the list through a mode change reads the roster again, yet only one box is shown in
  // all.
  s->optionClick(0);
  ASSERT_EQ(a.app.boxes.shown.size(), 1u);
  EXPECT_EQ(a.app.boxes.shown[0].text,
            QStringLiteral("名簿ファイルがありません\n") + a.app.installation.dataRoot() + kRosterFileName);
  EXPECT_EQ(s->List1->count(), 1);
  // With the dashes line as the only line, key 0 on the list starts the launcher and ends the
  // program by throwing ProgramEnd.
  EXPECT_THROW(QTest::keyClick(s->List1, Qt::Key_0), ProgramEnd);
  EXPECT_EQ(a.app.processes.started.size(), 1);
}

TEST(NameSelection, LauncherCommandLineByLayout) {
  struct Case {
    int altLayout;
    QString relative;
    QStringList arguments;
  };
  // The alternate layout starts a different launcher at a different relative path and passes no
  // argument.
  const Case cases[] = {{0, QStringLiteral("/../起動/学習ランチャーc.exe"), {QStringLiteral("001")}},
                        {1, QStringLiteral("/../../起動/起動/学習ランチャー.exe"), {}}};
  for (const Case& c : cases) {
    ScreenApp a;
    namesel* s = a.show();
    a.app.state->altLayout = c.altLayout;
    // The click starts the launcher and then ends the program by throwing ProgramEnd; altLayout is
    // read at click time, after the screen is shown.
    EXPECT_THROW(s->Command7->click(), ProgramEnd);
    ASSERT_EQ(a.app.processes.started.size(), 1) << c.altLayout;
    EXPECT_EQ(a.app.processes.started[0],
              QDir::toNativeSeparators(a.app.installation.programFolder() + c.relative));
    EXPECT_EQ(a.app.processes.startedArguments[0], c.arguments);
    EXPECT_TRUE(a.app.boxes.shown.empty());
  }
}

// No launcher installed: the key pressed by mistake (menu "0", then "0" again) must not end the program.
TEST(NameSelection, LauncherThatCannotStartIsToldAndTheNameScreenStays) {
  // Key 0 on the screen, key 0 on the list and the launcher button; each must reach the same
  // failure path.
  const std::function<void(namesel*)> presses[] = {
      [](namesel* s) { QTest::keyClick(s, Qt::Key_0); },
      [](namesel* s) { QTest::keyClick(s->List1, Qt::Key_0); },
      [](namesel* s) { QTest::mouseClick(s->Command7, Qt::LeftButton); },
  };
  for (const auto& press : presses) {
    ScreenApp a;
    namesel* s = a.show();
    // The fake process starter now reports failure for the next start.
    a.app.processes.succeed = false;
    EXPECT_NO_THROW(press(s));
    ASSERT_EQ(a.app.boxes.shown.size(), 1u);
    // The box names the full native path and the 001 argument, so the failing command line can be
    // read off it.
    EXPECT_EQ(a.app.boxes.shown[0].text,
              QStringLiteral("ランチャーを起動できません\n") +
                  QDir::toNativeSeparators(a.app.installation.programFolder() +
                                           QStringLiteral("/../起動/学習ランチャーc.exe")) +
                  QStringLiteral(" 001\n先生に知らせて下さい。"));
    EXPECT_EQ(a.app.current(), screens::kNameSelection);
    // The pupil goes on as if nothing had been pressed.
    s->List1->setCurrentRow(kSatoLine);
    // The list still takes keys after the box, and Return confirms as usual.
    QTest::keyClick(s->List1, Qt::Key_Return);
    EXPECT_EQ(a.app.current(), screens::kStudentMenu);
    EXPECT_EQ(a.app.state->currentPupilNo, kSatoNo);
  }
}

TEST(NameSelection, TitleClickOpensTheVersionBoxOverTheScreen) {
  ScreenApp a;
  namesel* s = a.show();
  // Two rounds, so a second click after closing opens a new box instead of finding a stale one.
  for (int time = 0; time < 2; ++time) {
    QTest::mouseClick(s->Label4, Qt::LeftButton);
    frmver* box = s->findChild<frmver*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->Label2->text(), kProjectVersionText);
    // The box's frame centre must lie within 4 pixels, counted as Manhattan distance, of the
    // screen's centre in global coordinates.
    const QPoint offset = box->frameGeometry().center() - s->mapToGlobal(s->rect().center());
    EXPECT_LE(offset.manhattanLength(), 4);
    QTest::mouseClick(box->Command1, Qt::LeftButton);
    EXPECT_FALSE(box->isVisible());
    // Delivers posted deferred deletions now, so a box deleted later after closing is actually
    // gone before the next round looks for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // No version box remains as a child after both rounds, so each closed box was deleted.
  EXPECT_EQ(s->findChild<frmver*>(), nullptr);
}
}  // namespace

TEST(NameSelection, TheMenuMadeReadyBehindTheListOpensOnTheFilterChosenMeanwhile) {
  ScreenApp a;
  namesel* s = a.show();
  // The navigator loads the student menu on its own after the name screen shows, without the name
  // screen losing its place.
  auto menuReady = [&a] { return a.app.navigator.isLoaded(screens::kStudentMenu); };
  ASSERT_TRUE(QTest::qWaitFor(menuReady));
  EXPECT_EQ(a.app.current(), screens::kNameSelection);

  s->Combo1->setCurrentIndex(s->Combo1->findText(QStringLiteral("小５")));
  // Changing the filter throws away the menu made with the old one at once, so it is not loaded
  // right after the change.
  EXPECT_FALSE(menuReady());  // made with the old filter: made again
  ASSERT_TRUE(QTest::qWaitFor(menuReady));
  ASSERT_EQ(s->List1->count(), 2);  // the dashes and the one 小５ pupil
  s->List1->setCurrentRow(1);
  QTest::keyClick(s->List1, Qt::Key_Return);
  ASSERT_EQ(a.app.current(), screens::kStudentMenu);
  // The reloaded menu opens with its own filter combo on the entry chosen on the name screen.
  EXPECT_EQ(a.app.navigator.find<seisekitime1>(screens::kStudentMenu)->Combo1->currentText(), QStringLiteral("小５"));
}

namespace {
// Counts the paintings of a screen and of every control on it.
class PaintCounter : public QObject {
 public:
  // Only the screen and the controls existing at construction are watched; controls created later
  // are not counted.
  explicit PaintCounter(QWidget* screen) {
    screen->installEventFilter(this);
    for (QWidget* control : screen->findChildren<QWidget*>()) control->installEventFilter(this);
  }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // Returning false lets every paint through, so counting never changes what is drawn.
    return false;
  }
};
}  // namespace

TEST(NameSelection, MakingTheMenuReadyBehindTheListPaintsNothingOfTheList) {
  ScreenApp a;
  namesel* s = a.show();
  PaintCounter counter(s);
  // The list as the pupil first sees it, painted once the window is on the screen.
  (void)QTest::qWaitFor([&counter] { return counter.paints > 0; }, 200);
  ASSERT_TRUE(QTest::qWaitFor([&a] { return a.app.navigator.isLoaded(screens::kStudentMenu); }));
  // Counting starts once the menu is loaded, so only paints during its making ready ahead are
  // counted.
  counter.paints = 0;
  ASSERT_TRUE(QTest::qWaitFor([&a] {
    auto* menu = a.app.navigator.find<seisekitime1>(screens::kStudentMenu);
    return menu && menu->madeReadyAhead();
  }));
  // A further 50 ms lets any paint queued by that work arrive before counting stops.
  QTest::qWait(50);
  EXPECT_EQ(counter.paints, 0);
  EXPECT_EQ(a.app.current(), screens::kNameSelection);
}

namespace {
// Runs of every pupil of the default roster at a few levels, today and before.
void writeSomeRuns(TestApp& app) {
  std::vector<ResultRecord> runs;
  const double today = app.clock.dateNumber();
  // Runs cycle through pupils 1 to 3 and dates 0, 2 and 4 days back; i = 4 gives pupil 2, two days
  // back, level 5, run time 20 + 28 % 40 = 48.
  for (int i = 0; i < 24; ++i) {
    ResultRecord r;
    r.date = today - (i % 3) * 2;
    // Each run gets a distinct time of day, so no two runs of one day share a timestamp.
    r.timeOfDay = 0.6 + i * 0.001;
    r.pupilNo = int16_t(1 + i % 3);
    r.level = int16_t(1 + i % 5);
    r.runTime = 20 + (i * 7) % 40;
    r.schoolCode = "12345";
    runs.push_back(r);
  }
  app.installation.writeResults(runs);
}

// Every level's lines of the menu as it opens.
std::vector<QStringList> menuLines(TestApp& app) {
  std::vector<QStringList> lines;
  auto* menu = app.navigator.find<seisekitime1>(screens::kStudentMenu);
  // One list of lines per entry of List5, in List5's order, so two menus compare level by level.
  for (LevelList* list : menu->List5) lines.push_back(list->lines());
  return lines;
}

void chooseLine(namesel* s, int line) {
  s->List1->setCurrentRow(line);
  QTest::keyClick(s->List1, Qt::Key_Return);
}
}  // namespace

// The menu made ready behind the list for nobody chosen (or for the pupil before) opens with the
// same lines as one made at once for the pupil chosen.
TEST(NameSelection, TheMenuMadeReadyAheadOpensWithTheLinesOfOneMadeAtOnce) {
  struct Case {
    const char* name;
    int pupilBefore;  // line of a pupil who used the menu first, 0 for none
  };
  for (const Case& c : {Case{"first visit", 0}, Case{"after another pupil", 3}}) {
    SCOPED_TRACE(c.name);
    // A reference app in which 佐藤花子 is chosen before any menu could be made ready ahead.
    ScreenApp atOnce;
    writeSomeRuns(atOnce.app);
    chooseLine(atOnce.show(), kSatoLine);
    ASSERT_EQ(atOnce.app.current(), screens::kStudentMenu);

    ScreenApp ahead;
    writeSomeRuns(ahead.app);
    namesel* s = ahead.show();
    if (c.pupilBefore != 0) {
      chooseLine(s, c.pupilBefore);
      ASSERT_EQ(ahead.app.current(), screens::kStudentMenu);
      // Key 0 on the menu brings back the name screen; it is fetched anew because the first one
      // may have been unloaded.
      QTest::keyClicks(ahead.app.navigator.current(), QStringLiteral("0"));
      s = ahead.screen();
      ASSERT_NE(s, nullptr);
    }
    // Waits until the menu has really been made ready ahead, so the choice below uses that menu
    // and not one made on demand.
    ASSERT_TRUE(QTest::qWaitFor([&ahead] {
      auto* menu = ahead.app.navigator.find<seisekitime1>(screens::kStudentMenu);
      return menu && menu->madeReadyAhead();
    }));
    chooseLine(s, kSatoLine);
    ASSERT_EQ(ahead.app.current(), screens::kStudentMenu);
    // Both apps hold the same runs, so the made-ahead menu must match line for line at every
    // level.
    EXPECT_EQ(menuLines(ahead.app), menuLines(atOnce.app));
  }
}
