/*
 * Print jobs on A4 pages, sent either to the default system printer or written to PDF files.
 * QtPrintJob owns its QPrinter and a painter begun in the constructor. A job counts as started
 * only when that begin succeeded, and both kinds of printer give no job otherwise. finish ends the
 * painter once and reports whether the printer ended without error; a job destroyed before it
 * finished is aborted.
 */
#include "platform/printer.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

QtPrintJob::QtPrintJob(std::unique_ptr<QPrinter> printer, bool landscape) : printer_(std::move(printer)) {
  printer_->setPageSize(QPageSize(QPageSize::A4));
  printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  started_ = painter_.begin(printer_.get());
}

QtPrintJob::~QtPrintJob() {
  // A started job dropped without finish is aborted, so a half-drawn document is not sent.
  if (started_ && !finished_) printer_->abort();
  if (painter_.isActive()) painter_.end();
}

QSizeF QtPrintJob::pageSize() const { return printer_->pageRect(QPrinter::DevicePixel).size(); }

// For example, a resolution of 600 gives 600 / 72 ≈ 8.33 device units per point.
double QtPrintJob::unitsPerPoint() const { return printer_->resolution() / 72.0; }

bool QtPrintJob::newPage() { return started_ && printer_->newPage(); }

bool QtPrintJob::finish() {
  // A second finish, or one on a job that never started, gives false without touching the printer.
  if (!started_ || finished_) return false;
  finished_ = true;
  const bool ended = painter_.end();
  return ended && printer_->printerState() != QPrinter::Error &&
         printer_->printerState() != QPrinter::Aborted;
}

bool SystemPrinter::available() const { return !QPrinterInfo::defaultPrinter().isNull(); }

std::unique_ptr<PrintJob> SystemPrinter::startJob(const QString& title) { return start(title, false); }

std::unique_ptr<PrintJob> SystemPrinter::startLandscapeJob(const QString& title) { return start(title, true); }

std::unique_ptr<PrintJob> SystemPrinter::start(const QString& title, bool landscape) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  printer->setDocName(title);
  auto job = std::make_unique<QtPrintJob>(std::move(printer), landscape);
  if (!job->started()) return nullptr;
  return job;
}

PdfPrinter::PdfPrinter(QString folder, QString prefix) : folder_(std::move(folder)), prefix_(std::move(prefix)) {}

QString PdfPrinter::jobPath(int job) const {
  return QDir(folder_).filePath(QStringLiteral("%1-%2.pdf").arg(prefix_).arg(job));
}

namespace {
std::unique_ptr<QtPrintJob> pdfJob(const QString& path, const QString& title, bool landscape) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setDocName(title);
  auto job = std::make_unique<QtPrintJob>(std::move(printer), landscape);
  if (!job->started()) return nullptr;
  return job;
}
}  // namespace

std::unique_ptr<PrintJob> PdfPrinter::startJob(const QString& title) { return start(title, false); }

std::unique_ptr<PrintJob> PdfPrinter::startLandscapeJob(const QString& title) { return start(title, true); }

std::unique_ptr<PrintJob> PdfPrinter::start(const QString& title, bool landscape) {
  // File names count from 1 for each printer, as prefix-1.pdf, prefix-2.pdf. The count moves on
  // only when a job starts, so a failed start reuses the same number.
  auto job = pdfJob(jobPath(jobs_ + 1), title, landscape);
  if (job) ++jobs_;
  return job;
}

std::unique_ptr<PrintJob> startPdfFile(const QString& path, const QString& title) {
  return pdfJob(path, title, false);
}
