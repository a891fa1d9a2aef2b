/*
 * The weak-fact map screen, for a teacher or for one pupil. The constructor builds the controls,
 * hides the teacher's controls from a pupil and the practice button from a teacher. onActivate
 * resets the group and the period, reads the practice assignments and calls showMap. showMap
 * builds the map in one pass over the answer log and fills the heading, the map view, its practice
 * corners and the weakest list. The combo box, the period buttons and the pupil list each change
 * group_ or period_ and call showMap again. Assigning reads the file afresh, changes it and writes
 * it, and printing builds a map of its own for each page.
 */
#include "teacher/frm_fact_map.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <algorithm>

#include "core/answer_log_reader.h"
#include "core/app_state.h"
#include "core/run_recording.h"
#include "core/screen_names.h"
#include "menu/report_helpers.h"
#include "platform/file_error.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/navigator.h"
#include "platform/pause.h"
#include "platform/printer.h"
#include "selection/roster_file.h"
#include "teacher/pupil_choice.h"
#include "teacher/csv_export.h"
#include "teacher/fact_map_view.h"

namespace {
// A light yellow background shared by both lists.
const QColor kListColour(255, 255, 192);
const QString kWeakestHeading = QStringLiteral("苦手な問題（まちがいの割合が多い順、同じなら中央値が遅い順）");

// The facts are padded to the widest, 13×20, so the counts of the list stand in one column.
QString weakLine(int rank, const Fact& fact, const FactCell& cell) {
  return QStringLiteral("%1. %2　%3問中 %4問まちがい　%5")
      .arg(rank, 2)
      .arg(factText(fact), -5)
      .arg(cell.answers)
      .arg(cell.wrong)
      .arg(cell.hasMedian() ? medianSecondsText(cell) : QStringLiteral("正解なし"));
}
}  // namespace

