/*
 * Saves a CsvTable to a file the user picks through the save dialog. The dialog starts in the
 * folder of the last successful save, or in the documents folder when that folder is gone.
 * exportCsv takes the suggested path from suggestedCsvPath, saves the table, reports the outcome,
 * and only after a successful save records the folder with rememberSaveFolder. The folder is
 * stored with a trailing separator, because suggestedCsvPath appends the file name straight onto
 * it.
 */
#include "teacher/csv_export.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "core/app_context.h"
#include "core/app_state.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/file_error.h"
#include "platform/message_boxes.h"

QString saveStartFolder(const QString& lastSaveFolder) {
  // A folder taken away since (a USB stick pulled out) is no place to start.
  return lastSaveFolder.isEmpty() || !QFileInfo(lastSaveFolder).isDir() ? documentsFolder() : lastSaveFolder;
}

void rememberSaveFolder(AppState& state, const QString& folder) {
  // The trailing separator lets a file name be appended directly.
  state.lastSaveFolder = QDir::toNativeSeparators(folder) + QDir::separator();
}

QString suggestedCsvPath(const QString& baseName, const QDate& today, const QString& folder) {
  // Gives "<folder><baseName>_<yyyy-MM-dd>.csv".
  return saveStartFolder(folder) + baseName + u'_' + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

bool exportCsv(AppContext& context, QWidget* parent, const CsvTable& table, const QString& baseName) {
  const QString title = context.state.programTitle;
  FileDialogs* dialogs = context.services.fileDialogs;
  // Without a file dialog service nothing is asked and nothing is saved.
  if (!dialogs) return false;
  const QString path =
      dialogs->saveFileName(parent, QStringLiteral("CSVで保存"),
                            suggestedCsvPath(baseName, context.services.clock.today(), context.state.lastSaveFolder),
                            QStringLiteral("CSVファイル (*.csv)"));
  // An empty path means the user cancelled the dialog.
  if (path.isEmpty()) return false;
  try {
    table.save(path);
  } catch (const FileError& error) {
    // A full disk or a folder without permission must not end the program.
    context.services.boxes.inform(QStringLiteral("CSVファイルを保存できませんでした。\n") + error.message(), title);
    return false;
  }
  // The folder is remembered only once the file has been written.
  rememberSaveFolder(context.state, QFileInfo(path).absolutePath());
  context.services.boxes.inform(QStringLiteral("保存しました。\n") + path, title);
  return true;
}
