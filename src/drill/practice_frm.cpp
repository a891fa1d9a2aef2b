/*
 * Hosts the practice screen. startPractice reads the pupil's last 30 days of answers and chooses
 * facts with choosePractice. It then either shows a one-line refusal or builds a seeded
 * PracticeSchedule and a PracticeEngine on it. keyPressEvent hands keys to the engine, plays cues
 * from its results and redraws through showProblem. When the engine finishes, finishPractice
 * stamps and logs the answers once and writes the outcome page. showPage sets which group of
 * widgets is visible, and whether engine_ is null or finished decides how keys are read.
 */
#include "drill/practice_frm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/app_state.h"
#include "core/run_recording.h"
#include "core/screen_names.h"
#include "drill/drill_look.h"
#include "drill/practice_outcome.h"
#include "drill/practice_record.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/navigator.h"
#include "platform/random_source.h"

using namespace drill_look;

namespace {
const QString kNoLogText = QStringLiteral(
    "共有フォルダが応答しないので、苦手な問題を調べられません。ネットワークがつながっているか、先生に確かめてもらって下さい。");
}  // namespace

// Strong focus lets the screen itself take the number keys; the buttons below take no focus, so
// they never steal them.
PracticeFrm::PracticeFrm(AppContext& context) : Screen(screens::kPractice), context_(context) {
  setFocusPolicy(Qt::StrongFocus);
  setBackColour(kDrillColour);

  auto* panel = new QFrame(this);
  setBackColour(panel, kPanelColour);
  place(panel, 0, 0, TwipsGeometry::kCanvasWidth, 2700);
  titleLabel = makeLabel(this, QStringLiteral("苦手練習"), 28, kCaptionStyle);
  place(titleLabel, 240, 200, 5000, 1000);
  nameLabel = makeLabel(this, QString(), 18, kValueStyle);
  place(nameLabel, 5400, 300, 5600, 800);
  auto* remainingCaption = makeLabel(this, QStringLiteral("残り"), 14, kCaptionStyle);
  place(remainingCaption, 5500, 1450, 900, 600);
  remainingLabel = makeLabel(this, QString(), 26, kValueStyle, Qt::AlignRight | Qt::AlignVCenter);
  place(remainingLabel, 6400, 1400, 1300, 700);
  auto* noLimit = makeLabel(this, QStringLiteral("時間制限なし・ゆっくり正確に"), 14, kCaptionStyle);
  place(noLimit, 8200, 1450, 6800, 600);

  multiplicandLabel = makeLabel(this, QString(), kProblemPoints, kProblemStyle, Qt::AlignRight | Qt::AlignVCenter);
  place(multiplicandLabel, 600, 4000, 3400, 2200);
  auto* times = makeLabel(this, QStringLiteral("×"), kProblemPoints, kProblemStyle, Qt::AlignCenter);
  place(times, 4000, 4000, 1800, 2200);
  multiplierLabel = makeLabel(this, QString(), kProblemPoints, kProblemStyle, Qt::AlignLeft | Qt::AlignVCenter);
  place(multiplierLabel, 5800, 4000, 3400, 2200);
  auto* equals = makeLabel(this, QStringLiteral("="), kProblemPoints, kProblemStyle, Qt::AlignCenter);
  place(equals, 9000, 4000, 1500, 2200);
  typedLabel = makeLabel(this, QString(), kProblemPoints, kTypedBoxStyle,
                         Qt::AlignRight | Qt::AlignVCenter);
  place(typedLabel, 10500, 4000, 4300, 2200);
  rightAnswerLabel = makeLabel(this, QString(), 72, kRightAnswerBoxStyle,
                               Qt::AlignRight | Qt::AlignVCenter);
  place(rightAnswerLabel, 10500, 6400, 4300, 1700);
  plusPrompt = makeLabel(this, QStringLiteral("\"+\"を２回押しなさい"), 32, kPlusPromptStyle, Qt::AlignCenter);
  place(plusPrompt, 2400, 8300, 7600, 1200);
  keysLabel = makeLabel(this, QStringLiteral("スペースキー＝判定　　矢印キー、リターンキー＝クリア"), 20, kProblemStyle);
  place(keysLabel, 600, 10400, 14400, 700);
  // showPage shows and hides these together; the right answer and the "+" prompt are left to
  // showProblem.
  practiceWidgets_ = {remainingCaption, remainingLabel, noLimit, multiplicandLabel, times, multiplierLabel,
                      equals, typedLabel, keysLabel};

  // The message and the outcome share the problem area and are only shown while the practice
  // widgets are hidden.
  messageLabel = makeLabel(this, QString(), 24, kProblemStyle, Qt::AlignCenter);
  messageLabel->setWordWrap(true);
  place(messageLabel, 600, 4200, 14160, 2400);
  outcomeLabel = makeLabel(this, QString(), 18, kProblemStyle, Qt::AlignLeft | Qt::AlignTop);
  place(outcomeLabel, 1200, 3000, 13000, 6600);

  auto button = [this](const QString& caption, int left) {
    auto* b = new QPushButton(caption, this);
    b->setFont(japaneseFont());
    setFontPoints(b, 18);
    b->setFocusPolicy(Qt::NoFocus);
    place(b, left, 9800, 3600, 1000);
    return b;
  };
  menuButton = button(QStringLiteral("メニューへ"), 3600);
  againButton = button(QStringLiteral("もう一度"), 8200);
  menuButton->setToolTip(QStringLiteral("キー 0"));
  againButton->setToolTip(QStringLiteral("キー 1"));
  QObject::connect(menuButton, &QPushButton::clicked, this, [this] { backToMenu(); });
  QObject::connect(againButton, &QPushButton::clicked, this, [this] { startPractice(); });
  // Everything but the panel, title and name starts hidden until a practice or a message is shown.
  showPage(false, false);
}

