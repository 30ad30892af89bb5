// The system settings a program may ask about.
#include "platform/system.h"
#include "screen_reader.h"

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
  if (action != SPI_GETSCREENREADER || !value) return FALSE;
  *static_cast<BOOL*>(value) = ScreenReaderActive() ? TRUE : FALSE;
  return TRUE;
}
