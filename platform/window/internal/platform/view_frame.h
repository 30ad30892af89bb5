// A picture of a text view's viewport, kept row by row with everything each row's pixels depend
// on. After the view changed, the rows it still shows, wherever they moved, are copied from the
// picture, and only the rest is drawn. The picture is a ring of pixel rows: moving its content
// moves where the ring starts, not the pixels.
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
  int caret = -1;  // where in the row the caret is drawn, or -1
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
  // and gives the part of the viewport left to draw into it. The picture takes the pixel
  // format of the screen's, so that copying from it is a plain copy of pixel rows.
  QRegion Follow(const ViewRows& now, QImage::Format format);
  // The missing part has been drawn: the picture shows all of `now`.
  void Completed(const ViewRows& now);

  // Where a rectangle of the viewport lies in the picture: one or two pieces, each a part of
  // the rectangle and the point of the picture where that part starts.
  struct Piece {
    QRect part;
    QPoint at;
  };
  std::vector<Piece> Pieces(const QRect& rect) const;
  QImage& Picture() { return m_picture; }

 private:
  struct PicturedRow {
    ViewRow row;
    QRect pictured;  // the part of the row the picture holds
  };
  int BestShift(const ViewRows& now) const;
  void Shift(int dy);

  QImage m_picture;
  int m_start = 0;  // the picture's row that shows the viewport's top row
  ViewLook m_look;
  std::vector<PicturedRow> m_rows;
};
