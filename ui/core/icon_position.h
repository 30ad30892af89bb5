// Where the minimised window draws its icon: centred in the client area.
#pragma once

#include "platform/afx_types.h"

struct IconOrigin {
  int x;
  int y;
};

// (width - iconWidth + 1) / 2 and the same for the height, in signed arithmetic.
IconOrigin CenteredIconOrigin(const RECT& client, int iconWidth, int iconHeight);