// The screen's name depends on the audience, so the teacher's map and the pupil's map are separate
// screens.
FrmFactMap::FrmFactMap(AppContext& context, Audience audience)
    : Screen(audience == Audience::Teacher ? screens::kFactMap : screens::kPupilFactMap),
      context_(context),
      audience_(audience) {
  setFont(japaneseFont());
  const AppState& state = context_.state;
  // Uses the fixed green when the state's colour is not valid.
  setBackColour(state.screenBackColour.isValid() ? state.screenBackColour : QColor(224, 236, 224));

  Label1 = new QLabel(this);
  place(Label1, 300, 150, 9000, 700);
  setFontPoints(Label1, 20);

  Combo1 = new QComboBox(this);
  Combo1->addItem(kSchoolItem);
  Combo1->addItems(kGradeItems);
  Combo1->addItem(kPupilsItem);
  Combo1->setToolTip(QStringLiteral("どの生徒の回答を見るか選びます"));
  place(Combo1, 300, 1000, 2600, 500);
  setFontPoints(Combo1, 12);
  // `activated` is sent only for the user's own choices. The setCurrentIndex calls in onActivate
  // and pupilsChosen therefore do not run groupChosen.
  QObject::connect(Combo1, &QComboBox::activated, this, [this](int index) { groupChosen(index); });

  auto* periods = new QWidget(this);
  place(periods, 3100, 1000, 4200, 500);
  auto* row = new QHBoxLayout(periods);
  row->setContentsMargins(0, 0, 0, 0);
  // Makes the three period buttons exclusive. It belongs to the `periods` widget.
  auto* exclusive = new QButtonGroup(periods);
  const std::array<std::pair<QString, FactPeriod>, 3> choices = {
      {{QStringLiteral("30日"), FactPeriod::Days30},
       {QStringLiteral("90日"), FactPeriod::Days90},
       {QStringLiteral("すべて"), FactPeriod::Everything}}};
  for (std::size_t k = 0; k < choices.size(); ++k) {
    Option1[k] = new QRadioButton(choices[k].first, periods);
    exclusive->addButton(Option1[k]);
    row->addWidget(Option1[k]);
    const FactPeriod period = choices[k].second;
    // `clicked` is sent only for the user's own clicks, so setChecked in onActivate does not build
    // the map again.
    QObject::connect(Option1[k], &QRadioButton::clicked, this, [this, period] { periodChosen(period); });
  }
  setFontPoints(periods, 12);
  Option1[0]->setChecked(true);

  auto button = [this](const QString& caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(caption, this);
    place(b, left, top, width, height);
    setFontPoints(b, 12);
    return b;
  };
  Command1 = button(QStringLiteral("印刷"), 8600, 980, 1700, 560);
  Command2 = button(QStringLiteral("CSVで保存"), 10500, 980, 2100, 560);
  Command3 = button(QStringLiteral("戻る(0)"), 13300, 150, 1750, 700);
  QObject::connect(Command1, &QPushButton::clicked, this, [this] { printMaps(); });
  QObject::connect(Command2, &QPushButton::clicked, this, [this] { saveCsv(); });
  QObject::connect(Command3, &QPushButton::clicked, this, [this] { goBack(); });
  // Escape and the key the button names leave the map, whichever control has the focus.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_0)}) {
    auto* shortcut = new QShortcut(key, this);
    // The shortcut works while the focus is anywhere inside this screen.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this, [this] { goBack(); });
  }
  // Takes the same place as Command6. Only one of them shows for each audience.
  Command4 = button(QStringLiteral("苦手練習"), 11300, 150, 1800, 700);
  Command4->setToolTip(QStringLiteral("自分の苦手な問題を20問練習します（時間制限なし）"));
  QObject::connect(Command4, &QPushButton::clicked, this, [this] { context_.navigator.show(screens::kPractice); });
  if (audience_ == Audience::Teacher) Command4->hide();
  Command5 = button(QStringLiteral("練習に指定"), 9300, 150, 1900, 700);
  Command6 = button(QStringLiteral("指定を消す"), 11300, 150, 1900, 700);
  Command5->setToolTip(QStringLiteral("クリックかスペースキーで選んだマスを、表示中の生徒の苦手練習に入れます"));
  Command6->setToolTip(QStringLiteral("クリックかスペースキーで選んだマスの指定を、表示中の生徒から消します"));
  QObject::connect(Command5, &QPushButton::clicked, this, [this] { assignMarked(); });
  QObject::connect(Command6, &QPushButton::clicked, this, [this] { unassignMarked(); });

  mapView = new FactMapView(this);
  place(mapView, 300, 1700, 14760, 4400);
  // Only the teacher can mark cells, by clicking or with Space.
  mapView->setMarkable(audience_ == Audience::Teacher);

  Label2 = new QLabel(kWeakestHeading, this);
  place(Label2, 300, 6250, 7200, 450);
  setFontPoints(Label2, 11);
  List2 = new QListWidget(this);
  List2->setFont(fixedPitchJapaneseFont());
  // The list is for display only. It never takes the focus, so the arrow keys stay with the map.
  List2->setSelectionMode(QAbstractItemView::NoSelection);
  List2->setFocusPolicy(Qt::NoFocus);
  setBackColour(List2, kListColour);
  place(List2, 300, 6750, 7200, 4500);
  setFontPoints(List2, 12);

  Label3 = new QLabel(QStringLiteral("生徒（印刷する生徒をいくつでも選べます）"), this);
  place(Label3, 7700, 6250, 7360, 450);
  setFontPoints(Label3, 11);
  List1 = new QListWidget(this);
  // Each click chooses a pupil or takes them out again, without Ctrl or Shift.
  List1->setSelectionMode(QAbstractItemView::MultiSelection);
  List1->setFont(fixedPitchJapaneseFont());
  setBackColour(List1, kListColour);
  place(List1, 7700, 6750, 7360, 4500);
  setFontPoints(List1, 11);
  // groupChosen blocks this signal while it clears the list.
  QObject::connect(List1, &QListWidget::itemSelectionChanged, this, [this] { pupilsChosen(); });

  // A pupil sees only their own map: no choice of group or period, no printing, no CSV and no
  // assigning.
  if (audience_ == Audience::Pupil) {
    for (QWidget* w : {static_cast<QWidget*>(Combo1), periods, static_cast<QWidget*>(Command1),
                       static_cast<QWidget*>(Command2), static_cast<QWidget*>(Label3), static_cast<QWidget*>(List1),
                       static_cast<QWidget*>(Command5), static_cast<QWidget*>(Command6)})
      w->hide();
  }
}

