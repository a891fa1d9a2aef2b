#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <map>
#include <random>

#include "drill/practice_engine.h"
#include "drill/practice_outcome.h"
#include "drill/practice_plan.h"
#include "drill/practice_schedule.h"
#include "platform/random_source.h"
#include "core/app_state.h"
#include "core/practice_assignments.h"
#include "support/answer_log_file.h"
#include "support/fakes.h"
#include "support/temp_installation.h"

namespace {
using Result = AnswerRecord::Result;
const double kToday = 46365;

FactHistories historiesOf(const std::vector<AnswerRecord>& answers) {
  FactHistories histories;
  for (const AnswerRecord& a : answers) histories.add(a);
  return histories;
}

// Two quick right answers: a fluent fact.
void fluent(std::vector<AnswerRecord>& log, int m, int x, double date = kToday - 3) {
  log.push_back(answerOf(date, 1, m, x, Result::Right, 1800));
  log.push_back(answerOf(date + 1, 1, m, x, Result::Right, 1900));
}

struct ChoiceCase {
  const char* name;
  std::vector<AnswerRecord> log;
  std::vector<Problem> assigned;
  PracticeChoice::Outcome outcome;
  std::vector<Problem> facts;
  std::vector<Problem> spacers;
};

std::vector<ChoiceCase> choiceCases() {
  std::vector<ChoiceCase> cases;
  cases.push_back({"new pupil", {}, {}, PracticeChoice::Outcome::NoAnswers, {}, {}});
  {
    std::vector<AnswerRecord> log;
    for (int x = 1; x <= 20; ++x) fluent(log, 11, x);
    cases.push_back({"all fluent", log, {}, PracticeChoice::Outcome::AllFluent, {}, {}});
  }
  {
    std::vector<AnswerRecord> log;
    for (int x = 1; x <= 5; ++x) fluent(log, 12, x);
    for (int i = 0; i < 4; ++i) log.push_back(answerOf(kToday - i, 1, 13, 17, Result::Wrong, 5000));
    // Right on a retry is no first try: the fact stays never right on the first try.
    log.push_back(answerOf(kToday, 1, 13, 17, Result::RightOnRetry, 2000));
    // The slowest of the fluent facts stand between the repeats of the only weak one.
    log.push_back(answerOf(kToday - 10, 1, 12, 4, Result::Right, 2900));
    log.push_back(answerOf(kToday - 10, 1, 12, 4, Result::Right, 2950));
    log.push_back(answerOf(kToday - 10, 1, 12, 2, Result::Right, 2800));
    cases.push_back({"one fact always wrong", log, {}, PracticeChoice::Outcome::Practice, {{13, 17}},
                     {{12, 4}, {12, 2}}});
  }
  {
    std::vector<AnswerRecord> log;
    fluent(log, 11, 5);
    log.push_back(answerOf(kToday, 1, 12, 9, Result::Wrong, 4000));
    log.push_back(answerOf(kToday, 1, 12, 3, Result::Right, 5000));
    for (int x = 1; x <= 12; ++x) log.push_back(answerOf(kToday - 1, 1, 13, x, Result::Right, 3500 + 100 * x));
    // Assigned: a fluent fact (left out), a fact never met, one met and slow, one twice, one no fact.
    const std::vector<Problem> assigned = {{11, 5}, {11, 20}, {13, 2}, {11, 20}, {14, 3}};
    cases.push_back({"assigned facts", log, assigned, PracticeChoice::Outcome::Practice,
                     {{11, 20}, {13, 2}, {12, 9}, {12, 3}, {13, 12}, {13, 11}, {13, 10}, {13, 9}}, {}});
  }
  {
    std::vector<AnswerRecord> log;
    log.push_back(answerOf(kToday - 5, 1, 12, 7, Result::Right, 6000));
    cases.push_back({"slow fact with neighbours as spacers", log, {}, PracticeChoice::Outcome::Practice,
                     {{12, 7}}, {{12, 8}, {12, 9}}});
  }
  {
    // The newest two first tries decide fluency, even when a late-delivered older one comes after them.
    std::vector<AnswerRecord> log;
    fluent(log, 11, 1, kToday - 2);
    log.push_back(answerOf(kToday - 9, 1, 11, 1, Result::Wrong, 9000));
    fluent(log, 11, 2, kToday - 2);
    log.push_back(answerOf(kToday, 1, 11, 2, Result::Right, 3100));
    cases.push_back({"fluency by the newest tries", log, {}, PracticeChoice::Outcome::Practice, {{11, 2}},
                     {{11, 1}, {11, 3}}});
  }
  return cases;
}
}  // namespace

