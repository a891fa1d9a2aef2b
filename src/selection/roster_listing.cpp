/*
 * Builds the name-selection list: one text line per loaded pupil, holding the grade label, the
 * padded name and two counters chosen by the display mode. The lines are sorted by birth year and
 * then by Japanese collation, put behind a dashes line, and cut down by the grade filter.
 * allPupilCounters sums the per-level tallies, and the append helpers write fixed-width counter
 * fields directly into each line. buildRosterListing refreshes the school year, the tallies and
 * the roster before it builds. Collation keys can be carried from one call to the next through
 * RosterSortKeys, so an unchanged line reuses its key.
 */
#include "selection/roster_listing.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/app_state.h"
#include "core/tallies.h"
#include "platform/clock.h"
#include "selection/roster_file.h"

namespace {
constexpr char16_t kFullWidthSpace = u'　';

// Appends the number right-aligned in `width` characters; a wider number is appended whole. Written
// into the line itself: the name screen makes a line for every pupil of a school as it opens.
void appendRightAligned(QString& text, int number, int width) {
  // Twelve characters hold any int, the sign included ("-2147483648" is eleven).
  char digits[12];
  // to_chars writes no terminator; the length comes from the end pointer it returns.
  const qsizetype length = std::to_chars(digits, digits + sizeof digits, number).ptr - digits;
  // Leading spaces make up the width: 42 in width 3 gives " 42". Width 0 appends the bare digits.
  for (qsizetype i = length; i < width; ++i) text.append(u' ');
  text.append(QLatin1StringView(digits, length));
}

void appendRunsToday(QString& text, int runs) {
  if (runs == 0) {
    // Five columns, the same as three digits plus the full-width 回.
    text.append(u"     ");
    return;
  }
  appendRightAligned(text, runs, 3);
  text.append(u'回');
}

void appendPointsToday(QString& text, int points) {
  if (points == 0) {
    // Two spaces plus one full-width space take four columns, matching the four-digit field.
    text.append(u"  ").append(kFullWidthSpace);
    return;
  }
  appendRightAligned(text, points, 4);
}

void appendRunsEver(QString& text, int runs) {
  if (runs == 0) {
    // Seven columns, matching five digits plus 回.
    text.append(u"     ").append(kFullWidthSpace);
    return;
  }
  appendRightAligned(text, runs, 5);
  text.append(u'回');
}

void appendPointsEver(QString& text, int points) {
  if (points == 0) {
    text.append(u"       ");
    return;
  }
  appendRightAligned(text, points, 7);
}

QString textOf(void (*append)(QString&, int), int value) {
  QString text;
  append(text, value);
  return text;
}

void appendCounterPair(QString& text, int mode, const PupilCounters& c) {
  // Today's runs are a float and are rounded to the nearest whole run, halves away from zero: 2.5
  // shows as 3.
  const int runsToday = int(std::lround(c.runsToday));
  auto pair = [&text](void (*first)(QString&, int), int a, void (*second)(QString&, int), int b) {
    first(text, a);
    text.append(u'/');
    second(text, b);
  };
  // A mode outside the four enumerators matches no case and appends nothing.
  switch (DisplayMode(mode)) {
    case DisplayMode::RunsTodayAndEver:
      return pair(appendRunsToday, runsToday, appendRunsEver, c.runsEver);
    case DisplayMode::PointsTodayAndEver:
      return pair(appendPointsToday, c.pointsToday, appendPointsEver, c.pointsEver);
    case DisplayMode::TodayPointsAndRuns:
      return pair(appendPointsToday, c.pointsToday, appendRunsToday, runsToday);
    case DisplayMode::EverPointsAndRuns:
      return pair(appendPointsEver, c.pointsEver, appendRunsEver, c.runsEver);
  }
}

// A name column ends at 9 characters, 11 for kindergarten lines.
int nameColumnEnd(int grade) { return isKindergartenGrade(grade) ? 11 : 9; }

// The grade label, a space and the name padded with full-width spaces to the end of its column.
void appendPupilName(QString& line, int grade, const QString& label, const QString& name) {
  // The name is trimmed so that the padding added by fixedWidth is not counted. The padding counts
  // characters, not columns: label "小3" (2) + space (1) + a 4-character name = 7, so two
  // full-width spaces follow to reach 9.
  const QStringView trimmedName = QStringView(name).trimmed();
  line.append(label).append(u' ').append(trimmedName);
  const qsizetype used = trimmedName.size() + 1 + label.size();
  for (qsizetype i = used; i < nameColumnEnd(grade); ++i) line.append(kFullWidthSpace);
}

// Grade labels of a listing, each made once.
class GradeLabels {
 public:
  const QString& of(int grade) {
    auto found = labels_.constFind(grade);
    // The returned reference is used before the next call, because insert may rehash the table.
    if (found == labels_.cend()) found = labels_.insert(grade, gradeListLabel(grade));
    return *found;
  }

 private:
  QHash<int, QString> labels_;
};

// The birth year and key drive the sort; the line and pupil are what the listing keeps.
struct SortItem {
  int birthYear;
  QCollatorSortKey key;
  QString line;
  int pupil;
};
}  // namespace

QString displayModeCaption(int mode) {
  static const std::array<QString, kDisplayModeCount> kCaptions = {
      QStringLiteral("回数(今日／今まで）"), QStringLiteral("ポイント（今日／今まで）"),
      QStringLiteral("本日（ポイント／回数）"), QStringLiteral("今まで（ポイント／回数）")};
  // Any mode outside 0..kDisplayModeCount−1 gets an empty caption.
  return mode >= 0 && mode < kDisplayModeCount ? kCaptions[std::size_t(mode)] : QString();
}

