// AfxSocketInit, alone in its file so that a test program can link one of its own in its place.
#include "platform/winapp.h"
#include "socket_probe.h"

BOOL AfxSocketInit() { return SocketLayerUsable() ? TRUE : FALSE; }
