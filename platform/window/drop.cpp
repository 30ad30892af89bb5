/*
 * Carries dropped file names to the program in a heap handle, which the receiver queries by index
 * and then deletes through DragFinish.
 */
#include "platform/drop.h"

#include <algorithm>
#include <cstring>

#include "drop_handle.h"

HDROP NewDropHandle(std::vector<std::string> names) { return new DropHandle{std::move(names)}; }

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
  if (!drop) return 0;
  if (index == kDragQueryCount) return static_cast<UINT>(drop->names.size());
  if (index >= drop->names.size()) return 0;
  const std::string& name = drop->names[index];
  if (!buffer) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  // Leaves room for the terminator: a 10-byte name and a size of 8 copy 7 bytes and return 7.
  const std::size_t length = std::min<std::size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return static_cast<UINT>(length);
}

void DragFinish(HDROP drop) { delete drop; }
