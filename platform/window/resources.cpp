/*
 * Finds dialogs, icons and strings by id in the table set last, taking the first match. Only the
 * pointer is kept, so the table must outlive its use. Until one is set, lookups give null or, for
 * strings, length 0.
 */
#include "platform/resources.h"

#include <cstring>

namespace {
const ResourceTable* g_resources = nullptr;
}

void AfxSetResourceTable(const ResourceTable* table) { g_resources = table; }

const DialogTemplate* AfxFindDialogTemplate(int id) {
  if (!g_resources) return nullptr;
  for (const DialogTemplate* dialog : g_resources->dialogs)
    if (dialog->id == id) return dialog;
  return nullptr;
}

const IconResource* AfxFindIconResource(int id) {
  if (!g_resources) return nullptr;
  for (const IconResource& icon : g_resources->icons)
    if (icon.id == id) return &icon;
  return nullptr;
}

const char* AfxResourceLanguage() { return g_resources ? g_resources->language : nullptr; }

int AfxLoadString(UINT id, char* buffer, std::size_t size) {
  if (!buffer || size == 0) return 0;
  buffer[0] = '\0';
  if (!g_resources) return 0;
  for (const StringResource& string : g_resources->strings) {
    if (string.id != static_cast<int>(id)) continue;
    // Cut to leave room for the terminator: with size 4, "Hello" gives "Hel" and 3.
    const std::size_t length = std::min(std::strlen(string.text), size - 1);
    std::memcpy(buffer, string.text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
  }
  return 0;
}
