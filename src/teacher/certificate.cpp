/*
 * Builds a month's certificates from the level clears found in the result records, and formats one
 * line per certificate for the list that is checked.
 */
#include "teacher/certificate.h"

#include <algorithm>

std::vector<Certificate> certificatesOfMonth(const ReportRules& rules, const std::vector<ResultRecord>& records,
                                             const ReportMonth& month, const std::vector<ReportPupil>& pupils) {
  // Clears are found once for all pupils. The pupil loop is outermost, so certificates are grouped
  // in pupil order, and within a pupil they keep findClears' order.
  const std::vector<LevelClear> clears = findClears(rules, records);
  std::vector<Certificate> certificates;
  for (const ReportPupil& pupil : pupils)
    for (const LevelClear& clear : clears) {
      if (clear.pupilNo != pupil.pupilNo || !month.contains(clear.date)) continue;
      // The level name is looked up by the cleared level's number.
      certificates.push_back({pupil.pupilNo, pupil.name, clear.level, rules.levelName[clear.level], clear.date,
                              rules.schoolName});
    }
  return certificates;
}

QString certificateListText(const Certificate& certificate) {
  // Date, a full-width space, the name, a full-width space, "レベル" with the level number, an ASCII
  // space and the level name.
  return reportDateText(certificate.clearDate) + QStringLiteral("　") + certificate.pupilName +
         QStringLiteral("　レベル") + QString::number(certificate.level) + u' ' + certificate.levelName;
}
