// Resources a program hands the framework: dialog templates, strings and icons. They are data,
// looked up by id; the framework builds windows from them.
#pragma once

#include <span>

#include "platform/afx_types.h"

enum class ControlClass { Button, ComboBox, Edit, ListBox, Static };

// One control of a dialog template. Position and size are in dialog units.
struct DialogItemTemplate {
  int id;
  ControlClass controlClass;
  DWORD style;
  DWORD exStyle;
  int x, y, cx, cy;
  const char* text;  // for SS_ICON statics: unused, see iconId
  int iconId = 0;
  // What assistive technology calls a control that shows no text of its own where no static
  // text of the template labels it; nullptr: none.
  const char* accessibleName = nullptr;
};

enum class FontPitch { Fixed, Variable };

struct DialogFont {
  const char* face;
  int pointSize;
  int weight;  // 400 is normal
  bool italic;
  FontPitch pitch;  // which kind of face stands in when `face` is not installed
};

struct DialogTemplate {
  int id;
  DWORD style;
  DWORD exStyle;
  int x, y, cx, cy;
  const char* caption;
  DialogFont font;
  std::span<const DialogItemTemplate> items;  // template order, which is also the tab order
};

struct StringResource {
  int id;
  const char* text;
};

// An icon image drawn in the 16-colour palette: one character a pixel, row by row;
// '0'-'9' and 'a'-'f' pick a palette colour, '.' is transparent.
struct IconImage {
  int width;
  int height;
  const char* const* rows;
};

struct IconResource {
  int id;
  std::span<const IconImage> images;
};

struct ResourceTable {
  std::span<const DialogTemplate* const> dialogs;
  std::span<const StringResource> strings;
  std::span<const IconResource> icons;
  // The language of the program's texts (a locale name such as "ja"): the toolkit's own texts
  // (standard buttons, the window menu) are shown in it whatever the user's locale. None: in the
  // user's language. The file dialog is the framework's own and speaks Japanese.
  const char* language = nullptr;
};

// The program's resources; set once before any window is created.
void AfxSetResourceTable(const ResourceTable* table);
const DialogTemplate* AfxFindDialogTemplate(int id);
const IconResource* AfxFindIconResource(int id);
const char* AfxResourceLanguage();  // nullptr when the program names none
// Copies string `id` into buffer (cut to size), returns its length; 0 when the string is missing.
int AfxLoadString(UINT id, char* buffer, std::size_t size);
