#pragma once
// A count or a row number as the window shows it: thousands grouped with the
// user's locale's separator ("1,528,887"). QLocale::toString would leave the
// separator out in the C locale, so the grouping is the core's.

#include <QLocale>
#include <QString>
#include <cstdint>

#include "griddata/checks/count_format.h"

inline std::string LocaleGroupSeparator() { return QLocale().groupSeparator().toStdString(); }

inline QString GroupedCount(int64_t n) {
  return QString::fromStdString(griddata::GroupThousands(n, LocaleGroupSeparator()));
}
