// What a drop handle holds: the dropped names, as file-name bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/message_map.h"

struct DropHandle {
  std::vector<std::string> names;
};

// A handle for WM_DROPFILES; the receiver releases it with DragFinish.
HDROP NewDropHandle(std::vector<std::string> names);