void PracticeFrm::onActivate() {
  context_.navigator.unload(screens::kStudentMenu);
  context_.navigator.unload(screens::kPupilFactMap);
  // Only a fresh screen starts a practice: an outcome page (engine present) or a refusal message
  // (label shown) stays as it was when the screen is activated again.
  if (!engine_ && messageLabel->isHidden()) startPractice();
  setFocus();
}

void PracticeFrm::startPractice() {
  const AppState& state = context_.state;
  titleLabel->setText(QStringLiteral("苦手練習"));
  nameLabel->setText(state.currentPupilName.trimmed());
  const double today = context_.services.clock.dateNumber();
  bool answered = false;
  // Today and the 29 days before it: with today at day N, the read spans N-29 to N.
  const FactHistories histories = readFactHistories(state, context_.services.pause, state.currentPupilNo,
                                                    today - (kPracticeDays - 1), today, nullptr, &answered);
  choice_ = choosePractice(histories, assignedFacts(state, state.currentPupilNo));
  // The engine holds a reference to the schedule, so it is released before the schedule.
  engine_.reset();
  schedule_.reset();
  recorded_ = false;
  if (!answered || choice_.outcome != PracticeChoice::Outcome::Practice) {
    // Without the log the pupil's weak facts are unknown: said here, so the lane's notice is not told again.
    if (!answered) takeShareNotice(state);
    messageLabel->setText(answered ? practiceRefusalText(choice_.outcome) : kNoLogText);
    showPage(false, false);
    messageLabel->show();
    menuButton->show();
    return;
  }
  RandomSource& random = context_.services.random;
  // Seeded before the schedule is built, as the schedule draws each missed fact's comeback place
  // from this source.
  random.seed(context_.services.clock.secondsSinceMidnight());
  schedule_ = std::make_unique<PracticeSchedule>(choice_.facts, choice_.spacers, random);
  engine_ = std::make_unique<PracticeEngine>(*schedule_, context_.services.clock);
  engine_->start();
  showPage(true, false);
  showProblem();
  setFocus();
}

// The answer, the "+" prompt and the message are always hidden here; callers show what their page
// needs afterwards.
void PracticeFrm::showPage(bool practising, bool outcome) {
  for (QWidget* w : practiceWidgets_) w->setVisible(practising);
  rightAnswerLabel->hide();
  plusPrompt->hide();
  messageLabel->hide();
  outcomeLabel->setVisible(outcome);
  menuButton->setVisible(outcome);
  againButton->setVisible(outcome);
  setBackColour(kDrillColour);
}

void PracticeFrm::showProblem() {
  const Problem problem = engine_->problem();
  multiplicandLabel->setText(QString::number(problem.multiplicand));
  multiplierLabel->setText(QString::number(problem.multiplier));
  typedLabel->setText(engine_->typed());
  remainingLabel->setText(QString::number(engine_->remaining()));
  // While waiting for "+", the right answer and the prompt show on the retry colour; otherwise the
  // plain drill colour is used.
  const bool waiting = engine_->waitingForPlus();
  rightAnswerLabel->setText(waiting ? QString::number(engine_->shownAnswer()) : QString());
  rightAnswerLabel->setVisible(waiting);
  plusPrompt->setVisible(waiting);
  setBackColour(waiting ? kRetryColour : kDrillColour);
}

