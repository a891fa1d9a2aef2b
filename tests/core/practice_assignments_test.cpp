/*
 * Tests reading and writing the practice assignments file in a fresh temporary installation. Each
 * test writes the file through writePracticeAssignments or as raw bytes. It then checks what
 * readPracticeAssignments returns: the sound lines, the damaged lines with their line numbers, and
 * the notice built from them. The cases are a missing file, CP932 with CRLF against a
 * spreadsheet's UTF-8 with LF and no heading, damaged lines kept through a save, and bytes in
 * neither encoding.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/app_state.h"
#include "core/practice_assignments.h"
#include "platform/file_error.h"
#include "platform/text_codec.h"
#include "support/temp_installation.h"

namespace {
using Group = PracticeAssignment::Group;

struct AssignmentsFixture : ::testing::Test {
  // Pointing the state at the temporary installation makes practiceAssignmentsPath resolve inside
  // it.
  AssignmentsFixture() { s.programDataFolder = inst.programDataFolder(); }
  QString path() const { return practiceAssignmentsPath(s); }
  QByteArray bytes() const {
    QFile file(path());
    // A file that cannot be opened reads as empty bytes, so a missing file compares equal to
    // QByteArray().
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void writeBytes(const QByteArray& data) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
  }
  TempInstallation inst;
  AppState s;
};

// One line for each group form: a school line with no target, grade lines with a text, and a pupil
// line with a number.
const std::vector<PracticeAssignment> kLines = {
    {Group::School, {}, 0, 12, 17},
    {Group::Grade, u"小３"_qs, 0, 13, 7},
    {Group::Grade, u"中１,２"_qs, 0, 11, 20},  // a comma in a grade text is kept by quoting
    {Group::Pupil, {}, 4999, 11, 1},
};
}  // namespace

TEST_F(AssignmentsFixture, AMissingFileIsNoAssignment) {
  const PracticeAssignments read = readPracticeAssignments(path());
  EXPECT_TRUE(read.lines.empty());
  EXPECT_TRUE(read.damaged.isEmpty());
  EXPECT_TRUE(damagedAssignmentsNotice(read).isEmpty());
}

TEST_F(AssignmentsFixture, ReadBackAsWrittenInCp932WithCrLf) {
  writePracticeAssignments(path(), kLines);
  EXPECT_EQ(bytes(), encodeCp932(u"種類,対象,段,かける数\r\n学校,,12,17\r\n学年,小３,13,7\r\n"
                                 u"学年,\"中１,２\",11,20\r\n生徒,4999,11,1\r\n"_qs));
  const PracticeAssignments read = readPracticeAssignments(path());
  EXPECT_EQ(read.lines, kLines);
  EXPECT_TRUE(read.damaged.isEmpty());

  // Saved again by a spreadsheet as UTF-8 with LF and without the heading: read the same.
  writeBytes(u"学校,,12,17\n学年,小３,13,7\n学年,\"中１,２\",11,20\n生徒, 4999 ,11,1"_qs.toUtf8());
  EXPECT_EQ(readPracticeAssignments(path()).lines, kLines);
}

TEST_F(AssignmentsFixture, DamagedLinesAreSkippedToldAndKeptBySaving) {
  writeBytes(encodeCp932(u"種類,対象,段,かける数\r\n学校,,12,17\r\n学校,,14,3\r\n生徒,0,11,1\r\n"
                         u"生徒,abc,11,1\r\n学年,,11,2\r\n先生,1,11,3\r\n学校,,11,21\r\n\r\n"
                         u"学年,小３,13,7\r\n種類,対象,段,かける数\r\n"_qs));
  const PracticeAssignments read = readPracticeAssignments(path());
  EXPECT_EQ(read.lines, (std::vector<PracticeAssignment>{kLines[0], kLines[1]}));
  EXPECT_EQ(read.damagedLineNumbers, (std::vector<int>{3, 4, 5, 6, 7, 8, 11}));
  EXPECT_EQ(read.damaged.front(), u"学校,,14,3"_qs);
  const QString notice = damagedAssignmentsNotice(read);
  EXPECT_TRUE(notice.startsWith(u"練習指定.txt に読めない行が 7行ありました。"_qs)) << notice.toStdString();
  EXPECT_TRUE(notice.contains(u"3行目: 学校,,14,3"_qs));

  // Passing the damaged texts back to the writer keeps them in the file, so a save loses nothing
  // the reader could not understand.
  writePracticeAssignments(path(), {kLines[3]}, read.damaged);
  const PracticeAssignments again = readPracticeAssignments(path());
  EXPECT_EQ(again.lines, (std::vector<PracticeAssignment>{kLines[3]}));
  EXPECT_EQ(again.damaged, read.damaged);
}

TEST_F(AssignmentsFixture, AFileNeitherCp932NorUtf8IsAFileError) {
  writeBytes(QByteArray("\xff\xfe\x41\x00", 4));
  EXPECT_THROW(readPracticeAssignments(path()), FileError);
}