QStringList gradeFilterEntries() {
  return {kAllGrades,           QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
          QStringLiteral("中３"), QStringLiteral("中２"),       QStringLiteral("中１"),
          QStringLiteral("小６"), QStringLiteral("小５"),       QStringLiteral("小４"),
          QStringLiteral("小３"), QStringLiteral("小２"),       QStringLiteral("小１")};
}

GradeRange gradeFilterRange(const QString& filter) {
  if (filter == QStringLiteral("小学生全体")) return {1, 6};
  if (filter == QStringLiteral("中学生全体")) return {7, 9};
  // Entries 3.. are the single grades 中３ down to 小１.
  const int index = int(gradeFilterEntries().indexOf(filter));
  // Index 3 (中３) gives grade 9, down to index 11 (小１), which gives grade 1. All grades (index 0)
  // and unknown text (index −1) fall through to the full int range.
  if (index >= 3) return {12 - index, 12 - index};
  return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}

std::vector<PupilCounters> allPupilCounters(const AppState& state) {
  // Indexed by pupil number; slot 0 is never filled by the loop.
  std::vector<PupilCounters> counters(kPupilSlots);
  // Level by level, the order the tables are laid out in.
  for (int level = 1; level <= kMaxLevel; ++level) {
    for (int pupil = 1; pupil <= kMaxPupil; ++pupil) {
      PupilCounters& c = counters[std::size_t(pupil)];
      c.runsToday += state.todayRuns(level, pupil);
      c.pointsToday += state.todayPoints(level, pupil);
      c.runsEver += state.totalRuns(level, pupil);
      c.pointsEver += state.totalPoints(level, pupil);
    }
  }
  return counters;
}

QString runsTodayText(int runs) { return textOf(appendRunsToday, runs); }
QString pointsTodayText(int points) { return textOf(appendPointsToday, points); }
QString runsEverText(int runs) { return textOf(appendRunsEver, runs); }
QString pointsEverText(int points) { return textOf(appendPointsEver, points); }

QString counterPairText(int mode, const PupilCounters& counters) {
  QString text;
  appendCounterPair(text, mode, counters);
  return text;
}

QString pupilLineText(int grade, const QString& name, const QString& counters) {
  QString line;
  appendPupilName(line, grade, gradeListLabel(grade), name);
  return line.append(counters);
}

RosterListing buildRosterListing(AppState& state, const Clock& clock, Pause& pause, int mode,
                                 const QString& gradeFilter, RosterSortKeys* keptKeys) {
  // The school year is set first: loadRoster uses it for stored grades, and the loop below uses it
  // for labels and the filter.
  state.schoolYear = schoolYearOn(clock.today(), state.schoolYearStartMonth);
  recountTallies(state, clock, pause);

  RosterListing listing;
  // The problem text is only passed on; the list is still built from whatever rosterCount and
  // roster hold after the load.
  listing.problem = loadRoster(state);

  // Same-year names follow the order a Japanese reader expects, not code points.
  QCollator collator{QLocale(QLocale::Japanese, QLocale::Japan)};
  const std::vector<PupilCounters> counters = allPupilCounters(state);
  // The keys kept from the last listing, found by their line and pupil.
  QHash<std::pair<QString, int>, const QCollatorSortKey*> kept;
  if (keptKeys) {
    kept.reserve(qsizetype(keptKeys->size()));
    for (const KeptSortKey& k : *keptKeys) kept.insert({k.line, k.pupil}, &k.key);
  }
  GradeLabels labels;
  QString keyText;  // one buffer for every line's key text
  std::vector<SortItem> items;
  items.reserve(std::size_t(state.rosterCount));
  for (int k = 1; k <= state.rosterCount; ++k) {
    const RosterEntry& entry = state.roster[k];
    const int grade = gradeNumber(state.schoolYear, entry.birthYear);
    QString line;
    line.reserve(32);
    appendPupilName(line, grade, labels.of(grade), entry.name);
    appendCounterPair(line, mode, counters[std::size_t(entry.number)]);
    // A kept key is reused only when both the line text and the pupil number are the same as last
    // time.
    const QCollatorSortKey* keptKey = kept.value({line, entry.number}, nullptr);
    if (keptKey) {
      items.push_back({entry.birthYear, *keptKey, std::move(line), entry.number});
      continue;
    }
    keyText.resize(0);
    // The key text is the line, "*" and the pupil number, so two pupils with identical lines still
    // get distinct keys and a settled order.
    keyText.append(line).append(u'*');
    appendRightAligned(keyText, entry.number, 0);
    items.push_back({entry.birthYear, collator.sortKey(keyText), std::move(line), entry.number});
  }
  // Smaller birth years, the older pupils, come first; within a year the collation keys decide.
  std::stable_sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) {
    if (a.birthYear != b.birthYear) return a.birthYear < b.birthYear;
    return a.key.compare(b.key) < 0;
  });
  if (keptKeys) {
    keptKeys->clear();
    keptKeys->reserve(items.size());
    // Every loaded pupil's line is kept, not just the filtered ones, so a later change of filter
    // reuses all of them.
    for (const SortItem& item : items) keptKeys->push_back({item.line, item.pupil, item.key});
  }

  listing.lines.reserve(qsizetype(items.size()) + 1);
  listing.pupilNo.reserve(items.size() + 1);
  listing.lines.append(kDashesLine);
  listing.pupilNo.push_back(0);
  const GradeRange shown = gradeFilterRange(gradeFilter);
  for (SortItem& item : items) {
    // The filter is applied after sorting, on the grade worked out from the birth year.
    if (!shown.admits(gradeNumber(state.schoolYear, item.birthYear))) continue;
    listing.lines.append(std::move(item.line));
    listing.pupilNo.push_back(item.pupil);
  }
  return listing;
}
