#include "window_binding.h"

#include "qt_text.h"

#include <QBasicTimer>
#include <QTimerEvent>

#include <map>

// Qt timers are not queued: a tick that comes due while the thread is busy is delivered once.
class TimerRelay : public QObject {
 public:
  explicit TimerRelay(WindowBinding& binding) : m_binding(binding) {}

  void Start(UINT id, UINT elapse) { m_timers[id].start(static_cast<int>(elapse), this); }

  bool Stop(UINT id) { return m_timers.erase(id) > 0; }

 protected:
  void timerEvent(QTimerEvent* event) override {
    for (const auto& [id, timer] : m_timers) {
      if (timer.timerId() == event->timerId()) {
        m_binding.Dispatch(WM_TIMER, id);
        return;
      }
    }
  }

 private:
  WindowBinding& m_binding;
  std::map<UINT, QBasicTimer> m_timers;
};

WindowBinding::WindowBinding(CWnd& wnd) : m_wnd(wnd) { wnd.m_binding = this; }

WindowBinding::~WindowBinding() { m_wnd.m_binding = nullptr; }

LRESULT WindowBinding::DefaultProc(UINT, WPARAM, LPARAM) { return 0; }

// The toolkit reads "[*]" in a title as the place of its modified mark; doubled, it shows as is.
void WindowBinding::SetText(const char* text) {
  Widget()->setWindowTitle(FromAnsi(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

std::string WindowBinding::Text() const {
  return ToAnsi(Widget()->windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")));
}

CWnd* WindowBinding::FindChild(int) const { return nullptr; }

CMenu* WindowBinding::SystemMenu(BOOL) { return nullptr; }

void WindowBinding::AcceptDrops(BOOL accept) { Widget()->setAcceptDrops(accept); }

void WindowBinding::Invalidate(const QRect* area) {
  if (area)
    Widget()->update(*area);
  else
    Widget()->update();
}

UINT WindowBinding::StartTimer(UINT id, UINT elapse) {
  if (!m_timers) m_timers = std::make_unique<TimerRelay>(*this);
  m_timers->Start(id, elapse);
  return id;
}

bool WindowBinding::StopTimer(UINT id) { return m_timers && m_timers->Stop(id); }
