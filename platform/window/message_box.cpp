#include "message_box.h"

#include <QMessageBox>

#include "fixed_size.h"
#include "modal.h"
#include "platform/winapp.h"
#include "qt_text.h"

int RunMessageBox(CWnd* owner, const char* text, const char* caption, UINT type) {
  QMessageBox box(OwnerWidget(owner));
  box.setWindowTitle(FromAnsi(caption ? caption : AfxGetAppName()));
  box.setTextFormat(Qt::PlainText);
  box.setText(FromAnsi(text ? text : ""));
  box.setIcon((type & MB_ICONMASK) == MB_ICONEXCLAMATION ? QMessageBox::Warning : QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  KeepFromMaximising(&box);
  ModalScope scope(nullptr, owner);
  box.exec();
  return IDOK;  // an OK box ends with OK, also on Esc or its close box
}
