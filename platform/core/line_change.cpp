#include "line_change.h"

#include <algorithm>
#include <cstring>

namespace {

// Places in before where after's first line stands that are tried as the start of after; a
// line repeated many times near the top must not make the search costly.
constexpr int kMaxAlignments = 16;

std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  return static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
}

std::size_t CommonSuffix(std::string_view a, std::string_view b) {
  return static_cast<std::size_t>(std::ranges::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).in1 - a.rbegin());
}

bool IsLineStart(std::string_view text, std::size_t at) { return at == 0 || text[at - 1] == '\n'; }

// The change when after starts at the line start `dropped` of before: the common start of the
// rest, cut back to whole lines, then the common end of what remains, cut to whole lines.
LineChange AlignedAt(std::string_view before, std::string_view after, std::size_t dropped) {
  const std::string_view rest = before.substr(dropped);
  std::size_t kept = CommonPrefix(rest, after);
  if (kept < rest.size() || kept < after.size()) {
    const void* lf = kept > 0 ? memrchr(after.data(), '\n', kept) : nullptr;
    kept = lf ? static_cast<const char*>(lf) - after.data() + 1 : 0;
  }
  const std::string_view oldLeft = rest.substr(kept);
  const std::string_view newLeft = after.substr(kept);
  std::size_t tail = CommonSuffix(oldLeft, newLeft);
  if (!IsLineStart(oldLeft, oldLeft.size() - tail) || !IsLineStart(newLeft, newLeft.size() - tail)) {
    // The common end starts inside a line: it keeps only the lines after its first LF.
    const char* common = oldLeft.data() + oldLeft.size() - tail;
    const void* lf = std::memchr(common, '\n', tail);
    tail = lf ? oldLeft.data() + oldLeft.size() - static_cast<const char*>(lf) - 1 : 0;
  }
  LineChange change;
  change.droppedFront = dropped;
  change.oldFrom = dropped + kept;
  change.oldTo = before.size() - tail;
  change.newFrom = kept;
  change.newTo = after.size() - tail;
  return change;
}

}  // namespace

LineChange FindLineChange(std::string_view before, std::string_view after) {
  LineChange best = AlignedAt(before, after, 0);
  std::size_t bestKept = best.Kept(before.size());
  if (after.empty()) return best;
  const std::size_t firstLf = after.find('\n');
  const std::string_view firstLine = after.substr(0, firstLf == std::string_view::npos ? after.size() : firstLf + 1);
  int tries = 0;
  for (std::size_t at = before.find(firstLine, 1); at != std::string_view::npos && tries < kMaxAlignments;
       at = before.find(firstLine, at + 1)) {
    // No later start can keep more than everything after it.
    if (before.size() - at <= bestKept) break;
    if (!IsLineStart(before, at)) continue;
    ++tries;
    const LineChange change = AlignedAt(before, after, at);
    const std::size_t kept = change.Kept(before.size());
    if (kept > bestKept) {
      best = change;
      bestKept = kept;
    }
  }
  return best;
}
