/*
 * Keeps a picture of the view's rows between paints so that scrolling reuses what is already
 * drawn. Follow moves the old picture to where most rows match and gives the region still to be
 * painted, Pieces tells where in the picture a view area lies, and Completed records the new rows
 * as drawn, so it belongs after that painting. The picture is a ring of lines: m_start is the
 * picture line that holds the view's top line.
 */
#include "platform/view_frame.h"

#include <cstdlib>
#include <map>

QRegion ViewFrame::Current(const ViewRows& now) const {
  QRegion current;
  if (now.look != m_look) return current;
  const QRect bounds(QPoint(), now.look.size);
  // Both lists run from top to bottom.
  std::size_t at = 0;
  // On equal tops the position in m_rows stays put, so one pass over both lists is enough.
  for (const ViewRow& row : now.rows) {
    while (at < m_rows.size() && m_rows[at].row.rect.top() < row.rect.top()) ++at;
    if (at == m_rows.size()) break;
    const PicturedRow& pictured = m_rows[at];
    // A row clipped when it was drawn counts only while the same part of it is in view.
    if (pictured.row.rect == row.rect && pictured.pictured == (row.rect & bounds) && pictured.row.look == row.look)
      current += pictured.pictured;
  }
  return current;
}

QRegion ViewFrame::Follow(const ViewRows& now, QImage::Format format) {
  const QRect bounds(QPoint(), now.look.size);
  // The old pixels are no use here, so the whole view is returned for painting.
  if (now.look != m_look || m_picture.size() != bounds.size() || m_picture.format() != format) {
    m_look = now.look;
    m_rows.clear();
    m_start = 0;
    m_picture = QImage(bounds.size(), format);
    return bounds;
  }
  Shift(BestShift(now));
  return QRegion(bounds) - Current(now);
}

void ViewFrame::Completed(const ViewRows& now) {
  const QRect bounds(QPoint(), now.look.size);
  m_look = now.look;
  m_rows.clear();
  for (const ViewRow& row : now.rows) m_rows.push_back({row, row.rect & bounds});
}

// The shift that brings the most wholly pictured rows onto rows of `now` that look the same.
// Any shift is right for the rows it matches; this one keeps the most of the picture.
int ViewFrame::BestShift(const ViewRows& now) const {
  const int height = now.look.size.height();
  std::map<int, int> votes;
  for (const PicturedRow& pictured : m_rows) {
    // A row drawn only in part could not be reused whole after a shift, so it has no vote.
    if (pictured.pictured != pictured.row.rect) continue;
    for (const ViewRow& row : now.rows) {
      const int dy = row.rect.top() - pictured.row.rect.top();
      // With a height of 0 no shift passes, which keeps Shift from dividing by zero.
      if (row.rect.height() == pictured.row.rect.height() && std::abs(dy) < height && row.look == pictured.row.look)
        ++votes[dy];
    }
  }
  int best = 0;
  int bestVotes = 0;
  for (const auto& [dy, count] : votes) {
    // On a tie the smaller move wins: five votes each for -20 and 0 give 0.
    if (count > bestVotes || (count == bestVotes && std::abs(dy) < std::abs(best))) {
      best = dy;
      bestVotes = count;
    }
  }
  return best;
}

void ViewFrame::Shift(int dy) {
  if (dy == 0) return;
  const int height = m_picture.height();
  m_start = ((m_start - dy) % height + height) % height;
  const QRect bounds = m_picture.rect();
  std::vector<PicturedRow> kept;
  for (PicturedRow pictured : m_rows) {
    pictured.row.rect.translate(0, dy);
    // What leaves the view is lost for good, since the ring reuses its lines.
    pictured.pictured = pictured.pictured.translated(0, dy) & bounds;
    if (!pictured.pictured.isEmpty()) kept.push_back(pictured);
  }
  m_rows = std::move(kept);
}

std::vector<ViewFrame::Piece> ViewFrame::Pieces(const QRect& rect) const {
  const int height = m_picture.height();
  const int top = (m_start + rect.top()) % height;
  if (top + rect.height() <= height) return {{rect, QPoint(rect.left(), top)}};
  const int first = height - top;
  return {{QRect(rect.left(), rect.top(), rect.width(), first), QPoint(rect.left(), top)},
          {QRect(rect.left(), rect.top() + first, rect.width(), rect.height() - first), QPoint(rect.left(), 0)}};
}
