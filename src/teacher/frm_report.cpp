/*
 * Drives the teacher's screen for monthly reports and certificates. Combo1 picks one of the month
 * choices and Combo2 picks a group, whose pupils are then selected in List1. Any change to either
 * runs pupilsChanged, which relabels Label4, restarts the preview timer and refreshes the
 * certificate panel if it is open. Printing, PDF saving and the preview all go through reports(),
 * which reads the results file and the answer log for the chosen month and tells the teacher about
 * read failures, damaged answers (once per screen object) and share notices. The certificate panel
 * Picture1 covers the preview and keeps certificates_, whose rows List2 mirrors for
 * printCertificates.
 */
#include "teacher/frm_report.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <limits>

#include "core/answer_log_reader.h"
#include "core/app_state.h"
#include "core/results_file.h"
#include "core/run_recording.h"
#include "core/screen_names.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/file_error.h"
#include "platform/fonts.h"
#include "platform/message_boxes.h"
#include "platform/navigator.h"
#include "platform/pause.h"
#include "platform/printer.h"
#include "teacher/csv_export.h"
#include "teacher/fact_map.h"
#include "teacher/pupil_choice.h"
#include "teacher/report_page.h"

namespace {
// Shown on Label4, in the preview and in message boxes whenever no pupil is chosen.
const QString kChoosePupils = QStringLiteral("生徒を選んで下さい");
const QColor kListColour(255, 255, 192);
}  // namespace

FrmReport::FrmReport(AppContext& context) : Screen(screens::kReport), context_(context) {
  setFont(japaneseFont());
  const AppState& state = context_.state;
  setBackColour(state.screenBackColour.isValid() ? state.screenBackColour : QColor(224, 236, 224));

  Label1 = new QLabel(QStringLiteral("学習報告書・認定証"), this);
  place(Label1, 300, 150, 9000, 700);
  setFontPoints(Label1, 20);

  Combo1 = new QComboBox(this);
  Combo1->setToolTip(QStringLiteral("どの月の報告書を作るか選びます"));
  place(Combo1, 300, 1000, 2200, 500);
  setFontPoints(Combo1, 12);
  // activated fires only on the user's choice, not on setCurrentIndex, so filling or setting the
  // combo in code rebuilds nothing.
  QObject::connect(Combo1, &QComboBox::activated, this, [this] { pupilsChanged(); });

  Combo2 = new QComboBox(this);
  Combo2->addItem(kSchoolItem);
  Combo2->addItems(kGradeItems);
  Combo2->addItem(kPupilsItem);
  Combo2->setToolTip(QStringLiteral("どの生徒の報告書を作るか選びます"));
  place(Combo2, 2700, 1000, 3600, 500);
  setFontPoints(Combo2, 12);
  QObject::connect(Combo2, &QComboBox::activated, this, [this](int index) { groupChosen(index); });

  Label3 = new QLabel(QStringLiteral("生徒（いくつでも選べます）"), this);
  place(Label3, 300, 1700, 6000, 450);
  setFontPoints(Label3, 11);
  List1 = new QListWidget(this);
  List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  List1->setFont(fixedPitchJapaneseFont());
  setBackColour(List1, kListColour);
  place(List1, 300, 2200, 6000, 6500);
  setFontPoints(List1, 11);
  // A hand-made selection switches Combo2 to the pupils item, so the combo never names a school or
  // grade the list no longer matches; groupChosen and fillPupilList block this signal so their own
  // selections don't do the same.
  QObject::connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
    Combo2->setCurrentIndex(Combo2->findText(kPupilsItem));
    pupilsChanged();
  });

  auto button = [this](const QString& caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(caption, this);
    place(b, left, top, width, height);
    setFontPoints(b, 12);
    return b;
  };
  Command1 = button(QStringLiteral("印刷"), 300, 8900, 1700, 600);
  Command2 = button(QStringLiteral("PDFで保存"), 2150, 8900, 2200, 600);
  Command3 = button(QStringLiteral("認定証"), 4500, 8900, 1800, 600);
  Command4 = button(QStringLiteral("戻る(0)"), 13300, 150, 1750, 700);
  Command1->setToolTip(QStringLiteral("選んだ生徒の報告書を、１人１ページで印刷します"));
  Command2->setToolTip(QStringLiteral("選んだ生徒の報告書を、１人１つのPDFファイルにして保存します"));
  Command3->setToolTip(QStringLiteral("選んだ月にレベルをクリアした生徒の認定証を印刷します"));
  QObject::connect(Command1, &QPushButton::clicked, this, [this] { printReports(); });
  QObject::connect(Command2, &QPushButton::clicked, this, [this] { saveReports(); });
  QObject::connect(Command3, &QPushButton::clicked, this, [this] { showCertificates(); });
  QObject::connect(Command4, &QPushButton::clicked, this, [this] { goBack(); });
  // Escape and 0 both leave; WidgetWithChildrenShortcut makes them fire only while focus is inside
  // this screen.
  for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_0)}) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, this, [this] { goBack(); });
  }

  Label4 = new QLabel(this);
  Label4->setWordWrap(true);
  Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  place(Label4, 300, 9700, 6000, 1500);
  setFontPoints(Label4, 11);

  previewArea = new QScrollArea(this);
  previewArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  previewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Image1 = new QLabel;
  Image1->setAlignment(Qt::AlignCenter);
  setFontPoints(Image1, 14);
  previewArea->setWidget(Image1);
  place(previewArea, 6600, 1000, 8460, 10300);

  Picture1 = new QFrame(this);
  Picture1->setFrameShape(QFrame::Box);
  Picture1->setAutoFillBackground(true);
  // Placed on exactly the preview's rectangle; showCertificates raises it on top, and Command6
  // only hides it, leaving certificates_ as it was.
  place(Picture1, 6600, 1000, 8460, 10300);
  auto* column = new QVBoxLayout(Picture1);
  Label5 = new QLabel(Picture1);
  Label5->setWordWrap(true);
  List2 = new QListWidget(Picture1);
  List2->setSelectionMode(QAbstractItemView::NoSelection);
  setBackColour(List2, kListColour);
  auto* buttons = new QHBoxLayout;
  Command5 = new QPushButton(QStringLiteral("印刷"), Picture1);
  Command6 = new QPushButton(QStringLiteral("閉じる"), Picture1);
  buttons->addWidget(Command5);
  buttons->addStretch();
  buttons->addWidget(Command6);
  column->addWidget(Label5);
  column->addWidget(List2, 1);
  column->addLayout(buttons);
  for (QWidget* control : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(List2),
                           static_cast<QWidget*>(Command5), static_cast<QWidget*>(Command6)})
    setFontPoints(control, 12);
  QObject::connect(Command5, &QPushButton::clicked, this, [this] { printCertificates(); });
  QObject::connect(Command6, &QPushButton::clicked, this, [this] { Picture1->hide(); });
  Picture1->hide();

  // A drag over the list changes the choice at every row; the preview reads the share once it settles.
  previewTimer_.setSingleShot(true);
  // Interval 0 runs showPreview once the pending events are handled, and start() on a pending shot
  // restarts it rather than queuing a second one.
  previewTimer_.setInterval(0);
  QObject::connect(&previewTimer_, &QTimer::timeout, this, [this] { showPreview(); });
}

