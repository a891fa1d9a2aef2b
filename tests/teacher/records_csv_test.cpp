/*
 * Checks the teacher's CSV output of result records: the listing's text as CP932 with CR LF line
 * ends, the records browser's save button going through the file dialog, and the folder where the
 * save dialog starts after earlier saves in one run. Each test builds its own AppState or TestApp,
 * so no state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "core/app_state.h"
#include "core/screen_names.h"
#include "platform/file_dialogs.h"
#include "platform/text_codec.h"
#include "support/test_app.h"
#include "teacher/frm_data.h"
#include "teacher/csv_export.h"
#include "teacher/records_csv.h"

TEST(RecordsCsv, OneLinePerListedRecordWithItsNameGradeLevelAndSchool) {
  AppState s;
  s.schoolCode = u"12345"_qs;
  s.schoolName = u"テスト塾"_qs;
  s.levelName[3] = u"１３の段 "_qs;
  RosterNames names;
  names.nameByNo[12] = u"山田,太郎"_qs;
  names.gradeByNo[12] = u"小４"_qs;
  // Date number 46365 appears in the expected text as 2026/12/09. The values 85 and 99999 are
  // printed unchanged in the タイム秒 column.
  ResultRecord own = TempInstallation::record(46365, 12, 3, 85, 0.75);
  own.schoolCode = "12345";
  ResultRecord other = TempInstallation::record(46364, 7, 3, 99999, 0.5);
  other.schoolCode = "99999";
  ResultRecord noLevel = TempInstallation::record(46364, 7, 0, 50);
  // Lines are numbered by their position in this list. The level-0 record is left out but still
  // uses number 2, so the other school's record is number 3.
  const RecordsListing listing({own, noLevel, other}, names, "12345", s.schoolName);

  // The comma in the name forces quotes, and the level name loses its trailing space. Pupil 7 is
  // not in the roster, so its name and grade are empty. A record with another school code is shown
  // as 他塾.
  EXPECT_EQ(decodeCp932(recordsCsv(listing, s).bytes()),
            u"番号,日付,時刻,生徒番号,名前,学年,レベル,レベル名,タイム秒,学校\r\n"
            "1,2026/12/09,18:00:00,12,\"山田,太郎\",小４,3,１３の段,85,テスト塾\r\n"
            "3,2026/12/08,12:00:00,7,,,3,１３の段,99999,他塾\r\n"_qs);
}

TEST(RecordsCsv, TheBrowsersButtonSavesWhereTheDialogSays) {
  TestApp app;
  app.loadInstallation();
  app.installation.writeResults({TempInstallation::record(app.clock.dateNumber(), 1, 1, 70)});
  app.navigator.show(screens::kRecordsBrowser);
  auto* browser = app.screen<FrmData>(screens::kRecordsBrowser);
  const QString path = app.installation.root() + u"/一覧.csv"_qs;
  app.fileDialogs.answer = path;
  QTest::mouseClick(browser->Command7, Qt::LeftButton);
  ASSERT_EQ(app.fileDialogs.suggested.size(), 1);
  EXPECT_TRUE(app.fileDialogs.suggested[0].endsWith(u"成績一覧_2026-12-09.csv"_qs));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = decodeCp932(file.readAll()).split(u"\r\n"_qs);
  ASSERT_EQ(lines.size(), 3);  // heading, the record, and nothing after the last CR LF
  // Only the start of the line is checked: the number, date, time, pupil number and the name taken
  // from the loaded installation.
  EXPECT_TRUE(lines[1].startsWith(u"1,2026/12/09,12:00:00,1,山田太郎,"_qs)) << lines[1].toStdString();

  // A cancelled dialog writes nothing and says nothing.
  app.fileDialogs.answer.clear();
  // Clearing the message boxes first lets the check below see whether the cancelled save showed
  // any.
  app.boxes.shown.clear();
  QFile::remove(path);
  QTest::mouseClick(browser->Command7, Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(app.boxes.shown.empty());
}

// A teacher saving the records and then the map, or the same list twice, finds the dialog where they
// saved last during this run; before the first save, and after a save that failed, nothing changes.
TEST(RecordsCsv, TheSaveDialogStartsWhereTheLastFileWasSaved) {
  TestApp app;
  app.loadInstallation();
  CsvTable table({u"段"_qs});
  const QString documents = documentsFolder();
  const QString exports = app.installation.root() + u"/書き出し/"_qs;
  ASSERT_TRUE(QDir().mkpath(exports));
  const struct {
    QString answer;  // what the teacher chooses
    QString baseName;
    QString suggested;
  } steps[] = {
      {exports + u"一覧.csv"_qs, u"成績一覧"_qs, documents + u"成績一覧_2026-12-09.csv"_qs},
      {u"/kakedori-no-such-folder/map.csv"_qs, u"苦手マップ"_qs, exports + u"苦手マップ_2026-12-09.csv"_qs},
      {QString(), u"成績一覧"_qs, exports + u"成績一覧_2026-12-09.csv"_qs},
      {app.installation.root() + u"/map.csv"_qs, u"苦手マップ"_qs, exports + u"苦手マップ_2026-12-09.csv"_qs},
      {QString(), u"成績一覧"_qs, app.installation.root() + u"/成績一覧_2026-12-09.csv"_qs},
  };
  // The first save suggests the documents folder. After the save into 書き出し, the map suggests that
  // folder. The save into a folder that does not exist fails, so the next suggestion stays in
  // 書き出し, and the cancelled dialog changes nothing. The save into the root moves the next
  // suggestion to the root.
  for (const auto& step : steps) {
    app.fileDialogs.answer = step.answer;
    exportCsv(app.context, nullptr, table, step.baseName);
    // Suggestions come with native separators, so the expected path is converted the same way.
    EXPECT_EQ(app.fileDialogs.suggested.last(), QDir::toNativeSeparators(step.suggested)) << step.answer.toStdString();
  }
  // A folder taken away since is no place to start.
  ASSERT_TRUE(QDir(exports).removeRecursively());
  // Setting the remembered folder by hand to the removed path checks that the suggestion falls
  // back to the documents folder.
  app.state->lastSaveFolder = exports;
  exportCsv(app.context, nullptr, table, u"成績一覧"_qs);
  EXPECT_EQ(app.fileDialogs.suggested.last(), documents + u"成績一覧_2026-12-09.csv"_qs);
}
