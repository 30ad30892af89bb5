// Sleep, alone in its file so that a test program can link one of its own in its place.
#include "platform/system.h"

#include <chrono>
#include <thread>

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
