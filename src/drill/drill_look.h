#pragma once

#include <QColor>
#include <QString>
#include <Qt>

class QKeyEvent;
class QLabel;
class Screen;

// The drill's look, shared by the drill and the practice so that a practice feels like the drill
// the pupil knows: its colours, its label styles and its keys.
namespace drill_look {
inline const QColor kDrillColour(0, 192, 192);
inline const QColor kRetryColour(255, 128, 128);
inline const QColor kPanelColour(0, 32, 96);
inline const QString kCaptionStyle = QStringLiteral("color: white; background: transparent;");
inline const QString kValueStyle = QStringLiteral("color: rgb(255, 255, 120); background: transparent;");
inline const QString kProblemStyle = QStringLiteral("color: black; background: transparent;");
inline constexpr double kProblemPoints = 96;
// The box the typed answer stands in, and the box with the right answer after a wrong one.
inline const QString kTypedBoxStyle =
    QStringLiteral("background-color: white; padding-right: 12px; color: black;");
inline const QString kRightAnswerBoxStyle =
    QStringLiteral("background-color: white; padding-right: 12px; color: rgb(200, 0, 0);");
// The prompt to press "+" twice after a wrong answer.
inline const QString kPlusPromptStyle =
    QStringLiteral("color: black; background-color: rgb(255, 255, 0); border: 3px solid black;");

// A label of the drill's font, in the given style and size.
QLabel* makeLabel(Screen* screen, const QString& text, double points, const QString& style,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
// The keys that clear the typed answer.
bool isClearKey(int key);
// What a key gives the drill's engines: DrillEngine::kBackspace, the character typed, or 0 for nothing.
char16_t typedCode(const QKeyEvent& event);
}  // namespace drill_look
