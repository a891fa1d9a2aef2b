/*
 * Tests the version box. versionText puts "Version" before the three numbers joined by dots, and
 * programVersionText gives the project's version text. Each time the box is shown it takes its
 * title from AppState and shows the project version and a fixed name. Clicking Command2 leaves it
 * open and clicking Command1 hides it. Its size and fonts scale with the window it opens over.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "core/app_state.h"
#include "startup/frmver.h"
#include "support/project_version.h"
#include "support/qstring_printer.h"

namespace {
TEST(VersionBox, VersionTextRunsTheNumbersTogether) {
  EXPECT_EQ(versionText(1, 0, 1), QStringLiteral("Version1.0.1"));
  EXPECT_EQ(versionText(2, 10, 0), QStringLiteral("Version2.10.0"));
  EXPECT_EQ(programVersionText(), kProjectVersionText);
}

TEST(VersionBox, ShowsTheSameTextsEachTimeAndOkCloses) {
  AppState state;
  state.programTitle = QStringLiteral("カケドリ１");
  frmver box(state);
  // Shown twice, so that hiding the box and showing it again does not change or lose its texts.
  for (int time = 0; time < 2; ++time) {
    box.show();
    EXPECT_EQ(box.Label1->text(), QStringLiteral("カケドリ１"));
    EXPECT_EQ(box.Label2->text(), kProjectVersionText);
    EXPECT_EQ(box.Label4->text(), QStringLiteral("Harukaze30"));
    EXPECT_EQ(box.Command1->text(), QStringLiteral("O.K."));
    QTest::mouseClick(box.Command2, Qt::LeftButton);
    EXPECT_TRUE(box.isVisible());
    QTest::mouseClick(box.Command1, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
  }
}

TEST(VersionBox, ScalesWithTheScreenItOpensOver) {
  AppState state;
  const struct {
    QSize window;
    double scale;  // of the 1024 x 768 design
  } cases[] = {{{1024, 768}, 1.0}, {{1920, 1080}, 1.40625}};
  for (const auto& c : cases) {
    QWidget window;
    window.resize(c.window);
    window.show();
    QWidget screen(&window);
    frmver box(state, &screen);
    box.show();
    EXPECT_EQ(box.size(), QSize(int(std::lround(420 * c.scale)), int(std::lround(260 * c.scale))));
    EXPECT_EQ(QFontInfo(box.Label2->font()).pixelSize(), int(std::lround(20 * c.scale)));
    EXPECT_EQ(QFontInfo(box.Command1->font()).pixelSize(), int(std::lround(16 * c.scale)));
    // Even when scaled up, the O.K. button must still lie wholly inside the box.
    EXPECT_TRUE(box.rect().contains(box.Command1->geometry()));
  }
}
}  // namespace