TEST(PracticeChoice, TableOfLogs) {
  for (const ChoiceCase& c : choiceCases()) {
    SCOPED_TRACE(c.name);
    const PracticeChoice choice = choosePractice(historiesOf(c.log), c.assigned);
    EXPECT_EQ(choice.outcome, c.outcome);
    EXPECT_EQ(choice.facts, c.facts);
    EXPECT_EQ(choice.spacers, c.spacers);
    EXPECT_EQ(practiceRefusalText(choice.outcome).isEmpty(), c.outcome == PracticeChoice::Outcome::Practice);
  }
}

// Facts answered only before the period are not met; another pupil's answers are not theirs.
TEST(PracticeChoice, OnlyThePupilsAnswersOfThePeriodCount) {
  TempInstallation inst;
  AppState s;
  s.programDataFolder = inst.programDataFolder();
  FakeClock clock;
  FakePause pause{&clock};
  writeAnswerLog(answerLogPath(s), answerLogBytes({answerOf(kToday - 40, 1, 12, 7, Result::Wrong),
                                                   answerOf(kToday - 30, 1, 12, 8, Result::Wrong),
                                                   answerOf(kToday - 29, 2, 12, 9, Result::Wrong),
                                                   answerOf(kToday - 29, 1, 13, 3, Result::Wrong)}));
  const FactHistories histories = readFactHistories(s, pause, 1, kToday - (kPracticeDays - 1), kToday);
  EXPECT_EQ(choosePractice(histories, {}).facts, (std::vector<Problem>{{13, 3}}));
  const FactHistories none = readFactHistories(s, pause, 3, kToday - (kPracticeDays - 1), kToday);
  EXPECT_EQ(choosePractice(none, {}).outcome, PracticeChoice::Outcome::NoAnswers);
}

// A pupil gets the school's facts, those of every grade text they are shown under by the menu's grade
// rule, and their own; not another grade's or another pupil's. They come first in the choice.
TEST(PracticeChoice, AssignedFactsOfThePupilsSchoolGradeAndOwn) {
  TempInstallation inst;
  AppState s;
  s.programDataFolder = inst.programDataFolder();
  s.schoolYear = 2026;
  s.pupilBirthYear.assign(5001, 0);
  s.pupilBirthYear[7] = 2017;  // 小３
  s.pupilBirthYear[8] = 2016;  // 小４
  using Group = PracticeAssignment::Group;
  writePracticeAssignments(practiceAssignmentsPath(s), {{Group::Grade, u"小４"_qs, 0, 11, 3},
                                                        {Group::Grade, u"小３"_qs, 0, 12, 17},
                                                        {Group::Pupil, {}, 8, 11, 4},
                                                        {Group::School, {}, 0, 13, 2},
                                                        {Group::Grade, u"小学生全体"_qs, 0, 11, 5},
                                                        {Group::Grade, u"中学生全体"_qs, 0, 11, 6},
                                                        {Group::Pupil, {}, 7, 13, 19}});
  EXPECT_EQ(assignedFacts(s, 7), (std::vector<Problem>{{12, 17}, {13, 2}, {11, 5}, {13, 19}}));
  EXPECT_EQ(assignedFacts(s, 8), (std::vector<Problem>{{11, 3}, {11, 4}, {13, 2}, {11, 5}}));

  std::vector<AnswerRecord> log;
  for (int x = 1; x <= 10; ++x) log.push_back(answerOf(kToday, 7, 11, x, Result::Wrong, 8000));
  const PracticeChoice choice = choosePractice(historiesOf(log), assignedFacts(s, 7));
  ASSERT_EQ(choice.facts.size(), std::size_t(PracticeChoice::kMaxFacts));
  // The assigned facts first, the weakest of them first (11×5, always wrong), then the pupil's weakest.
  EXPECT_EQ(std::vector<Problem>(choice.facts.begin(), choice.facts.begin() + 4),
            (std::vector<Problem>{{11, 5}, {12, 17}, {13, 2}, {13, 19}}));
  EXPECT_EQ(choice.facts[4], (Problem{11, 1}));

  // A file that cannot be read at all gives no assignment and does not stop the practice.
  QFile file(practiceAssignmentsPath(s));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QByteArray("\xff\xfe\x41\x00", 4));
  file.close();
  EXPECT_TRUE(assignedFacts(s, 7).empty());
}

