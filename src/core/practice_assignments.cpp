/*
 * Reads, edits and writes the teacher's practice assignment file: comma-separated text with a
 * heading, then one line per group and multiplication fact. Text from either reader goes through
 * parsePracticeAssignments, which turns each line into a PracticeAssignment or keeps it unchanged
 * as damaged, together with its line number counted from 1. addAssignments and removeAssignments
 * edit the parsed list. practiceAssignmentLines turns the list back into text under the same
 * heading, and writePracticeAssignments puts the damaged lines after it. assignmentsOfPupil then
 * picks out the lines that apply to one pupil.
 */
#include "core/practice_assignments.h"

#include <QFileInfo>
#include <algorithm>

#include "core/app_state.h"
#include "core/run_recording.h"
#include "platform/field_reader.h"
#include "platform/resolve_file_name.h"
#include "platform/text_codec.h"

namespace {
// Written as the first line of every saved file; the parser skips a first line only when its first
// field is 種類, so a file without a heading loses no line.
const QString kHeading = QStringLiteral("種類,対象,段,かける数");
const QString kSchool = QStringLiteral("学校");
const QString kGrade = QStringLiteral("学年");
const QString kPupil = QStringLiteral("生徒");

// Accepts only text that QString::toInt reads as a number within from..to inclusive; for 11..13,
// "12" passes while "12a", "" and "14" fail.
bool isWholeNumber(const QString& field, int from, int to) {
  bool ok = false;
  const int value = field.toInt(&ok);
  return ok && value >= from && value <= to;
}

// A field is written quoted when it holds what would end or change it.
QString fieldText(const QString& text) {
  // Text with no comma, no quote and no outer white space is written bare; anything else is
  // wrapped in quotes, e.g. 小3,4 becomes "小3,4", so the line still splits into four fields.
  if (!text.contains(u',') && !text.contains(u'"') && text.trimmed() == text) return text;
  return u'"' + text + u'"';
}
}  // namespace

QString practiceAssignmentsPath(const AppState& state) {
  return resolveFileName(state.programDataFolder, kPracticeAssignmentsFileName);
}

PracticeAssignments readPracticeAssignments(const QString& path) {
  // A missing file gives no lines and no damaged lines, the same as an empty file.
  if (!QFileInfo::exists(path)) return {};
  return parsePracticeAssignments(readTextFile(path));
}

SharedAssignments readSharedPracticeAssignments(const AppState& state) {
  SharedAssignments shared;
  // A share that did not answer leaves answered false with nothing read; a file that is not there
  // is answered with no lines.
  const SharedText text = readSharedText(state, state.programDataFolder, kPracticeAssignmentsFileName);
  shared.answered = text.answered;
  if (!text.answered || !text.exists) return shared;
  // A file that is there but could not be read or decoded returns only its message and no lines,
  // so a screen can tell it apart from an empty file.
  if (text.error) {
    shared.error = text.error->message();
    return shared;
  }
  shared.read = parsePracticeAssignments(text.text);
  return shared;
}

// Each wanted entry is compared against the lines as they grow, so an entry repeated in wanted is
// added once.
int addAssignments(std::vector<PracticeAssignment>& lines, const std::vector<PracticeAssignment>& wanted) {
  int added = 0;
  for (const PracticeAssignment& a : wanted)
    if (std::find(lines.begin(), lines.end(), a) == lines.end()) {
      lines.push_back(a);
      ++added;
    }
  return added;
}

int removeAssignments(std::vector<PracticeAssignment>& lines, const std::vector<PracticeAssignment>& gone) {
  const std::size_t before = lines.size();
  // erase_if keeps the order of the lines that remain; a line present twice is removed twice, and
  // both removals are counted.
  std::erase_if(lines, [&gone](const PracticeAssignment& a) {
    return std::find(gone.begin(), gone.end(), a) != gone.end();
  });
  return int(before - lines.size());
}

