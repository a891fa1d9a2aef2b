#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "large_school.h"
#include "teardown.h"
#include "platform/share_lane.h"
#include "support/held_write_lock.h"

// The screen changes a pupil waits for again and again, on the largest school, each timed from the
// key to the next screen painted. The steps that bring the program back to where the change starts
// are not timed.
namespace {

LargeSchoolSession& session() {
  return sharedFixture<LargeSchoolSession>();
}

// With KAKEDORI_BENCH_MARKS naming a file, each timed stretch is written there as "<name> <from> <to>"
// in seconds of CLOCK_MONOTONIC, so that a profile taken with `perf record -k CLOCK_MONOTONIC` can be
// cut down to what the benchmark times (scripts/profile-marks).
class TimedStretch {
 public:
  explicit TimedStretch(const char* name) : name_(name) { from_ = now(); }
  void end() {
    static std::FILE* marks = [] {
      const char* path = std::getenv("KAKEDORI_BENCH_MARKS");
      return path ? std::fopen(path, "a") : nullptr;
    }();
    if (marks) {
      std::fprintf(marks, "%s %.9f %.9f\n", name_.c_str(), from_, now());
      std::fflush(marks);
    }
  }

 private:
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  }
  std::string name_;
  double from_ = 0;
};

// Runs `untimed`, then times `change` with the window painted after it.
void timeChange(benchmark::State& bench, const char* name, const std::function<bool()>& untimed,
                const std::function<bool()>& change) {
  LargeSchoolSession& s = session();
  for (auto _ : bench) {
    if (!untimed()) {
      bench.SkipWithError(qPrintable(QStringLiteral("could not prepare the change (on %1)").arg(s.app.current())));
      return;
    }
    s.paintWindow();
    s.collect();
    QElapsedTimer timer;
    timer.start();
    TimedStretch stretch(name);
    const bool reached = change();
    s.paintWindow();
    bench.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    stretch.end();
    s.collect();
    if (!reached) {
      bench.SkipWithError(qPrintable(QStringLiteral("the change did not arrive (on %1)").arg(s.app.current())));
      return;
    }
  }
}

// A program started afresh: nothing of an earlier start is kept.
bool freshProgram() {
  LargeSchoolSession& s = session();
  s.app.navigator.unloadAll();
  s.collect();
  const QString outbox = s.app.state->outboxFolder;  // where this computer keeps waiting runs
  *s.app.state = AppState();
  s.app.state->outboxFolder = outbox;
  s.app.navigator.show(screens::kSplash);
  return s.app.current() == screens::kSplash;
}

bool onTheNameScreen() {
  LargeSchoolSession& s = session();
  if (s.app.current() == screens::kNameSelection) return true;
  if (s.app.current() == screens::kStudentMenu) return s.backToNames();
  return freshProgram() && s.startUp();
}

bool onTheMenu() {
  LargeSchoolSession& s = session();
  if (s.app.current() == screens::kStudentMenu) return true;
  if (s.app.current() == screens::kOutcome) return s.backToMenu();
  return onTheNameScreen() && s.chooseFirstPupil();
}

void startupToNames(benchmark::State& bench) {
  timeChange(bench, "startup_to_names", freshProgram, [] {
    auto* splash = session().app.screen<Firstfrm>(screens::kSplash);
    splash->Timer1.stop();  // its 100 ms run out
    splash->continueStartUp();
    return session().app.current() == screens::kNameSelection;
  });
}

// A pupil takes a moment to find their name or to press a button that has just appeared; the
// program makes the menu ready meanwhile.
bool aPupilsMoment() {
  return QTest::qWaitFor([] { return session().menuMadeReady(); }, 2000);
}

void nameToMenu(benchmark::State& bench) {
  timeChange(bench, "name_to_menu", [] { return onTheNameScreen() && session().app.current() == screens::kNameSelection && aPupilsMoment(); },
             [] { return session().chooseFirstPupil(); });
}

