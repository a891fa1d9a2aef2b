#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct AppState;

inline const QString kPracticeAssignmentsFileName = QStringLiteral("練習指定.txt");

// One fact a teacher set a group to practise: the whole school, a grade (one of the student menu's
// grade filter texts, such as "小３"), or one pupil.
struct PracticeAssignment {
  enum class Group { School, Grade, Pupil };
  Group group = Group::School;
  QString grade;    // for Grade
  int pupilNo = 0;  // for Pupil, 1..5000
  int multiplicand = 0;  // 11..13
  int multiplier = 0;    // 1..20

  friend bool operator==(const PracticeAssignment&, const PracticeAssignment&) = default;
};

struct PracticeAssignments {
  std::vector<PracticeAssignment> lines;
  // The lines that could not be read, as they stand, and their line numbers: skipped, told, and
  // written back as they were by a save, so a teacher's typing mistake loses nothing.
  QStringList damaged;
  std::vector<int> damagedLineNumbers;
};

// The file in the program data folder, found whatever the case of its name; a save writes there too.
QString practiceAssignmentsPath(const AppState& state);

// One line per group and fact: 種類,対象,段,かける数 with 種類 学校 (対象 empty), 学年 (対象 the grade
// text) or 生徒 (対象 the pupil number), after a heading line. Read line by line like the roster; a
// line that is none of these is skipped and named in `damaged`. A missing file is no assignment.
PracticeAssignments readPracticeAssignments(const QString& path);
// The same from the file's text as read.
PracticeAssignments parsePracticeAssignments(const QString& text);

// The file read on the share's lane, for a screen that must not wait on a share that hangs.
// `answered` false: the share did not answer in time or is gone (the lane tells that once) and no
// assignment is known; `error` a file that is there but cannot be read or decoded.
struct SharedAssignments {
  bool answered = false;
  PracticeAssignments read;
  QString error;
};
SharedAssignments readSharedPracticeAssignments(const AppState& state);

// Adds each of `wanted` that is not in `lines` yet, at the end; returns how many were added.
int addAssignments(std::vector<PracticeAssignment>& lines, const std::vector<PracticeAssignment>& wanted);
// Removes every line equal to one of `gone`; returns how many were removed.
int removeAssignments(std::vector<PracticeAssignment>& lines, const std::vector<PracticeAssignment>& gone);
// The file's text as it reads it: the heading, then one line per assignment.
QStringList practiceAssignmentLines(const std::vector<PracticeAssignment>& lines);
// Writes the heading, the lines and then the damaged lines as they were, to a temporary file in the same folder, flushed and renamed over
// the old one, so a failure leaves the old file whole. A failure is a FileError giving the reason.
void writePracticeAssignments(const QString& path, const std::vector<PracticeAssignment>& lines,
                               const QStringList& damaged = {});

// The lines that apply to one pupil: the school's, those of every grade text the pupil is shown under
// (`inGrade` says, by the menu's grade rule) and the pupil's own, in the file's order.
std::vector<PracticeAssignment> assignmentsOfPupil(const std::vector<PracticeAssignment>& lines, int pupilNo,
                                                   const std::function<bool(const QString& grade)>& inGrade);

// What the lines say about damaged lines; empty when there were none.
QString damagedAssignmentsNotice(const PracticeAssignments& read);