namespace {
// A pupil whose every fact has a chance of being answered wrong and a typical time; weak facts are
// more often wrong and slower.
struct SimulatedPupil {
  std::mt19937 engine;
  std::array<double, 60> wrongChance{};
  std::array<int, 60> typicalMs{};
  explicit SimulatedPupil(unsigned seed) : engine(seed) {
    std::uniform_real_distribution<double> chance(0.0, 0.5);
    std::uniform_int_distribution<int> ms(1200, 7000);
    for (int i = 0; i < 60; ++i) {
      wrongChance[std::size_t(i)] = chance(engine);
      typicalMs[std::size_t(i)] = ms(engine);
    }
  }
  AnswerRecord answer(const Problem& fact, double date) {
    const int i = FactHistories::indexOf(fact);
    const bool wrong = std::bernoulli_distribution(wrongChance[std::size_t(i)])(engine);
    const int ms = int(typicalMs[std::size_t(i)] * std::uniform_real_distribution<double>(0.7, 1.3)(engine));
    return answerOf(date, 1, fact.multiplicand, fact.multiplier, wrong ? Result::Wrong : Result::Right, ms);
  }
};
}  // namespace

namespace {
// How the pupil answers during the practice: the simulated pupil as they are, or a fixed pattern.
enum class Answers { AsThePupil, AllWrong, AllRightFast, AllRightSlow, MostlyWrong, Alternating };

struct Practised {
  std::vector<Problem> order;
  std::vector<bool> wrong;
};

Practised practise(const PracticeChoice& choice, SimulatedPupil& pupil, Answers model, unsigned seed) {
  SeededRandom random;
  random.seed(seed);
  PracticeSchedule schedule(choice.facts, choice.spacers, random);
  std::mt19937 coin(seed);
  Practised p;
  while (!schedule.done()) {
    const Problem fact = schedule.next();
    AnswerRecord a = pupil.answer(fact, kToday);
    bool right = a.result == Result::Right;
    int ms = a.answerMs;
    switch (model) {
      case Answers::AsThePupil: break;
      case Answers::AllWrong: right = false; break;
      case Answers::AllRightFast: right = true, ms = 1500; break;
      case Answers::AllRightSlow: right = true, ms = 6000; break;
      case Answers::MostlyWrong: right = std::bernoulli_distribution(0.2)(coin); break;
      case Answers::Alternating: right = p.order.size() % 2 == 0; break;
    }
    p.order.push_back(fact);
    p.wrong.push_back(!right);
    schedule.answered(right, ms);
  }
  return p;
}
}  // namespace

