// CMenu: a window's system menu, to which a program appends its own commands.
#pragma once

#include <string>
#include <vector>

#include "platform/afx_types.h"

class CMenu {
 public:
  struct Item {
    UINT flags;
    UINT id;
    std::string text;
  };

  BOOL AppendMenu(UINT flags, UINT id = 0, const char* text = nullptr);
  const std::vector<Item>& Items() const { return m_items; }

 private:
  std::vector<Item> m_items;
};
