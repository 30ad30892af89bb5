// Whether the socket layer can be used: it is when a socket can be made.
#pragma once

#include <sys/socket.h>
#include <unistd.h>

inline bool SocketLayerUsable() {
  const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  close(probe);
  return true;
}
