/*
 * Builds the drill's labels in its font and turns key events into the drill engine's codes.
 */
#include "drill/drill_look.h"

#include <QKeyEvent>
#include <QLabel>

#include "drill/drill_engine.h"
#include "platform/fonts.h"
#include "platform/screen.h"

namespace drill_look {

QLabel* makeLabel(Screen* screen, const QString& text, double points, const QString& style,
                  Qt::Alignment alignment) {
  auto* label = new QLabel(text, screen);
  label->setFont(japaneseFont());
  label->setStyleSheet(style);
  label->setAlignment(alignment);
  screen->setFontPoints(label, points);
  return label;
}

bool isClearKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Left || key == Qt::Key_Up ||
         key == Qt::Key_Right || key == Qt::Key_Down;
}

char16_t typedCode(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Backspace) return DrillEngine::kBackspace;
  // Backspace is tested before the text, so the engine gets its own constant. Keys with no text,
  // such as the arrows, give 0, and only the first character of the text is passed.
  return event.text().isEmpty() ? 0 : event.text().at(0).unicode();
}

}  // namespace drill_look