PracticeAssignments parsePracticeAssignments(const QString& text) {
  PracticeAssignments read;
  const QStringList lines = textLines(text);
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    // Blank lines are neither kept nor damaged, but i still counts them, so damagedLineNumbers
    // match the lines as the teacher sees them in the file.
    if (line.trimmed().isEmpty()) continue;
    LineFields fields(line);
    const QString kind = fields.next();
    const QString target = fields.next();
    const QString multiplicand = fields.next();
    const QString multiplier = fields.next();
    // Only the first line can be the heading; a 種類 line further down fails the kind test and
    // becomes damaged.
    if (i == 0 && kind == QStringLiteral("種類")) continue;
    PracticeAssignment a;
    // Both numbers are range-checked before the kind is looked at, and the kind then adds its own
    // test on the target: 生徒,12,11,5 is good, while 生徒,0,11,5 and 学校,x,11,5 are damaged.
    bool good = isWholeNumber(multiplicand, 11, 13) && isWholeNumber(multiplier, 1, 20);
    a.multiplicand = multiplicand.toInt();
    a.multiplier = multiplier.toInt();
    if (kind == kSchool) {
      a.group = PracticeAssignment::Group::School;
      good = good && target.isEmpty();
    } else if (kind == kGrade) {
      a.group = PracticeAssignment::Group::Grade;
      a.grade = target;
      good = good && !target.isEmpty();
    } else if (kind == kPupil) {
      a.group = PracticeAssignment::Group::Pupil;
      a.pupilNo = target.toInt();
      good = good && isWholeNumber(target, 1, 5000);
    } else {
      good = false;
    }
    // A damaged line is kept as it was read, not rebuilt from fields, so a save writes back
    // exactly what was typed.
    if (good)
      read.lines.push_back(a);
    else {
      read.damaged.append(line);
      read.damagedLineNumbers.push_back(i + 1);
    }
  }
  return read;
}

QStringList practiceAssignmentLines(const std::vector<PracticeAssignment>& lines) {
  QStringList text{kHeading};
  for (const PracticeAssignment& a : lines) {
    QString kind, target;
    switch (a.group) {
      case PracticeAssignment::Group::School:
        kind = kSchool;
        break;
      case PracticeAssignment::Group::Grade:
        kind = kGrade;
        target = fieldText(a.grade);
        break;
      case PracticeAssignment::Group::Pupil:
        kind = kPupil;
        target = QString::number(a.pupilNo);
        break;
    }
    // Every line has four fields, and a 学校 line leaves its target empty, e.g. 学校,,12,7, which is
    // the form the parser requires.
    text.append(QStringLiteral("%1,%2,%3,%4").arg(kind, target).arg(a.multiplicand).arg(a.multiplier));
  }
  return text;
}

void writePracticeAssignments(const QString& path, const std::vector<PracticeAssignment>& lines,
                               const QStringList& damaged) {
  // The damaged lines follow the good ones, so after a save they move to the end of the file and
  // their old line numbers no longer hold.
  writeTextFile(path, practiceAssignmentLines(lines) + damaged);
}

QString damagedAssignmentsNotice(const PracticeAssignments& read) {
  if (read.damaged.isEmpty()) return {};
  QStringList shown;
  // At most five damaged lines are listed, each with its line number; the count in the message
  // covers all of them.
  for (int i = 0; i < read.damaged.size() && i < 5; ++i)
    shown.append(QStringLiteral("%1行目: %2").arg(QString::number(read.damagedLineNumbers[std::size_t(i)]), read.damaged[i]));
  return QStringLiteral("%1 に読めない行が %2行ありました。その行は使わずに練習を決めています。\n%3")
      .arg(kPracticeAssignmentsFileName)
      .arg(read.damaged.size())
      .arg(shown.join(u'\n'));
}

// The result keeps the file's order; inGrade is asked once for each Grade line.
std::vector<PracticeAssignment> assignmentsOfPupil(const std::vector<PracticeAssignment>& lines, int pupilNo,
                                                   const std::function<bool(const QString& grade)>& inGrade) {
  std::vector<PracticeAssignment> mine;
  for (const PracticeAssignment& a : lines) {
    switch (a.group) {
      case PracticeAssignment::Group::School:
        mine.push_back(a);
        break;
      case PracticeAssignment::Group::Grade:
        if (inGrade(a.grade)) mine.push_back(a);
        break;
      case PracticeAssignment::Group::Pupil:
        if (a.pupilNo == pupilNo) mine.push_back(a);
        break;
    }
  }
  return mine;
}
