// A picture of a text view's viewport, kept row by row with everything each row's pixels depend
// on. After the view changed, the rows it still shows, wherever they moved, are copied from the
// picture, and only the rest is drawn.
#pragma once

#include <QImage>
#include <QRegion>
#include <QString>

#include <vector>

// What one row's pixels depend on besides the view as a whole. A row is a block of text, or a
// stretch of the viewport that no block covers.
struct RowLook {
  QString text;
  int lineCount = 0;
  int selectionStart = -1;  // the part of the row selected, or -1 -1
  int selectionEnd = -1;
  int caret = -1;           // where in the row the caret is drawn, or -1
  bool operator==(const RowLook&) const = default;
};

struct ViewRow {
  QRect rect;  // across the whole viewport, possibly reaching out of it
  RowLook look;
};

// What every row's pixels depend on.
struct ViewLook {
  QSize size;
  int horizontalOffset = 0;
  int widestLine = 0;  // where selections end
  qint64 palette = 0;
  QString font;
  bool focus = false;
  bool active = false;
  bool operator==(const ViewLook&) const = default;
};

struct ViewRows {
  ViewLook look;
  std::vector<ViewRow> rows;  // top to bottom, covering the viewport
};

class ViewFrame {
 public:
  // The part of the viewport the picture shows as `now` does.
  QRegion Current(const ViewRows& now) const;
  // Moves the picture as far as one vertical shift brings its rows to where `now` shows them,
  // and gives the part of the viewport left to draw into it.
  QRegion Follow(const ViewRows& now);
  // The picture, to draw into and to copy from; viewport coordinates.
  QImage& Picture() { return m_picture; }
  // The missing part has been drawn: the picture shows all of `now`.
  void Completed(const ViewRows& now);

 private:
  struct PicturedRow {
    ViewRow row;
    QRect pictured;  // the part of the row the picture holds
  };
  int BestShift(const ViewRows& now) const;
  void Shift(int dy);

  QImage m_picture;
  ViewLook m_look;
  std::vector<PicturedRow> m_rows;
};