// Over many seeded practices on simulated pupils who have met most facts, answering as they are or
// in fixed patterns (all wrong among them): no fact twice in a row, a missed fact back 3 to 5 problems
// later unless the practice ended first, every fact taken in at least twice and the weakest taken in
// first, 20 problems, and at least 60 % of them from the weakest quarter of the met facts.
TEST(PracticeSchedule, SeededPracticesKeepTheirSpacing) {
  const Answers models[] = {Answers::AsThePupil,   Answers::AllWrong,    Answers::AllRightFast,
                            Answers::AllRightSlow, Answers::MostlyWrong, Answers::Alternating};
  for (unsigned seed = 1; seed <= 300; ++seed) {
    for (Answers model : models) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " answers " << int(model));
      SimulatedPupil pupil(seed);
      std::vector<AnswerRecord> log;
      for (int i = 0; i < 60; ++i)
        if (seed % 3 != 0 || i % 4 != 0)  // some pupils have not met every fact
          for (int k = 0; k < 3; ++k) log.push_back(pupil.answer(FactHistories::factAt(i), kToday - 10 + k));
      const FactHistories histories = historiesOf(log);
      const PracticeChoice choice = choosePractice(histories, {});
      ASSERT_EQ(choice.outcome, PracticeChoice::Outcome::Practice);

      std::vector<Problem> met;
      for (int i = 0; i < 60; ++i)
        if (histories.of(FactHistories::factAt(i)).met()) met.push_back(FactHistories::factAt(i));
      std::stable_sort(met.begin(), met.end(), [&](const Problem& a, const Problem& b) {
        return histories.of(a).weakness() > histories.of(b).weakness();
      });
      met.resize(met.size() / 4);

      const Practised p = practise(choice, pupil, model, seed);
      const std::vector<Problem>& order = p.order;
      ASSERT_EQ(order.size(), std::size_t(PracticeSchedule::kProblems));
      int fromWeakest = 0;
      for (std::size_t i = 0; i < order.size(); ++i) {
        if (std::find(met.begin(), met.end(), order[i]) != met.end()) ++fromWeakest;
        if (i > 0) {
          EXPECT_NE(order[i], order[i - 1]) << i;
        }
        if (p.wrong[i]) {
          std::size_t back = i + 1;
          while (back < order.size() && order[back] != order[i]) ++back;
          // A window that runs past the end: back within it by the last problem, or not at all.
          const bool inWindow = back >= i + 3 && back <= i + 5;
          EXPECT_TRUE(inWindow || (i + 5 >= order.size() && back == order.size()))
              << "problem " << i << " back at " << back;
        }
      }
      if (choice.spacers.empty()) {
        EXPECT_GE(fromWeakest * 10, 6 * PracticeSchedule::kProblems);
      }
      bool takenIn = true;
      for (const Problem& fact : choice.facts) {
        const auto times = std::count(order.begin(), order.end(), fact);
        if (times == 0) {
          takenIn = false;
        } else {
          EXPECT_TRUE(takenIn) << "a weaker fact was left out before " << practiceFactText(fact).toStdString();
        }
        EXPECT_NE(times, 1) << practiceFactText(fact).toStdString();
      }
    }
  }
}

TEST(PracticeSchedule, AQuickRightFactIsSpacedFurtherThanASlowOne) {
  SeededRandom random;
  random.seed(7);
  const Problem a{11, 1}, b{11, 2}, c{11, 3}, d{11, 4};
  PracticeSchedule schedule({a, b, c, d}, {}, random);
  std::map<int, std::vector<int>> seen;  // multiplier: problem numbers
  for (int n = 0; !schedule.done(); ++n) {
    const Problem fact = schedule.next();
    seen[fact.multiplier].push_back(n);
    schedule.answered(true, fact.multiplier == 1 ? 1500 : 5000);
  }
  // 11×1, answered quickly, comes back later than the slow ones.
  for (int slow : {2, 3, 4}) EXPECT_GT(seen[1][1] - seen[1][0], seen[slow][1] - seen[slow][0]) << slow;
}

// Eight chosen facts: a pupil who answers every one right goes through all eight; one wrong every
// time goes through fewer, the weakest, each at least twice, rotating so each is back in time.
TEST(PracticeSchedule, APupilWrongEveryTimeIsTakenThroughFewerFacts) {
  std::vector<Problem> facts;
  for (int x = 1; x <= 8; ++x) facts.push_back({13, x});
  for (bool right : {true, false}) {
    SCOPED_TRACE(right);
    SeededRandom random;
    random.seed(3);
    PracticeSchedule schedule(facts, {}, random);
    std::vector<Problem> order;
    while (!schedule.done()) {
      order.push_back(schedule.next());
      schedule.answered(right, right ? 2000 : 9000);
    }
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
    std::size_t taken = 0;
    while (taken < facts.size() && std::count(order.begin(), order.end(), facts[taken]) > 0) ++taken;
    for (std::size_t k = 0; k < facts.size(); ++k)
      EXPECT_EQ(std::count(order.begin(), order.end(), facts[k]) >= 2, k < taken) << k;
    if (right)
      EXPECT_EQ(taken, facts.size());
    else
      EXPECT_TRUE(taken >= 3 && taken < facts.size()) << taken;
  }
}

