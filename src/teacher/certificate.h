#pragma once

#include <QString>
#include <vector>

#include "teacher/monthly_report.h"

// A certificate for a level a pupil cleared.
struct Certificate {
  int pupilNo = 0;
  QString pupilName;
  int level = 0;
  QString levelName;
  double clearDate = 0;
  QString school;
  friend bool operator==(const Certificate&, const Certificate&) = default;
};

// The clears of the month among the pupils, in the order of the pupils, then by date.
std::vector<Certificate> certificatesOfMonth(const ReportRules& rules, const std::vector<ResultRecord>& records,
                                             const ReportMonth& month, const std::vector<ReportPupil>& pupils);
// The line of a certificate in the list to check: "2026年11月14日　山田太郎　レベル3 11の段(1～5)".
QString certificateListText(const Certificate& certificate);
