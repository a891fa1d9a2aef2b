#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <functional>
#include <vector>

#include "platform/load_ahead.h"
#include "platform/navigator.h"

namespace {

// Records its hooks; a test can give it something to do while it loads.
class ProbeScreen : public Screen {
 public:
  ProbeScreen(const QString& name, QStringList& log) : Screen(name), log_(log) {}
  void onLoad() override {
    log_.append(name() + u":load"_qs);
    if (duringLoad) duringLoad();
  }
  void onActivate() override { log_.append(name() + u":activate"_qs); }
  void onUnload() override { log_.append(name() + u":unload"_qs); }
  void onLoadedAhead() override { log_.append(name() + u":loaded ahead"_qs); }
  void warmUp() override { log_.append(name() + u":warm up"_qs); }
  std::function<void()> duringLoad;

 private:
  QStringList& log_;
};

struct NavigatorTest : ::testing::Test {
  NavigatorTest() {
    for (const QString& name : {u"a"_qs, u"b"_qs})
      navigator.registerScreen(name, [this, name] {
        made.append(name);
        auto screen = std::make_unique<ProbeScreen>(name, log);
        if (name == u"b"_qs) screen->duringLoad = bLoad;
        return screen;
      });
  }
  QStringList log;
  QStringList made;  // the screens the factories made, in order
  std::function<void()> bLoad;
  QWidget host;
  Navigator navigator{&host};
};

}  // namespace

TEST_F(NavigatorTest, ShowsTheNextScreenThenUnloadsTheCurrentOne) {
  navigator.show(u"a"_qs);
  navigator.show(u"b"_qs);
  navigator.unload(u"a"_qs);
  EXPECT_EQ(log, (QStringList{u"a:load"_qs, u"a:activate"_qs, u"b:load"_qs, u"b:activate"_qs, u"a:unload"_qs}));
  EXPECT_EQ(navigator.currentName(), u"b"_qs);
  EXPECT_FALSE(navigator.isLoaded(u"a"_qs));
  navigator.unload(u"b"_qs);
  EXPECT_EQ(navigator.current(), nullptr);
}

TEST_F(NavigatorTest, AnUnloadedScreenLivesUntilItIsCollected) {
  // Events that run inside a screen's own load may unload it; it must not vanish under its hook.
  QPointer<Screen> b;
  bLoad = [&] {
    b = navigator.find(u"b"_qs);
    navigator.unload(u"b"_qs);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(b.isNull());
  };
  EXPECT_EQ(navigator.show(u"b"_qs), nullptr);
  EXPECT_FALSE(b.isNull());
  EXPECT_FALSE(b->isEnabled());
  navigator.collectUnloaded();
  EXPECT_TRUE(b.isNull());
}

TEST_F(NavigatorTest, AShowAskedForDuringTheScreensOwnLoadActivatesItOnce) {
  bLoad = [&] { navigator.show(u"b"_qs); };
  navigator.show(u"b"_qs);
  EXPECT_EQ(log, (QStringList{u"b:load"_qs, u"b:activate"_qs}));
}

TEST_F(NavigatorTest, AScreenLoadedAheadStaysBehindUntilItIsAskedFor) {
  navigator.show(u"a"_qs);
  navigator.load(u"b"_qs);
  EXPECT_EQ(navigator.currentName(), u"a"_qs);
  navigator.show(u"b"_qs);
  EXPECT_EQ(log, (QStringList{u"a:load"_qs, u"a:activate"_qs, u"b:load"_qs, u"b:activate"_qs}));
  EXPECT_EQ(navigator.currentName(), u"b"_qs);
}

TEST_F(NavigatorTest, AShowAskedForWhileTheScreenLoadsAheadIsDoneWhenTheLoadEnds) {
  // The user's key reaches the front screen during the load, and that screen makes way at once.
  navigator.show(u"a"_qs);
  bLoad = [&] {
    navigator.show(u"b"_qs);
    navigator.unload(u"a"_qs);
    log.append(u"b:load goes on"_qs);
  };
  navigator.load(u"b"_qs);
  EXPECT_EQ(log, (QStringList{u"a:load"_qs, u"a:activate"_qs, u"b:load"_qs, u"a:unload"_qs, u"b:load goes on"_qs,
                              u"b:activate"_qs}));
  EXPECT_EQ(navigator.currentName(), u"b"_qs);
}