void FrmFactMap::onLoad() {
  // Only the teacher's screen has a pupil list to fill.
  if (audience_ == Audience::Teacher) fillPupilList();
}

void FrmFactMap::onActivate() {
  // The teacher starts from the whole school, a pupil from their own answers; both over 30 days.
  group_ = audience_ == Audience::Teacher ? FactGroup::school() : FactGroup::pupil(context_.state.currentPupilNo);
  period_ = FactPeriod::Days30;
  // The controls are set back to match group_ and period_, and any marks left from before are
  // cleared.
  Option1[0]->setChecked(true);
  Combo1->setCurrentIndex(0);
  mapView->clearMarks();
  // Reads the assignments first, so the corners that showMap draws come from the file as it is
  // now.
  loadAssignments();
  showMap();
  mapView->setFocus();
}

// Keeps whatever could be read even when there was an error, so the map can still show those
// corners.
void FrmFactMap::loadAssignments() {
  const SharedAssignments shared = readSharedPracticeAssignments(context_.state);
  assignments_ = shared.read;
  // The pupil cannot mend the file; the teacher is told as the map opens.
  if (audience_ != Audience::Teacher) return;
  if (!shared.error.isEmpty())
    context_.services.boxes.inform(shared.error, context_.state.programTitle);
  const QString damaged = damagedAssignmentsNotice(assignments_);
  if (!damaged.isEmpty()) context_.services.boxes.inform(damaged, context_.state.programTitle);
}

std::vector<Fact> FrmFactMap::assignedFacts(const FactGroup& group) const {
  // The teacher sees only the lines written for the shown group itself. For a pupil, the predicate
  // decides which grade texts count as the pupil's grade. With a pupil number outside
  // pupilBirthYear, the grade is 0 and no grade text counts.
  if (audience_ != Audience::Pupil) return factsOfAssignments(assignmentsOfGroup(assignments_.lines, group));
  const AppState& state = context_.state;
  const int pupilNo = group.pupilNo;
  const bool known = pupilNo >= 1 && pupilNo < int(state.pupilBirthYear.size());
  const int grade = known ? gradeNumber(state.schoolYear, state.pupilBirthYear[pupilNo]) : 0;
  return factsOfAssignments(assignmentsOfPupil(
      assignments_.lines, pupilNo, [known, grade](const QString& text) { return known && gradeShown(text, grade); }));
}

void FrmFactMap::assignMarked() { changeAssignments(true); }
void FrmFactMap::unassignMarked() { changeAssignments(false); }

