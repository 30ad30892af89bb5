// Push buttons, group boxes, static texts and icons.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "control_bindings.h"
#include "dialog_units.h"
#include "icons.h"
#include "qt_text.h"

namespace {

// Turns the toolkit's click into a BN_CLICKED notification. The parent widget owns the button; the
// binding only points to it.
class ButtonBinding : public ControlBinding {
 public:
  ButtonBinding(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item, QPushButton* button)
      : ControlBinding(wnd, host, item.id, button), m_button(button) {
    // FromAnsi takes a string_view, which must not be made from a null pointer, so a template
    // without text gives "".
    button->setText(FromAnsi(item.text ? item.text : ""));
    button->setAutoDefault(true);  // Enter presses the push button that has the focus
    // In a dialog, Enter presses this button while no other auto-default button has the focus.
    button->setDefault((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    // With the button as context the connection ends with it; the lambda uses the binding, which
    // must live as long as clicks can come.
    QObject::connect(button, &QPushButton::clicked, button, [this] { Notify(BN_CLICKED); });
  }
  void SetText(const char* text) override { m_button->setText(FromAnsi(text)); }
  std::string Text() const override { return ToAnsi(m_button->text()); }

 private:
  QPushButton* m_button;
};

class GroupBoxBinding : public ControlBinding {
 public:
  GroupBoxBinding(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item, QGroupBox* box)
      : ControlBinding(wnd, host, item.id, box), m_box(box) {
    box->setTitle(FromAnsi(item.text ? item.text : ""));
    // A frame drawn behind its neighbours: it must not take their clicks.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The keyboard passes it by as well.
    box->setFocusPolicy(Qt::NoFocus);
  }
  void SetText(const char* text) override { m_box->setTitle(FromAnsi(text)); }
  std::string Text() const override { return ToAnsi(m_box->title()); }

 private:
  QGroupBox* m_box;
};

// Shows either an icon or a text, as the template's style says. A QLabel holds one content at a
// time, so SetText on an icon replaces the picture.
class StaticBinding : public ControlBinding {
 public:
  StaticBinding(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item, QLabel* label)
      : ControlBinding(wnd, host, item.id, label), m_label(label) {
    // Without this the label would guess the format and could take text such as <b> for markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    if ((item.style & SS_TYPEMASK) == SS_ICON) {
      // When no icon is found the label stays empty.
      if (HICON icon = IconFromResource(item.iconId)) label->setPixmap(icon->Pixmap(32));
    } else {
      label->setWordWrap(true);
      label->setText(FromAnsi(item.text ? item.text : ""));
    }
  }
  void SetText(const char* text) override { m_label->setText(FromAnsi(text)); }
  std::string Text() const override { return ToAnsi(m_label->text()); }

 private:
  QLabel* m_label;
};

}  // namespace

std::unique_ptr<ControlBinding> CreateButton(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item,
                                             const DialogUnits& units, QWidget* parent) {
  const QRect rect = units.Rect(item.x, item.y, item.cx, item.cy);
  // The button type is a number within the masked bits, not a flag, so it is compared whole.
  if ((item.style & BS_TYPEMASK) == BS_GROUPBOX) {
    auto* box = new QGroupBox(parent);
    box->setGeometry(rect);
    // Puts the frame beneath the siblings created before it; those created later lie above it
    // anyway.
    box->lower();
    return std::make_unique<GroupBoxBinding>(wnd, host, item, box);
  }
  auto* button = new QPushButton(parent);
  button->setGeometry(rect);
  return std::make_unique<ButtonBinding>(wnd, host, item, button);
}

std::unique_ptr<ControlBinding> CreateStatic(CWnd& wnd, DialogHost& host, const DialogItemTemplate& item,
                                             const DialogUnits& units, QWidget* parent) {
  const QRect rect = units.Rect(item.x, item.y, item.cx, item.cy);
  auto* label = new QLabel(parent);
  // An icon takes only its position from the template: its size is 32 by 32 pixels, matching the
  // pixmap asked for in StaticBinding, whatever cx and cy say.
  label->setGeometry((item.style & SS_TYPEMASK) == SS_ICON ? QRect(rect.topLeft(), QSize(32, 32)) : rect);
  return std::make_unique<StaticBinding>(wnd, host, item, label);
}
