/*
 * Splits the client area's spare pixels; with 5 spare, the offset is 3.
 */
#include "icon_position.h"

IconOrigin CenteredIconOrigin(const RECT& client, int iconWidth, int iconHeight) {
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  return {(width - iconWidth + 1) / 2, (height - iconHeight + 1) / 2};
}
