#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include "platform/clock.h"
#include "platform/printer.h"
#include "support/pdf_pages.h"
#include "support/temp_installation.h"
#include "teacher/monthly_report.h"
#include "teacher/report_page.h"

namespace {

// A CUPS server of the test's own, on a socket in a scratch folder, with a cups-pdf queue as its
// default; the computer's own CUPS (if any) is left alone. The queue is stopped, so the documents
// it was sent stay in its spool folder, which is what the test counts.
class PrivateCups {
 public:
  ~PrivateCups() {
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      if (!server_.waitForFinished(10000)) server_.kill();
      server_.waitForFinished(5000);
    }
  }

  // Empty when the server runs with its queue; otherwise what is missing.
  QString start() {
    const QStringList system = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), system);
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), system);
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    if (cupsd.isEmpty() || lpadmin.isEmpty()) return QStringLiteral("cupsd or lpadmin is missing (cups, cups-client)");
    if (!QFileInfo::exists(ppd)) return QStringLiteral("cups-pdf is missing (printer-driver-cups-pdf)");
    if (!folder_.isValid()) return QStringLiteral("no scratch folder");
    const QDir root(folder_.path());
    // The filters run as an unprivileged user and must reach the spool.
    QFile::setPermissions(root.path(), QFile::permissions(root.path()) | QFile::ReadOther | QFile::ExeOther |
                                           QFile::ReadGroup | QFile::ExeGroup);
    for (const char* sub : {"etc", "spool", "cache", "state", "log", "tmp"}) {
      root.mkpath(QString::fromLatin1(sub));
      QFile::setPermissions(root.filePath(QString::fromLatin1(sub)),
                            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    socket_ = root.filePath(QStringLiteral("cups.sock"));
    write(root.filePath(QStringLiteral("etc/cupsd.conf")),
          QStringLiteral("Listen %1\nBrowsing No\nWebInterface No\nLogLevel warn\nPreserveJobFiles Yes\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
              .arg(socket_));
    write(root.filePath(QStringLiteral("etc/cups-files.conf")),
          QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                         "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                         "PageLog %1/log/page_log\nFatalErrors none\nSandboxing Relaxed\n")
              .arg(root.path()));
    server_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("etc/cupsd.conf")),
                          QStringLiteral("-s"), root.filePath(QStringLiteral("etc/cups-files.conf"))});
    if (!server_.waitForStarted(10000)) return QStringLiteral("cupsd did not start");
    // The server takes a moment to listen; lpadmin fails until it does.
    const QDeadlineTimer deadline(30000);
    QString failure;
    while (!deadline.hasExpired()) {
      if (server_.state() == QProcess::NotRunning)
        return QStringLiteral("cupsd ended: ") + QString::fromLocal8Bit(server_.readAllStandardError());
      failure = run(lpadmin, {QStringLiteral("-h"), socket_, QStringLiteral("-p"), kQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd});
      if (failure.isEmpty()) break;
      QThread::msleep(200);
    }
    if (!failure.isEmpty()) return QStringLiteral("lpadmin: ") + failure;
    failure = run(lpadmin, {QStringLiteral("-h"), socket_, QStringLiteral("-d"), kQueue});
    if (!failure.isEmpty()) return QStringLiteral("lpadmin -d: ") + failure;
    // The queue takes jobs but keeps them: cups-pdf would write its files into the home folder.
    const QString cupsdisable = QStandardPaths::findExecutable(QStringLiteral("cupsdisable"), system);
    if (cupsdisable.isEmpty()) return QStringLiteral("cupsdisable is missing (cups-client)");
    failure = run(cupsdisable, {QStringLiteral("-h"), socket_, kQueue});
    return failure.isEmpty() ? QString() : QStringLiteral("cupsdisable: ") + failure;
  }

  QString socket() const { return socket_; }

  // The documents the server was sent, each a job's file, once `count` are there or after a while.
  QStringList documents(int count) const {
    const QDir spool(QDir(folder_.path()).filePath(QStringLiteral("spool")));
    const QDeadlineTimer deadline(30000);
    QStringList files;
    do {
      files = spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name);
      if (files.size() >= count) break;
      QThread::msleep(100);
    } while (!deadline.hasExpired());
    // Jobs are handed over before printing returns; a moment more shows any that came apart.
    QThread::msleep(500);
    files = spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name);
    for (QString& file : files) file = spool.filePath(file);
    return files;
  }

 private:
  static inline const QString kQueue = QStringLiteral("kakedori-test-pdf");

  static void write(const QString& path, const QString& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  }
  // Empty when the command succeeded, else its complaint.
  static QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000)) return QStringLiteral("no answer");
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) return {};
    return QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  }

  QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/kakedori-cups-XXXXXX")};
  QString socket_;
  QProcess server_;
};