void FrmReport::onLoad() {
  const QDate today = context_.services.clock.today();
  // Thirteen months are offered. Adding the first item makes it current, so the index stays on the
  // newest month unless one equals defaultReportMonth.
  months_ = reportMonthChoices(today);
  Combo1->clear();
  for (const ReportMonth& m : months_) Combo1->addItem(m.text());
  const ReportMonth start = defaultReportMonth(today);
  for (std::size_t i = 0; i < months_.size(); ++i)
    if (months_[i] == start) Combo1->setCurrentIndex(int(i));
  fillPupilList();
}

void FrmReport::onActivate() {
  Picture1->hide();
  // Re-running groupChosen selects a school's or grade's pupils anew each time the screen comes
  // up; a pupils choice keeps the list's selection. showPreview is called directly so the page
  // appears at once rather than after the timer.
  groupChosen(Combo2->currentIndex());
  showPreview();
  List1->setFocus();
}

void FrmReport::fillPupilList() {
  // Blocked so that refilling fires no itemSelectionChanged, which would switch Combo2 to the
  // pupils item.
  const QSignalBlocker quiet(List1);
  fillPupilChoiceList(List1, context_.state);
}

ReportMonth FrmReport::month() const {
  const int index = Combo1->currentIndex();
  // Before onLoad fills the combo, or with no item current (index −1), the default month is
  // returned instead.
  if (index < 0 || index >= int(months_.size())) return defaultReportMonth(context_.services.clock.today());
  return months_[std::size_t(index)];
}

std::vector<int> FrmReport::chosenPupils() const {
  return chosenPupilsOf(List1);
}

