#pragma once

#include <QDate>
#include <QString>

#include "core/csv_table.h"

struct AppContext;
struct AppState;
class QWidget;

// Asks where the table goes (the folder of the last file saved during this run, or else the documents
// folder, and "<name>_<today>.csv" to start with) and saves it there; tells the user when it could not
// be written. False when nothing was saved.
bool exportCsv(AppContext& context, QWidget* parent, const CsvTable& table, const QString& baseName);
// The name the dialog suggests: the given folder (the documents folder when it is empty), the base
// name and today's date.
QString suggestedCsvPath(const QString& baseName, const QDate& today, const QString& folder = QString());

// Where a save dialog starts: the folder of the last file saved during this run of the program while
// it is still there, else the documents folder.
QString saveStartFolder(const QString& lastSaveFolder);
// Remembers the folder something was saved in, for the next save dialog.
void rememberSaveFolder(AppState& state, const QString& folder);
