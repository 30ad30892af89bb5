/*
 * Appends entries in call order; a separator drops its id and text.
 */
#include "platform/menu.h"

BOOL CMenu::AppendMenu(UINT flags, UINT id, const char* text) {
  if (flags & MF_SEPARATOR)
    m_items.push_back({flags, 0, {}});
  else
    m_items.push_back({flags, id, text ? text : ""});
  return TRUE;
}
