/*
 * Formats a time as a dashed divider line in UTC+9, whatever the machine's time zone.
 */
#include "support/time_line.h"

#include <cstdio>

std::string TimeLineAt(std::time_t t) {
  // For t = 0 the shifted time reads 1970/01/01 09:00:00.
  const std::time_t shifted = t + 9 * 3600;
  std::tm utc{};
  gmtime_r(&shifted, &utc);
  char fields[80];
  std::snprintf(fields, sizeof fields, "%04d/%02d/%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return "---- " + std::string(fields) + " " + std::string(41, '-');
}