std::vector<MonthlyReport> threePupils() {
  ReportRules rules;
  for (int level = 1; level <= 3; ++level) {
    rules.passTime[level] = 60;
    rules.pointFactor[level] = 1;
    rules.clearCount[level] = 3;
    rules.clearPoints[level] = 15;
    rules.judgeDays[level] = 7;
    rules.levelName[level] = QStringLiteral("レベル%1").arg(level);
  }
  rules.levelCount = 3;
  rules.schoolName = QStringLiteral("テスト塾");
  const double day = dateNumberOf(QDate(2026, 11, 10));
  MonthlyReportBuilder builder(rules, {2026, 11},
                               {{1, QStringLiteral("山田太郎"), QStringLiteral("小４")},
                                {2, QStringLiteral("佐藤花子"), QStringLiteral("小５")},
                                {3, QStringLiteral("田中一郎"), QStringLiteral("中１")}});
  return builder.build({TempInstallation::record(day, 1, 1, 50), TempInstallation::record(day, 2, 2, 45),
                        TempInstallation::record(day + 1, 3, 3, 58)});
}

}  // namespace

// Set in the fresh copy of the test program that prints: Qt and CUPS learn the server once per
// process, and an earlier test may already have asked the computer's own.
constexpr char kPrinting[] = "KAKEDORI_CUPS_PRINTING";

// What the school's computer does: the default printer of the computer's CUPS, one job for the
// class. CI has everything installed and must run it; elsewhere it is skipped when CUPS is missing.
TEST(ReportOnCups, ThreePupilsAreOneJobOfThreePages) {
  if (qEnvironmentVariableIsSet(kPrinting)) {
    SystemPrinter printer;
    ASSERT_TRUE(printer.available());
    ASSERT_TRUE(printMonthlyReports(printer, QStringLiteral("学習報告書"), threePupils()));
    return;
  }
  PrivateCups cups;
  const QString missing = cups.start();
  if (!missing.isEmpty()) {
    if (qEnvironmentVariableIsSet("CI")) FAIL() << missing.toStdString();
    GTEST_SKIP() << missing.toStdString();
  }
  QProcess printing;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kPrinting), QStringLiteral("1"));
  environment.insert(QStringLiteral("CUPS_SERVER"), cups.socket());
  printing.setProcessEnvironment(environment);
  printing.setProcessChannelMode(QProcess::MergedChannels);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  printing.start(QStringLiteral("/proc/self/exe"),
                 {QStringLiteral("--gtest_filter=%1.%2")
                      .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
  ASSERT_TRUE(printing.waitForFinished(120000));
  const QString output = QString::fromLocal8Bit(printing.readAll());
  ASSERT_EQ(printing.exitCode(), 0) << "printing failed in its own process:\n" << output.toStdString();
  const QStringList documents = cups.documents(1);
  ASSERT_EQ(documents.size(), 1) << documents.join(u' ').toStdString();
  EXPECT_EQ(pdfPages(documents.front()), 3);
}
