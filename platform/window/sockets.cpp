// AfxSocketInit, alone in its file so that a test program can link one of its own in its place.
#include "platform/socket_probe.h"
#include "platform/winapp.h"

BOOL AfxSocketInit() { return SocketLayerUsable() ? TRUE : FALSE; }
