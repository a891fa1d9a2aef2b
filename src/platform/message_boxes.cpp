#include "platform/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/screen.h"

namespace {
QString titleOr(const QString& title) {
  return title.isEmpty() ? QStringLiteral("カケドリ１") : title;
}

// A modal box over the active window, its text and buttons scaled with the screens.
class Box : public QMessageBox {
 public:
  Box(const QString& title, const QString& text, StandardButtons buttons)
      : QMessageBox(NoIcon, titleOr(title), text, buttons, QApplication::activeWindow()) {
    setFont(canvasFont(font(), canvasGeometryFor(parentWidget()), kDialogTextPoints));
  }
};
}  // namespace

void QtMessageBoxes::inform(const QString& text, const QString& title) {
  Box box(title, text, QMessageBox::Ok);
  box.exec();
}

bool QtMessageBoxes::confirm(const QString& text, const QString& title) {
  Box box(title, text, QMessageBox::Ok | QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

bool QtMessageBoxes::askYesNo(const QString& text, const QString& title) {
  Box box(title, text, QMessageBox::Yes | QMessageBox::No);
  // Qt's own captions are English without a translator; the school reads Japanese.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
  box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}
