#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "core/app_state.h"
#include "core/criteria.h"
#include "platform/text_codec.h"
#include "support/qstring_printer.h"

namespace {
// A whole table whose levels' pass times start at `firstPassTime`.
QList<QStringList> table(int firstPassTime) {
  QList<QStringList> rows{criteriaHeadings() + QStringList{QString(), QString(), QString()}};
  for (int level = 1; level <= 25; ++level)
    rows.append({QString::number(firstPassTime + level), u"120"_qs, u"100"_qs, u"5"_qs, u"1.5"_qs, u"0"_qs,
                 u"0"_qs, u"7"_qs, u"7"_qs, QString(), QString(), QString()});
  return rows;
}

QByteArray bytesOf(const QList<QStringList>& rows) {
  QByteArray bytes;
  for (const QStringList& row : rows) bytes += encodeCp932(row.join(u',')) + "\r\n";
  return bytes;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

// A computer switched off, or the program killed, in the middle of a save: whatever the moment,
// every computer of the school still finds the old table or the new one, whole, at its next start.
// The save is stopped at each of its steps, and the stop is seen to land there.
TEST(CriteriaSave, AKillAtEachStepLeavesTheOldTableOrTheNewOneWhole) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString dataFolder = folder.path() + u'/';
  const QString path = dataFolder + kCriteriaFileName;
  const QList<QStringList> tables[2] = {table(30), table(40)};
  const QByteArray expected[2] = {bytesOf(tables[0]), bytesOf(tables[1])};
  struct Case {
    TextSaveStep step;
    const char* name;
    bool newTable;  // what the next start finds
  };
  const Case cases[] = {{TextSaveStep::Written, "written", false},
                        {TextSaveStep::Flushed, "flushed", false},
                        {TextSaveStep::Replaced, "replaced", true}};
  for (const Case& c : cases)
    for (int from = 0; from < 2; ++from) {
      SCOPED_TRACE(c.name);
      writeCriteria(path, tables[from]);
      int reached[2];
      ASSERT_EQ(pipe(reached), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(reached[0]);
        setTextSaveObserver([&](TextSaveStep step) {
          if (step != c.step) return;
          const char mark = char(int(step) + 1);
          if (write(reached[1], &mark, 1) != 1) _exit(3);
          raise(SIGKILL);
        });
        try {
          writeCriteria(path, tables[1 - from]);
        } catch (...) {
          _exit(2);
        }
        _exit(0);
      }
      close(reached[1]);
      char mark = 0;
      EXPECT_EQ(read(reached[0], &mark, 1), 1) << "the save never reached its step";
      EXPECT_EQ(mark, char(int(c.step) + 1));
      close(reached[0]);
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself, status " << status;

      const QByteArray onDisk = readAll(path);
      EXPECT_EQ(onDisk, expected[c.newTable ? 1 - from : from]);
      AppState state;
      state.programDataFolder = dataFolder;
      loadCriteria(state);
      EXPECT_EQ(state.passTime[25], (c.newTable ? 1 - from : from) == 0 ? 55 : 65);
      // Nothing a stop left beside the table misleads the next save.
      writeCriteria(path, tables[0]);
      EXPECT_EQ(readAll(path), expected[0]);
    }
}
