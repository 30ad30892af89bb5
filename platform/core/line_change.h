// Where a new text differs from the one a view shows, in whole lines, so that the view changes
// only those lines. A line ends just after its LF; the last one may have none.
#pragma once

#include <cstddef>
#include <string_view>

// after == before[droppedFront, oldFrom) + after[newFrom, newTo) + before[oldTo, end): lines go
// from before's start, and one run of lines, possibly empty, gives way to another. Every
// boundary is the start of a line or the end of its text, and
// newFrom == oldFrom - droppedFront, after.size() - newTo == before.size() - oldTo.
struct LineChange {
  std::size_t droppedFront = 0;
  std::size_t oldFrom = 0;
  std::size_t oldTo = 0;
  std::size_t newFrom = 0;
  std::size_t newTo = 0;

  // The bytes of before that stay.
  std::size_t Kept(std::size_t beforeSize) const { return oldFrom - droppedFront + beforeSize - oldTo; }
};

// A change that keeps as much of before as it can find cheaply: a common start and end, and
// the start of after found further down in before, as when the end of a growing file is
// followed and its first lines drop out.
LineChange FindLineChange(std::string_view before, std::string_view after);
