#include "platform/view_scroll_bar.h"

void ViewScrollBar::HoldRepaints() {
  if (m_held) return;
  m_held = true;
  m_beforeHold = Current();
}

void ViewScrollBar::ReleaseRepaints() {
  if (!m_held) return;
  m_held = false;
  if (Current() != m_beforeHold) update();
}

// The slider's own handling of a change is a repaint and nothing else.
void ViewScrollBar::sliderChange(SliderChange change) {
  if (!m_held) QScrollBar::sliderChange(change);
}

ViewScrollBar::Look ViewScrollBar::Current() const {
  return {minimum(), maximum(), sliderPosition(), pageStep(), isEnabled()};
}