void FrmReport::groupChosen(int index) {
  const QString item = Combo2->itemText(index);
  // The pupils item changes no selection; the teacher's current choice in List1 stays and the list
  // only gets focus.
  if (item == kPupilsItem) {
    List1->setFocus();
    return;
  }
  const AppState& state = context_.state;
  std::vector<int> group;
  if (item == kSchoolItem) {
    // Roster entries are numbered from 1; the size bound keeps a rosterCount larger than the
    // stored numbers from reading past the vector's end.
    for (int k = 1; k <= state.rosterCount && k < int(state.rosterPupilNo.size()); ++k)
      group.push_back(state.rosterPupilNo[std::size_t(k)]);
  } else {
    group = pupilsOfGrade(state, item);
  }
  {
    // The list shows whom the group holds; choosing in it afterwards makes a group of one's own.
    const QSignalBlocker quiet(List1);
    List1->clearSelection();
    // Rows are matched by the pupil number parsed from each line, so a group member with no line
    // in the list is simply left out.
    for (int row = 0; row < List1->count(); ++row) {
      const int pupilNo = pupilOfChoiceLine(List1->item(row)->text());
      if (std::find(group.begin(), group.end(), pupilNo) != group.end()) List1->item(row)->setSelected(true);
    }
  }
  // Needed when called from onActivate; after a user's activated the combo already shows this
  // index.
  Combo2->setCurrentIndex(index);
  pupilsChanged();
}

void FrmReport::pupilsChanged() {
  const std::size_t count = chosenPupils().size();
  Label4->setText(count == 0 ? kChoosePupils
                             : QStringLiteral("%1　%2人の報告書（１人１ページ）").arg(month().text()).arg(count));
  // Restarted, not called, so many changes handled together produce one preview.
  previewTimer_.start();
  // An open certificate panel is rebuilt for the new pupils or month; a hidden one waits until 認定証
  // is pressed.
  if (!Picture1->isHidden()) showCertificates();
}

void FrmReport::tellShare() {
  const QString notice = takeShareNotice(context_.state);
  // An empty notice shows nothing.
  if (!notice.isEmpty()) context_.services.boxes.inform(notice, context_.state.programTitle);
}

std::optional<std::vector<MonthlyReport>> FrmReport::reports(const std::vector<int>& numbers, bool partial) {
  const QString title = context_.state.programTitle;
  MonthlyReportsRead read;
  try {
    // Any FileError from reading ends in a message box and no reports.
    read = readMonthlyReports(context_.state, context_.services.pause, month(), reportPupils(context_.state, numbers));
  } catch (const FileError& error) {
    context_.services.boxes.inform(QStringLiteral("成績のファイルを読めませんでした。\n") + error.message(), title);
    return std::nullopt;
  }
  tellShare();
  // damageTold_ limits the damaged-answers message to the first read that finds any while this
  // screen object lives.
  if (read.damagedAnswers > 0 && !damageTold_) {
    damageTold_ = true;
    context_.services.boxes.inform(damagedAnswersNotice(read.damagedAnswers), title);
  }
  // partial is true only for the preview, which still shows a page when the answer log could not
  // be read; printing and saving refuse.
  if (!read.answersRead && !partial) {
    // A page without its weak facts would tell the parents something untrue.
    context_.services.boxes.inform(
        QStringLiteral("回答の記録を読めなかったので、報告書を作れませんでした。しばらくしてからもう一度お試し下さい。"),
        title);
    return std::nullopt;
  }
  return std::move(read.reports);
}

void FrmReport::showPreview() {
  // Stopped first so a pending shot doesn't run again after a direct call from onActivate.
  previewTimer_.stop();
  const std::vector<int> pupils = chosenPupils();
  if (pupils.empty()) {
    previewPupil_ = -1;
    Image1->setPixmap({});
    Image1->setText(kChoosePupils);
    Image1->adjustSize();
    return;
  }
  // Only the first chosen pupil is previewed; when neither that pupil nor the month changed,
  // nothing is read, sparing a reread of the whole results file for selections that leave the
  // first row alone.
  if (pupils.front() == previewPupil_ && month() == previewMonth_) return;
  const auto read = reports({pupils.front()}, true);
  // On a failed read the old picture and previewPupil_/previewMonth_ stay, so the next change
  // tries again instead of being skipped as unchanged.
  if (!read || read->empty()) return;
  previewPupil_ = pupils.front();
  previewMonth_ = month();
  // Drawn to the viewport's width less 4, never narrower than 200; a viewport 600 wide gives 596.
  // The horizontal scroll bar is off, so the page must fit this width.
  const int width = previewArea->viewport()->width() - 4;
  Image1->setPixmap(QPixmap::fromImage(monthlyReportPicture(read->front(), std::max(width, 200))));
  Image1->adjustSize();
  // Each new page starts at its top.
  previewArea->verticalScrollBar()->setValue(0);
}

bool FrmReport::printerReady() {
  Printer* printer = context_.services.printer;
  // A missing printer service and an unavailable printer both end in kNoPrinterText.
  if (printer && printer->available()) return true;
  context_.services.boxes.inform(kNoPrinterText, context_.state.programTitle);
  return false;
}

