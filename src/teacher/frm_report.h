#pragma once

#include <QTimer>
#include <optional>
#include <vector>

#include "core/app_context.h"
#include "platform/screen.h"
#include "teacher/certificate.h"
#include "teacher/monthly_report.h"

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

// 学習報告書 for the parents and 認定証 for cleared levels: a month, a group of pupils (the whole
// school, a grade or pupils of the roster), a preview of the first chosen pupil's page, printing
// and PDF files of the reports, and the month's clears to print certificates for.
class FrmReport : public Screen {
 public:
  explicit FrmReport(AppContext& context);

  void onLoad() override;
  void onActivate() override;

  // The month of Combo1.
  ReportMonth month() const;
  // The pupils chosen in List1, in list order.
  std::vector<int> chosenPupils() const;
  // The choice of Combo2: the school or a grade chooses its pupils in the list; "生徒を選ぶ" lets
  // the teacher choose them.
  void groupChosen(int index);
  // Shows the first chosen pupil's page of the month.
  void showPreview();
  // "印刷": one job, one page per chosen pupil.
  void printReports();
  // "PDFで保存": one file per chosen pupil in a folder the teacher chooses.
  void saveReports();
  // "認定証": the month's clears of the chosen pupils, each to check.
  void showCertificates();
  // Prints the checked certificates in one job.
  void printCertificates();
  void goBack();

  QLabel* Label1;         // heading
  QComboBox* Combo1;      // month
  QComboBox* Combo2;      // group
  QLabel* Label3;         // heading of the pupil list
  QListWidget* List1;     // the roster's pupils; "12 /  山田太郎"
  QPushButton* Command1;  // 印刷
  QPushButton* Command2;  // PDFで保存
  QPushButton* Command3;  // 認定証
  QPushButton* Command4;  // 戻る
  QLabel* Label4;         // what the buttons will print
  QScrollArea* previewArea;
  QLabel* Image1;         // the preview's picture
  // The certificates' panel over the preview.
  QFrame* Picture1;
  QLabel* Label5;
  QListWidget* List2;     // the clears, checkable
  QPushButton* Command5;  // 印刷
  QPushButton* Command6;  // 閉じる

 private:
  // The reports of the month for the pupils; none when the records could not be read or, unless
  // `partial` is allowed, when the answer log did not answer (told to the teacher).
  std::optional<std::vector<MonthlyReport>> reports(const std::vector<int>& numbers, bool partial);
  void fillPupilList();
  void pupilsChanged();
  void tellShare();
  bool printerReady();

  AppContext& context_;
  std::vector<ReportMonth> months_;
  std::vector<Certificate> certificates_;
  // What the preview shows, so that a click that changes nothing reads nothing.
  ReportMonth previewMonth_;
  int previewPupil_ = -1;
  QTimer previewTimer_;
  bool damageTold_ = false;
};
