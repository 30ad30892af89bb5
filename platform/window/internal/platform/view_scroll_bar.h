// A scroll bar of the multi-line edit control. While the control changes in several steps at
// once (its text replaced, the view put at its top, then the caret put at the end and shown) the
// bar holds its repaints back, and afterwards repaints once, only if it ended up different.
#pragma once

#include <QScrollBar>

class ViewScrollBar : public QScrollBar {
 public:
  explicit ViewScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr) : QScrollBar(orientation, parent) {}

  void HoldRepaints();
  void ReleaseRepaints();

 protected:
  void sliderChange(SliderChange change) override;

 private:
  struct Look {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int pageStep = 0;
    bool enabled = false;
    bool operator==(const Look&) const = default;
  };
  Look Current() const;

  bool m_held = false;
  Look m_beforeHold;
};