void FrmFactMap::changeAssignments(bool assign) {
  const AppState& state = context_.state;
  MessageBoxes& boxes = context_.services.boxes;
  // With nothing marked there is nothing to write, so the user is told how to choose cells.
  if (mapView->marked().empty()) {
    boxes.inform(QStringLiteral("先に、マスをクリックするかスペースキーで選んで下さい。"), state.programTitle);
    mapView->setFocus();
    return;
  }
  const std::vector<PracticeAssignment> lines = assignmentLines(group_, mapView->marked());
  const QString who = factGroupText(state, group_);
  // The messages give the number of marked facts; `changed` only decides which of the two messages
  // is shown.
  const int facts = int(mapView->marked().size());
  int changed = 0;
  try {
    // Read afresh: another computer may have changed the file since the map opened, and a line it
    // could not read is written back as it was.
    const QString path = practiceAssignmentsPath(state);
    PracticeAssignments file = readPracticeAssignments(path);
    changed = assign ? addAssignments(file.lines, lines) : removeAssignments(file.lines, lines);
    // The file is written only when a line was added or removed. Lines that could not be read go
    // back with it.
    if (changed > 0) writePracticeAssignments(path, file.lines, file.damaged);
    // Later calls to assignedFacts see the file as it was just read or written.
    assignments_ = file;
  } catch (const FileError& error) {
    boxes.inform(QStringLiteral("%1 に書き込めませんでした。指定は変わっていません。\n%2")
                     .arg(kPracticeAssignmentsFileName, error.message()),
                 state.programTitle);
    return;
  }
  // After a success the marks are cleared and the corners are drawn again from the new lines.
  mapView->clearMarks();
  mapView->setAssigned(assignedFacts(group_));
  QString text;
  if (assign)
    text = changed > 0 ? QStringLiteral("%1 の苦手練習に %2問を指定しました。").arg(who).arg(facts)
                       : QStringLiteral("選んだ問題は、もう %1 に指定されています。").arg(who);
  else
    text = changed > 0 ? QStringLiteral("%1 への指定を %2問消しました。").arg(who).arg(facts)
                       : QStringLiteral("選んだ問題は %1 に指定されていません。").arg(who);
  boxes.inform(text, state.programTitle);
  mapView->setFocus();
}

void FrmFactMap::fillPupilList() {
  fillPupilChoiceList(List1, context_.state);
}

std::vector<int> FrmFactMap::chosenPupils() const {
  return chosenPupilsOf(List1);
}

FactMap FrmFactMap::build(const FactGroup& group) const {
  // The chosen period and today's date from the clock apply to every map, including each printed
  // one.
  return buildFactMap(context_.state, context_.services.pause, group, period_, context_.services.clock.today());
}

// Builds the map again from the log on every call, so every change of group or period costs one
// full pass.
void FrmFactMap::showMap() {
  const FactMap map = build(group_);
  Label1->setText(QStringLiteral("苦手マップ　") + factGroupText(context_.state, group_) + QStringLiteral("　") +
                  factPeriodText(period_));
  mapView->setMap(map);
  mapView->setAssigned(assignedFacts(group_));
  List2->clear();
  // weakest() gives up to 10 facts. When the period has no answers, the list shows a single line
  // saying so.
  const std::vector<Fact> weakest = map.weakest();
  for (std::size_t i = 0; i < weakest.size(); ++i)
    List2->addItem(weakLine(int(i) + 1, weakest[i], map.cell(weakest[i].multiplicand, weakest[i].multiplier)));
  if (weakest.empty()) List2->addItem(QStringLiteral("この期間の回答はありません"));
  const QString shareNotice = takeShareNotice(context_.state);
  // Any share notice waiting in the state is taken and shown each time a map is built.
  if (!shareNotice.isEmpty()) context_.services.boxes.inform(shareNotice, context_.state.programTitle);
  // Told once per visit: the same damage would come up at every choice.
  if (map.damagedRecords > 0 && !damageTold_) {
    damageTold_ = true;
    context_.services.boxes.inform(damagedAnswersNotice(map.damagedRecords), context_.state.programTitle);
  }
}

void FrmFactMap::groupChosen(int index) {
  const QString item = Combo1->itemText(index);
  if (item == kPupilsItem) {
    // The list decides; with nobody chosen yet the map stays as it is.
    List1->setFocus();
    if (!chosenPupils().empty()) pupilsChosen();
    return;
  }
  {
    // The pupil choice is cleared because printMaps prefers chosen pupils to the shown group. The
    // blocker stops this clearing from calling pupilsChosen.
    const QSignalBlocker keepTheChoice(List1);
    List1->clearSelection();
  }
  // Any other item is one of the grade filter texts.
  group_ = item == kSchoolItem ? FactGroup::school() : FactGroup::grade(item);
  showMap();
}

void FrmFactMap::periodChosen(FactPeriod period) {
  period_ = period;
  showMap();
}

