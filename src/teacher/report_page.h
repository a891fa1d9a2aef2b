#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <vector>

#include "teacher/certificate.h"
#include "teacher/monthly_report.h"

class Printer;

// The report and the certificate are laid out in points on A4 (595 x 842 portrait, 842 x 595
// landscape) and drawn by one routine on whatever device: the preview's picture, a print job or a PDF.
// `page` is the device's page in its units; the drawing is scaled to fill it.
void drawMonthlyReportPage(QPainter& painter, const QSizeF& page, const MonthlyReport& report);
void drawCertificatePage(QPainter& painter, const QSizeF& page, const Certificate& certificate);

// The smallest text on paper, in points.
constexpr double kSmallestTextPoints = 9;

// The preview of a report page at the given width in pixels.
QImage monthlyReportPicture(const MonthlyReport& report, int widthPixels);

// One job, one page per report, on the printer; false when the job could not be made.
bool printMonthlyReports(Printer& printer, const QString& title, const std::vector<MonthlyReport>& reports);
// One job, one landscape page per certificate.
bool printCertificates(Printer& printer, const QString& title, const std::vector<Certificate>& certificates);
// One PDF file of one page.
bool saveMonthlyReportPdf(const QString& path, const MonthlyReport& report);
