/*
 * Turns roster text into fixed-width pupil entries and loads the listed pupils into the AppState
 * tables, and works out school years, grade numbers and grade labels from dates and birth years.
 * loadRoster reads the file through readSharedText, splits it with readRosterLines, and fills
 * roster, rosterPupilNo, pupilName, pupilBirthYear and pupilGrade. state.schoolYear has to be set
 * before loadRoster runs, because the stored grade is worked out from it while loading.
 */
#include "selection/roster_file.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>

#include "core/app_state.h"
#include "core/run_recording.h"
#include "platform/field_reader.h"
#include "platform/file_error.h"
#include "platform/resolve_file_name.h"
#include "platform/text_codec.h"

namespace {
QString fixedWidth(QStringView text) {
  QString field;
  field.reserve(kRosterNameWidth);
  // left() cuts a longer text to kRosterNameWidth and resize() pads a shorter one with ASCII
  // spaces, so every text field comes out exactly kRosterNameWidth characters long.
  field.append(text.left(kRosterNameWidth)).resize(kRosterNameWidth, u' ');
  return field;
}

// Birth years are 16-bit in the file; a wild value must not overflow the grade arithmetic.
int birthYearField(LineFields& reader) {
  return std::clamp(reader.nextInt(), int(std::numeric_limits<int16_t>::min()),
                    int(std::numeric_limits<int16_t>::max()));
}
}  // namespace

RosterLine readRosterLine(const QString& text) {
  LineFields reader(text);
  RosterLine line;
  // Fields are taken in the file's column order: number, birth year, two reserved numbers, name,
  // status, then two reserved texts.
  line.entry.number = reader.nextInt();
  line.entry.birthYear = birthYearField(reader);
  line.entry.reserved1 = reader.nextInt();
  line.entry.reserved2 = reader.nextInt();
  line.entry.name = fixedWidth(reader.nextView());
  line.status = reader.nextInt();
  line.entry.reservedText1 = fixedWidth(reader.nextView());
  line.entry.reservedText2 = fixedWidth(reader.nextView());
  return line;
}

QList<RosterLine> readRosterLines(const QString& text) {
  QList<RosterLine> lines;
  for (const QString& line : textLines(text))
    if (!line.trimmed().isEmpty()) lines.append(readRosterLine(line));
  return lines;
}

QString rosterPath(const AppState& state) { return resolveFileName(state.dataRoot, kRosterFileName); }

int schoolYearOn(const QDate& date, const Value& startMonth) {
  // Months before the start month belong to the school year that began the calendar year before:
  // with start month 4, a February date gives year − 1 and an April date gives the year itself.
  return date.month() < startMonth.toNumber() ? date.year() - 1 : date.year();
}

// For example, school year 2024 and birth year 2017 give 1, the first school grade. Values of 0
// and below are kindergarten years.
int gradeNumber(int schoolYear, int birthYear) { return schoolYear - birthYear - 6; }

QString gradeListLabel(int grade) {
  // -2..0 map to 幼1..幼3, 1..6 to 小1..小6, 7..9 to 中1..中3, 10..12 to 高1..高3, and anything above to
  // 大+; grade 8 gives "中2".
  if (grade < -2) return QStringLiteral("幼-");
  if (grade <= 0) return QStringLiteral("幼") + QString::number(grade + 3);
  if (grade <= 6) return QStringLiteral("小") + QString::number(grade);
  if (grade <= 9) return QStringLiteral("中") + QString::number(grade - 6);
  if (grade <= 12) return QStringLiteral("高") + QString::number(grade - 9);
  return QStringLiteral("大+");
}

QString gradeStoredLabel(int grade) {
  if (grade < 0 || grade > 10) return {};
  QString label = gradeListLabel(grade);
  const QChar digit = label.back();
  // Only grades 0..10 have a stored label, and each of those ends in one ASCII digit, which is
  // swapped for its full-width form by offsetting from '０': grade 8 gives "中2", then "中２".
  label.back() = QChar(u'０' + (digit.unicode() - u'0'));
  return label;
}

QString loadRoster(AppState& state) {
  // Read on the share's lane: a share that went away or hangs after the roster was read once leaves
  // the names as they were, so the pupils can still choose theirs.
  const SharedText read = readSharedText(state, state.dataRoot, kRosterFileName);
  // When the share does not answer and a roster is already loaded, the earlier tables stay as they
  // are and no message is returned.
  if (!read.answered && state.rosterCount > 0) return {};
  // Zeroed before the remaining early returns, so a missing or unreadable file leaves no pupils
  // listed.
  state.rosterCount = 0;
  if (!read.answered) return QStringLiteral("名簿ファイルがありません\n") + rosterPath(state);
  if (!read.exists) return QStringLiteral("名簿ファイルがありません\n") + read.path;
  if (read.error) return read.error->message();
  const QString& text = read.text;

  // With rosterSetting 1, status-2 lines count as listed as well; otherwise only status-0 lines
  // are loaded.
  const bool statusTwoListed = state.rosterSetting == Value(1);
  int count = 0;
  for (RosterLine& line : readRosterLines(text)) {
    if (line.status == 2 && statusTwoListed) line.status = 0;
    if (line.status != 0) continue;
    const int number = line.entry.number;
    // A number outside the tables would be written past their ends.
    if (number < 1 || number > kMaxPupil) continue;
    // Lines past kMaxPupil listed pupils are skipped; roster slots run from 1 to count.
    if (count == kMaxPupil) continue;
    ++count;
    // roster is indexed by load order, and the per-pupil tables are indexed by pupil number;
    // rosterPupilNo maps one to the other. A repeated number takes a second roster slot and
    // overwrites that number's name and birth year.
    state.roster[count] = line.entry;
    state.rosterPupilNo[count] = number;
    state.pupilName[number] = line.entry.name;
    state.pupilBirthYear[number] = line.entry.birthYear;
    const QString stored = gradeStoredLabel(gradeNumber(state.schoolYear, line.entry.birthYear));
    // A grade outside 0..10 leaves the pupil's earlier pupilGrade untouched.
    if (!stored.isEmpty()) state.pupilGrade[number] = stored;
  }
  state.rosterCount = count;
  return {};
}