// The first visit of a freshly started program, the one every pupil of a lesson meets: a new
// installation each time, so that nothing of an earlier start (the rankings, the results last read)
// is kept. The pupil's moment on the name screen is allowed, then the first name -> menu is timed.
void nameToMenuFirst(benchmark::State& bench) {
  for (auto _ : bench) {
    auto fresh = std::make_unique<LargeSchoolSession>();
    LargeSchoolSession& s = *fresh;
    const bool ready = s.startUp() && QTest::qWaitFor([&s] { return s.menuMadeReady(); }, 60000);
    s.paintWindow();
    s.collect();
    if (!ready) {
      bench.SkipWithError("the menu was not made ready behind the name screen");
      return;
    }
    QElapsedTimer timer;
    timer.start();
    TimedStretch stretch("name_to_menu_first");
    const bool reached = s.chooseFirstPupil();
    s.paintWindow();
    bench.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    stretch.end();
    s.collect();
    fresh.reset();
    QApplication::setActiveWindow(&session().app.host);
    if (!reached) {
      bench.SkipWithError("the first menu did not arrive");
      return;
    }
  }
}

void outcomeToMenu(benchmark::State& bench) {
  timeChange(bench, "outcome_to_menu", [] { return onTheMenu() && session().runLevel(QStringLiteral("4")) && aPupilsMoment(); },
             [] { return session().backToMenu(); });
}

void menuToDrill(benchmark::State& bench) {
  timeChange(bench, "menu_to_drill", [] {
    LargeSchoolSession& s = session();
    if (s.app.current() == screens::kDrill && !(s.finishRun() && s.backToMenu())) return false;
    return onTheMenu();
  }, [] { return session().startLevel(QStringLiteral("4")); });
}

// The share hangs while a pupil finishes a run: from the last Space to the outcome's buttons. The
// hang is another process holding the results file's lock for as long as the run is timed, which
// leaves the delivery waiting on the share's lane exactly as a hung call does.
void outcomeHungShare(benchmark::State& bench) {
  LargeSchoolSession& s = session();
  for (auto _ : bench) {
    if (!(onTheMenu() && s.startLevel(QStringLiteral("4")))) {
      bench.SkipWithError("could not start a run");
      return;
    }
    auto* drill = s.app.screen<MainFrm>(screens::kDrill);
    // Every problem but the last answered.
    for (int guard = 0; guard < 200 && drill->sLabel9->text().toInt() > 1; ++guard) {
      s.app.clock.advanceSeconds(3);
      s.type(QString::number(drill->qLabel1->text().toInt() * drill->qlabel2->text().toInt()));
      s.press(Qt::Key_Space);
    }
    s.paintWindow();
    HeldWriteLock hung(s.app.installation.resultsPath());
    QElapsedTimer timer;
    timer.start();
    s.app.clock.advanceSeconds(3);
    s.type(QString::number(drill->qLabel1->text().toInt() * drill->qlabel2->text().toInt()));
    s.press(Qt::Key_Space);
    auto* outcome = s.app.screen<FrmSyuuryou>(screens::kOutcome);
    const bool reached = outcome != nullptr && QTest::qWaitFor([outcome] { return outcome->Command4->isVisible(); }, 5000);
    s.paintWindow();
    bench.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    hung.release();
    ShareLane::forProcess().drain(-1);
    s.collect();
    if (!reached) {
      bench.SkipWithError("the outcome's buttons never came");
      return;
    }
  }
}

}  // namespace

BENCHMARK(outcomeHungShare)->Name("outcome_hung_share")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(startupToNames)->Name("startup_to_names_5000")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(nameToMenu)->Name("name_to_menu_5000")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(nameToMenuFirst)->Name("name_to_menu_first_5000")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(outcomeToMenu)->Name("outcome_to_menu_5000")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(menuToDrill)->Name("menu_to_drill")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