TEST(PracticeOutcome, CountsProblemsAndComparesTodayWithTheDaysBefore) {
  std::vector<AnswerRecord> earlier;
  earlier.push_back(answerOf(kToday - 3, 1, 12, 17, Result::Right, 4000));
  earlier.push_back(answerOf(kToday - 2, 1, 12, 17, Result::Right, 4400));
  earlier.push_back(answerOf(kToday - 2, 1, 13, 4, Result::Wrong, 7000));
  std::vector<AnswerRecord> practice;
  practice.push_back(answerOf(kToday, 1, 12, 17, Result::Right, 2200));
  practice.push_back(answerOf(kToday, 1, 13, 4, Result::Wrong, 6000));
  practice.push_back(answerOf(kToday, 1, 12, 17, Result::Right, 2000));
  practice.push_back(answerOf(kToday, 1, 13, 4, Result::Wrong, 6500));
  const PracticeOutcome outcome =
      practiceOutcome(practice, historiesOf(earlier), historiesOf(practice), {{12, 17}, {13, 4}});
  EXPECT_EQ(outcome.problems, 4);
  EXPECT_EQ(outcome.wrong, 2);
  EXPECT_EQ(outcome.factLines, (QStringList{u"12×17　4.2秒 → 2.1秒"_qs, u"13×4　－ → －"_qs}));
  EXPECT_EQ(outcome.nowFluent, (std::vector<Problem>{{12, 17}}));
}

TEST(PracticeEngine, TypedAnswersAreJudgedTimedAndAWrongOneWaitsForPlusTwice) {
  FakeClock clock;
  SeededRandom random;
  random.seed(1);
  PracticeSchedule schedule({{12, 17}, {13, 4}, {11, 9}}, {}, random);
  PracticeEngine engine(schedule, clock);
  engine.start();
  auto type = [&engine](const QString& keys) {
    for (QChar key : keys) engine.keyPress(key.unicode());
  };
  ASSERT_EQ(engine.problem(), (Problem{12, 17}));
  clock.advanceMs(4200);
  type(u"204 "_qs);
  EXPECT_TRUE(engine.lastWasRight());
  EXPECT_EQ(engine.remaining(), 19);
  ASSERT_EQ(engine.problem(), (Problem{13, 4}));
  EXPECT_FALSE(engine.keyPress(u'5') && engine.keyPress(u'5') && engine.keyPress(u'5') && engine.keyPress(u'5'));
  clock.advanceMs(6000);
  engine.keyPress(u' ');
  EXPECT_EQ(engine.shownAnswer(), 52);
  type(u"+x"_qs);
  EXPECT_TRUE(engine.waitingForPlus());
  type(u"++"_qs);
  EXPECT_FALSE(engine.waitingForPlus());
  EXPECT_EQ(engine.problem(), (Problem{11, 9}));
  ASSERT_EQ(engine.answers().size(), 2u);
  EXPECT_EQ(engine.answers()[0].answerMs, 4200);
  EXPECT_EQ(engine.answers()[0].typed, 204);
  EXPECT_EQ(engine.answers()[1].result, Result::Wrong);
  EXPECT_EQ(engine.answers()[1].typed, 555);
  EXPECT_EQ(engine.answers()[1].level, AnswerRecord::kPracticeLevel);
  while (!engine.finished()) type(QString::number(engine.problem().answer()) + u' ');
  EXPECT_EQ(engine.answers().size(), std::size_t(PracticeSchedule::kProblems));
}