void FrmReport::printReports() {
  const AppState& state = context_.state;
  const std::vector<int> pupils = chosenPupils();
  if (pupils.empty()) {
    context_.services.boxes.inform(kChoosePupils, state.programTitle);
    return;
  }
  // Checked before reading, so a missing printer is told without first reading the whole results
  // file.
  if (!printerReady()) return;
  const auto read = reports(pupils, false);
  if (!read) return;
  // The job is named from the program title and the month; a false return is told as
  // kPrintFailedText.
  if (!printMonthlyReports(*context_.services.printer,
                           state.programTitle + QStringLiteral(" 学習報告書 ") + month().text(), *read))
    context_.services.boxes.inform(kPrintFailedText, state.programTitle);
}

void FrmReport::saveReports() {
  AppState& state = context_.state;
  const std::vector<int> pupils = chosenPupils();
  if (pupils.empty()) {
    context_.services.boxes.inform(kChoosePupils, state.programTitle);
    return;
  }
  FileDialogs* dialogs = context_.services.fileDialogs;
  if (!dialogs) return;
  // The folder is asked before reading; a cancelled dialog gives an empty string and ends here
  // with nothing read.
  const QString folder =
      dialogs->folder(this, QStringLiteral("学習報告書を保存するフォルダー"), saveStartFolder(state.lastSaveFolder));
  if (folder.isEmpty()) return;
  const auto read = reports(pupils, false);
  if (!read) return;
  // names runs parallel to *read, and clashing plain names get the pupil number added, so no file
  // of this save overwrites another.
  const QStringList names = reportFileNames(*read);
  QStringList failed;
  for (std::size_t i = 0; i < read->size(); ++i)
    if (!saveMonthlyReportPdf(QDir(folder).filePath(names[int(i)]), (*read)[i])) failed.append(names[int(i)]);
  // Remembered even when some files failed, as the starting folder of the next save dialog.
  rememberSaveFolder(state, folder);
  if (!failed.isEmpty()) {
    context_.services.boxes.inform(QStringLiteral("保存できなかったファイルがあります。フォルダーに書き込めるか確かめて下さい。\n") +
                                       failed.join(u'\n'),
                                   state.programTitle);
    return;
  }
  context_.services.boxes.inform(
      QStringLiteral("%1人分の学習報告書を保存しました。\n%2").arg(read->size()).arg(QDir::toNativeSeparators(folder)),
      state.programTitle);
}

void FrmReport::showCertificates() {
  const AppState& state = context_.state;
  // Shown and emptied before reading, so a read error leaves the panel open with only the
  // no-clears line.
  Picture1->show();
  Picture1->raise();
  List2->clear();
  certificates_.clear();
  try {
    const std::vector<ResultRecord> records =
        readNewestResults(state, context_.services.pause, std::numeric_limits<int>::max());
    certificates_ = certificatesOfMonth(ReportRules(state), records, month(), reportPupils(state, chosenPupils()));
  } catch (const FileError& error) {
    context_.services.boxes.inform(QStringLiteral("成績のファイルを読めませんでした。\n") + error.message(),
                                   state.programTitle);
  }
  tellShare();
  Label5->setText(QStringLiteral("認定証　%1にレベルをクリアした生徒（印刷するものにチェックを付けて下さい）")
                      .arg(month().text()));
  for (const Certificate& certificate : certificates_) {
    auto* item = new QListWidgetItem(certificateListText(certificate), List2);
    // Checkable but not selectable; List2's rows line up one to one with certificates_, which
    // printCertificates relies on.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // The placeholder row has no check box and lies past the end of the empty certificates_.
  if (certificates_.empty()) {
    auto* item = new QListWidgetItem(QStringLiteral("この月にレベルをクリアした生徒はいません"), List2);
    item->setFlags(Qt::ItemIsEnabled);
  }
}

void FrmReport::printCertificates() {
  const AppState& state = context_.state;
  std::vector<Certificate> checked;
  // Bounded by certificates_ as well as the rows, so the placeholder row never maps to a
  // certificate; checked ones keep list order.
  for (int row = 0; row < List2->count() && row < int(certificates_.size()); ++row)
    if (List2->item(row)->checkState() == Qt::Checked) checked.push_back(certificates_[std::size_t(row)]);
  if (checked.empty()) {
    context_.services.boxes.inform(QStringLiteral("印刷する認定証にチェックを付けて下さい"), state.programTitle);
    return;
  }
  if (!printerReady()) return;
  // The leading :: reaches the free printCertificates, which this member's own name would
  // otherwise hide.
  if (!::printCertificates(*context_.services.printer, state.programTitle + QStringLiteral(" 認定証"), checked))
    context_.services.boxes.inform(kPrintFailedText, state.programTitle);
}

void FrmReport::goBack() {
  // The student menu is shown before this screen is unloaded by its own name.
  context_.navigator.show(screens::kStudentMenu);
  context_.navigator.unload(name());
}
