/*
 * Builds the roster list's "number /  name" lines and turns selected lines back into pupil numbers
 * by reading the text before the slash, so both directions rely on that format.
 */
#include "teacher/pupil_choice.h"

#include <QListWidget>

#include "core/app_state.h"

QStringList pupilChoiceLines(const AppState& state) {
  QStringList lines;
  // Roster slots start at 1, and the loop stops at rosterCount or at the vector's end, whichever
  // comes first.
  for (int k = 1; k <= state.rosterCount && k < int(state.rosterPupilNo.size()); ++k) {
    const int pupilNo = state.rosterPupilNo[std::size_t(k)];
    if (pupilNo < 1 || pupilNo > kMaxPupil) continue;
    lines.append(QString::number(pupilNo) + QStringLiteral(" /  ") + state.pupilName[pupilNo].trimmed());
  }
  return lines;
}

int pupilOfChoiceLine(const QString& line) { return line.left(line.indexOf(u'/')).trimmed().toInt(); }

void fillPupilChoiceList(QListWidget* list, const AppState& state) {
  list->clear();
  list->addItems(pupilChoiceLines(state));
}

std::vector<int> chosenPupilsOf(const QListWidget* list) {
  std::vector<int> pupils;
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->isSelected()) pupils.push_back(pupilOfChoiceLine(list->item(row)->text()));
  return pupils;
}
