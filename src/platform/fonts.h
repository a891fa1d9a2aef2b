#pragma once

#include <QFont>

// A fixed-pitch Japanese font in which a full-width character takes two columns, so that list
// columns built from padded pieces line up.
QFont fixedPitchJapaneseFont();
// The proportional Japanese font used for labels and buttons.
QFont japaneseFont();
// Draws the text once off the screen in the font, so that the font's face, the fonts for the
// characters it lacks and the glyphs are ready before a screen first shows them.
void warmUpText(const QFont& font, const QString& text);