void PracticeFrm::keyPressEvent(QKeyEvent* event) {
  event->accept();
  const int key = event->key();
  // No engine means the refusal message is up, and a finished one means the outcome page; key 1
  // needs an engine, so the refusal only leads back to the menu.
  if (!engine_ || engine_->finished()) {
    // The outcome and the one-line message: 0 or Escape to the menu, 1 for another practice.
    if (key == Qt::Key_0 || key == Qt::Key_Escape) backToMenu();
    else if (key == Qt::Key_1 && engine_) startPractice();
    return;
  }
  // A clear key empties the answer, then still passes through typedCode like any other key.
  if (isClearKey(key)) engine_->clearTyped();
  const char16_t code = typedCode(*event);
  // The count before the key: one more answer afterwards means the key was a judgement, and
  // lastWasRight picks its cue.
  const int served = int(engine_->answers().size());
  if (code != 0 && !engine_->keyPress(code)) context_.cues().playWarningCue();
  if (int(engine_->answers().size()) > served) {
    if (engine_->lastWasRight())
      context_.cues().playCorrectCue();
    else
      context_.cues().playWrongCue();
  }
  if (engine_->finished())
    finishPractice();
  else
    showProblem();
}

void PracticeFrm::finishPractice() {
  // recorded_ keeps the same answers from going to the log twice; startPractice clears it for the
  // next practice.
  if (recorded_) return;
  recorded_ = true;
  const Clock& clock = context_.services.clock;
  const double today = clock.dateNumber();
  // Stamped as the log will hold them, so the newest tries decide what is fluent now.
  std::vector<AnswerRecord> answers = engine_->answers();
  // All answers get the one time the practice ended, not the times they were given.
  const double endedAt = clock.timeOfDay();
  for (AnswerRecord& a : answers) {
    a.date = today;
    a.timeOfDay = endedAt;
    a.pupilNo = int16_t(context_.state.currentPupilNo);
  }
  // Read before the practice's answers go onto the log, so none is counted twice.
  SplitHistories read = readSplitFactHistories(context_.state, context_.services.pause,
                                               context_.state.currentPupilNo, today - kPracticeDays, today, today);
  const FactHistories& before = read.before;
  FactHistories& todays = read.from;
  // todays now holds the day's earlier runs plus this practice, which practiceOutcome uses for the
  // right-hand times.
  for (const AnswerRecord& a : answers) todays.add(a);
  // The unstamped answers are passed because recordPractice puts its own stamp on them; a
  // non-empty text is what went wrong, shown in a box.
  const QString trouble = recordPractice(context_.state, clock, context_.state.currentPupilNo, engine_->answers());
  if (!trouble.isEmpty()) context_.services.boxes.inform(trouble, context_.state.programTitle);

  // A pupil who missed a lot was taken through fewer facts: only those practised are shown.
  std::vector<Problem> practised;
  // Keeps the choice's order and leaves out spacers: with facts 12×17 and 13×4 but only 12×17
  // answered, one fact line appears.
  for (const Problem& fact : choice_.facts)
    for (const AnswerRecord& a : answers)
      if (a.multiplicand == fact.multiplicand && a.multiplier == fact.multiplier) {
        practised.push_back(fact);
        break;
      }
  const PracticeOutcome outcome = practiceOutcome(answers, before, todays, practised);
  QStringList lines;
  lines << QStringLiteral("%1問　まちがい %2問").arg(outcome.problems).arg(outcome.wrong);
  lines << QString();
  lines << QStringLiteral("かかった時間（30日間 → 今日）");
  for (const QString& line : outcome.factLines) lines << QStringLiteral("　") + line;
  // The fluent list is added only when some practised fact became fluent.
  if (!outcome.nowFluent.empty()) {
    QStringList facts;
    for (const Problem& fact : outcome.nowFluent) facts << practiceFactText(fact);
    lines << QString() << QStringLiteral("すらすら言えるようになった問題：") + facts.join(QStringLiteral("、"));
  }
  outcomeLabel->setText(lines.join(u'\n'));
  showPage(false, true);
  titleLabel->setText(QStringLiteral("苦手練習　おわり"));
}

void PracticeFrm::backToMenu() {
  context_.navigator.show(screens::kStudentMenu);
  context_.navigator.unload(name());
}
