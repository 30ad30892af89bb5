// How a path is shown. Paths are kept as their bytes wherever they are stored or opened; only
// what the user sees of them is decoded, and so that two different paths never look alike.
#pragma once

#include <string>
#include <string_view>

// UTF-8 for the path's bytes, each component (between '/') on its own: as they are when they
// are UTF-8; decoded when they are CP932 (Shift-JIS); else each byte that starts no UTF-8
// character shows as \xHH, and so does each backslash (\x5C), so that what is shown reads back
// one way only. Needs no toolkit: the window title is formatted with it as well as the list
// controls' items.
std::string PathForDisplay(std::string_view path);
