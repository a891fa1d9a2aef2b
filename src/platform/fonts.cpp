/*
 * Picks Japanese fonts as the first installed family from a fixed preference list, and draws text
 * off the screen so that its glyphs are ready before it is first shown.
 */
#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>

namespace {
// Takes the first listed family that the font database reports as installed. When none is, it
// gives a default font with only the style hint set, and Qt falls back by that hint.
QFont firstAvailable(const QStringList& families, QFont::StyleHint hint) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : families) {
    if (installed.contains(family)) {
      QFont font(family);
      font.setStyleHint(hint);
      return font;
    }
  }
  QFont font;
  font.setStyleHint(hint);
  return font;
}
}  // namespace

QFont fixedPitchJapaneseFont() {
  static const QStringList kFamilies = {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                                        QStringLiteral("Noto Sans Mono CJK JP")};
  return firstAvailable(kFamilies, QFont::TypeWriter);
}

QFont japaneseFont() {
  static const QStringList kFamilies = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                                        QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP")};
  return firstAvailable(kFamilies, QFont::SansSerif);
}

void warmUpText(const QFont& font, const QString& text) {
  // The format the window's backing store uses, so that the glyphs are drawn the same way.
  const QRect bounds = QFontMetrics(font).boundingRect(text);
  // expandedTo keeps the image at least 1×1, so an empty text still gives the painter an image it
  // can begin on.
  QImage image(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setFont(font);
  painter.drawText(-bounds.topLeft(), text);
}
