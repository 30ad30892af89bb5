// Files dropped onto a window that accepts them (CWnd::DragAcceptFiles) arrive as WM_DROPFILES
// with a drop handle in wParam.
#pragma once

#include "platform/message_map.h"

constexpr UINT kDragQueryCount = 0xFFFFFFFFu;

// With index kDragQueryCount: the number of names. Otherwise copies name `index`, cut to
// size-1 bytes and NUL-terminated, and gives the length copied; with a null buffer, the name's
// full length. 0 for an invalid index.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
// Releases the drop handle.
void DragFinish(HDROP drop);
