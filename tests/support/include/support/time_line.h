// The time mark line the program must write for a given moment, built here field by field rather
// than by the program's own formatter.
#pragma once

#include <ctime>
#include <string>

// The tests run in a zone nine hours east of UTC with no daylight saving (ScopedTimeZone
// "JST-9"), so local time is UTC + 9 h. Without the line break.
std::string TimeLineAt(std::time_t t);
