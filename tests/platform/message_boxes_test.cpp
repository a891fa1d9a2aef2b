#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/message_boxes.h"

// The screens scale with the monitor; a message box over them must too, or its text shrinks to a
// third of theirs on a large monitor.
TEST(MessageBoxes, TextAndButtonsScaleWithTheWindowBehind) {
  const struct {
    QSize window;
    int textPixels;  // 12 points of the 1024 x 768 design, scaled as the screens are
  } cases[] = {{{1024, 768}, 16}, {{1920, 1080}, 23}, {{1280, 1024}, 20}};
  for (const auto& c : cases) {
    QWidget window;
    window.resize(c.window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int labelPixels = 0;
    int buttonPixels = 0;
    QTimer::singleShot(0, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (!box || !box->isVisible()) continue;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
          labelPixels = QFontInfo(label->font()).pixelSize();
        buttonPixels = QFontInfo(box->button(QMessageBox::Ok)->font()).pixelSize();
        box->accept();
      }
    });
    QtMessageBoxes().inform(QStringLiteral("音声がでません。先生を呼びなさい。"), QString());
    EXPECT_EQ(labelPixels, c.textPixels) << c.window.width();
    EXPECT_EQ(buttonPixels, c.textPixels) << c.window.width();
  }
}
