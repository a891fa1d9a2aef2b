#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/process_starter.h"
#include "support/qstring_printer.h"

// The name screen stays when the launcher cannot be started: that relies on the real starter
// telling a missing program from one that started.
TEST(ProcessStarter, TellsAMissingProgramFromOneThatStarted) {
  QTemporaryDir dir;
  QtProcessStarter starter;
  EXPECT_FALSE(starter.startDetached(dir.filePath(u"起動/学習ランチャーc.exe"_qs), {u"001"_qs}));

  // A launcher as a Linux school may have it: a script under the Windows name, marked executable.
  const QString launcher = dir.filePath(u"学習ランチャーc.exe"_qs);
  const QString mark = dir.filePath(u"started"_qs);
  QFile script(launcher);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Written aside and moved, so the test never reads it half written.
  script.write("#!/bin/sh\necho \"$1\" > '" + mark.toUtf8() + ".part' && mv '" + mark.toUtf8() + ".part' '" +
               mark.toUtf8() + "'\n");
  script.close();
  script.setPermissions(script.permissions() | QFile::ExeOwner);
  EXPECT_TRUE(starter.startDetached(launcher, {u"001"_qs}));
  QDeadlineTimer deadline(10000);
  while (!QFile::exists(mark) && !deadline.hasExpired()) QThread::msleep(10);
  QFile written(mark);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("001\n"));
}
