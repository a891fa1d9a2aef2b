#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct AppState;
class QListWidget;

// The choice of pupils the teacher's screens share (the map of weak facts, the monthly report): the
// whole school, a grade of the student menu's grade list, or pupils chosen in the roster list.
inline const QString kSchoolItem = QStringLiteral("学校全体");
inline const QString kPupilsItem = QStringLiteral("生徒を選ぶ");
// The student menu's grade filter values, without its "全学年" (the whole school).
inline const QStringList kGradeItems = {QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
                                        QStringLiteral("中３"),       QStringLiteral("中２"),
                                        QStringLiteral("中１"),       QStringLiteral("小６"),
                                        QStringLiteral("小５"),       QStringLiteral("小４"),
                                        QStringLiteral("小３"),       QStringLiteral("小２"),
                                        QStringLiteral("小１")};

// The roster list's lines, "number /  name", in the roster's order.
QStringList pupilChoiceLines(const AppState& state);
// The pupil number a line of that list begins with.
int pupilOfChoiceLine(const QString& line);

// Fills a roster list with those lines, and reads back the pupils selected in it.
void fillPupilChoiceList(QListWidget* list, const AppState& state);
std::vector<int> chosenPupilsOf(const QListWidget* list);