// A screen loaded ahead is told so only while it is behind: one the user asked for during its load
// is in front and has nothing left to make ready there.
TEST_F(NavigatorTest, AScreenLoadedAheadIsToldSoOnlyWhileItIsBehind) {
  struct Case {
    const char* name;
    bool askedForDuringLoad;
    QStringList log;
  };
  const std::vector<Case> cases = {
      {"left behind", false, {u"a:load"_qs, u"a:activate"_qs, u"b:load"_qs, u"b:loaded ahead"_qs}},
      {"asked for", true, {u"a:load"_qs, u"a:activate"_qs, u"b:load"_qs, u"b:activate"_qs}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    navigator.unloadAll();
    navigator.collectUnloaded();
    log.clear();
    bLoad = c.askedForDuringLoad ? std::function<void()>([&] { navigator.show(u"b"_qs); }) : nullptr;
    navigator.show(u"a"_qs);
    LoadAhead ahead(navigator, u"b"_qs, 0);
    ahead.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator.isLoaded(u"b"_qs); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, c.log);
  }
}

// A start's splash makes the name screen while it waits: made and warmed up then, loaded only when
// the start goes on, and never made twice.
TEST_F(NavigatorTest, APreparedScreenIsMadeAheadAndLoadedOnlyWhenAskedFor) {
  navigator.show(u"a"_qs);
  navigator.prepare(u"b"_qs);
  navigator.prepare(u"b"_qs);
  EXPECT_EQ(log, (QStringList{u"a:load"_qs, u"a:activate"_qs, u"b:warm up"_qs}));
  EXPECT_FALSE(navigator.isLoaded(u"b"_qs));
  EXPECT_EQ(navigator.currentName(), u"a"_qs);

  navigator.show(u"b"_qs);
  EXPECT_EQ(made, (QStringList{u"a"_qs, u"b"_qs}));
  EXPECT_EQ(log.mid(3), (QStringList{u"b:load"_qs, u"b:activate"_qs}));
  EXPECT_EQ(navigator.current()->geometry(), host.rect());

  // A loaded screen is not made again.
  navigator.prepare(u"a"_qs);
  EXPECT_EQ(made.size(), 2);
}

TEST(NavigatorPrepare, APreparedScreenNeverLoadedGoesWithTheNavigator) {
  QWidget host;
  QStringList log;
  QPointer<Screen> prepared;
  {
    Navigator navigator(&host);
    navigator.registerScreen(u"b"_qs, [&] {
      auto screen = std::make_unique<ProbeScreen>(u"b"_qs, log);
      prepared = screen.get();
      return screen;
    });
    navigator.prepare(u"b"_qs);
    ASSERT_FALSE(prepared.isNull());
    EXPECT_EQ(prepared->parentWidget(), &host);
  }
  EXPECT_TRUE(prepared.isNull());
  EXPECT_EQ(log, QStringList{u"b:warm up"_qs});  // never loaded, so never unloaded either
}

namespace {
struct PaintCounter : QObject {
  QHash<QObject*, int> paints;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints[watched];
    return false;
  }
};
}  // namespace

// Warming up draws every control once while the screen is still hidden, and a control holding
// other controls is not drawn whole, which would draw them a second time.
TEST(ScreenWarmUp, DrawsEachControlOnce) {
  Screen screen(u"s"_qs);
  auto* holder = new QFrame(&screen);
  auto* inside = new QLabel(u"名前を選びなさい"_qs, holder);
  auto* beside = new QLabel(u"0123"_qs, &screen);
  screen.place(holder, 0, 0, 6000, 3000);
  screen.place(inside, 100, 100, 3000, 600);
  screen.place(beside, 0, 4000, 3000, 600);
  PaintCounter counter;
  for (QWidget* w : {static_cast<QWidget*>(holder), static_cast<QWidget*>(inside), static_cast<QWidget*>(beside)})
    w->installEventFilter(&counter);

  ASSERT_FALSE(screen.isVisible());
  screen.warmUp();
  EXPECT_EQ(counter.paints.value(inside), 1);
  EXPECT_EQ(counter.paints.value(beside), 1);
  EXPECT_EQ(counter.paints.value(holder), 0);
}