void FrmFactMap::pupilsChosen() {
  // The map covers every chosen pupil; printing gives each a page of their own.
  const std::vector<int> pupils = chosenPupils();
  // Taking out the last chosen pupil leaves the map as it is.
  if (pupils.empty()) return;
  // setCurrentIndex does not send `activated`, so groupChosen does not run again.
  Combo1->setCurrentIndex(Combo1->findText(kPupilsItem));
  group_ = FactGroup::ofPupils(pupils);
  showMap();
}

void FrmFactMap::printMaps() {
  Printer* printer = context_.services.printer;
  if (!printer || !printer->available()) {
    context_.services.boxes.inform(kNoPrinterText, context_.state.programTitle);
    return;
  }
  std::vector<FactGroup> groups;
  // Each chosen pupil gets a job and a page of their own. With nobody chosen, the map of the shown
  // group is printed instead.
  for (int pupil : chosenPupils()) groups.push_back(FactGroup::pupil(pupil));
  if (groups.empty()) groups.push_back(group_);
  bool printed = true;
  // printOne comes first, so a failed page does not stop the rest from printing. A single message
  // covers every failure.
  for (const FactGroup& group : groups) printed = printOne(group) && printed;
  if (!printed) context_.services.boxes.inform(kPrintFailedText, context_.state.programTitle);
}

// Returns false when no job could be started, else the result of finishing the job. The page has a
// title line, the map and the weakest list.
bool FrmFactMap::printOne(const FactGroup& group) {
  const AppState& state = context_.state;
  const QString who = factGroupText(state, group);
  std::unique_ptr<PrintJob> job = context_.services.printer->startJob(state.programTitle + QStringLiteral(" 苦手マップ ") + who);
  if (!job) return false;
  const FactMap map = build(group);
  QPainter& painter = job->painter();
  const QSizeF page = job->pageSize();
  const double pt = job->unitsPerPoint();
  QFont font = japaneseFont();
  font.setPixelSize(int(16 * pt));
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QDate today = context_.services.clock.today();
  painter.drawText(QRectF(0, 0, page.width(), 30 * pt), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("苦手マップ　%1　%2（%3）")
                       .arg(who, factPeriodText(period_), today.toString(QStringLiteral("yyyy/MM/dd"))));
  // The drawing keeps its proportions: 21.2 cells across, 6.4 down with the legend.
  const double mapHeight = page.width() / 21.2 * 6.4;
  // Only the practice corners are drawn on paper: there is no selection frame and there are no
  // marks.
  FactMarks marks;
  marks.assigned = assignedFacts(group);
  // For example, a page 2000 units wide gives mapHeight ≈ 603.8, and the Grid's cell is
  // min(2000/21.2, 603.8/6.4) ≈ 94.3 either way.
  drawFactMap(painter, QRectF(0, 40 * pt, page.width(), mapHeight), map, nullptr, &marks);

  font.setPixelSize(int(12 * pt));
  painter.setFont(font);
  double y = 40 * pt + mapHeight + 20 * pt;
  painter.drawText(QRectF(0, y, page.width(), 20 * pt), Qt::AlignLeft | Qt::AlignVCenter,
                   kWeakestHeading);
  // The list starts 24 points below the heading, and each line is 18 points below the one before.
  y += 24 * pt;
  const std::vector<Fact> weakest = map.weakest();
  for (std::size_t i = 0; i < weakest.size(); ++i, y += 18 * pt)
    painter.drawText(QRectF(10 * pt, y, page.width(), 18 * pt), Qt::AlignLeft | Qt::AlignVCenter,
                     weakLine(int(i) + 1, weakest[i], map.cell(weakest[i].multiplicand, weakest[i].multiplier)));
  if (weakest.empty())
    painter.drawText(QRectF(10 * pt, y, page.width(), 18 * pt), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("この期間の回答はありません"));
  return job->finish();
}

// Saves the map shown on screen, from the view's copy, without building it again.
void FrmFactMap::saveCsv() { exportCsv(context_, this, factMapCsv(mapView->map()), QStringLiteral("苦手マップ")); }

// Shows the student menu first, then unloads this screen.
void FrmFactMap::goBack() {
  context_.navigator.show(screens::kStudentMenu);
  context_.navigator.unload(name());
}
