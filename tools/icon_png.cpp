// Writes one image of the program's icon as a PNG file, for the desktop's icon theme. The build
// runs it, so the pictures installed beside the program are the very images its windows show.
// Usage: lvane_icon_png SIZE PNG_PATH
#include <cstdio>
#include <cstdlib>

#include "platform/icon_file.h"
#include "platform/resources.h"
#include "resource.h"
#include "templates.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE PNG_PATH\n", argv[0]);
    return 2;
  }
  AfxSetResourceTable(&kResourceTable);
  const int size = std::atoi(argv[1]);
  if (!AfxSaveIconImage(IDR_MAINFRAME, size, argv[2])) {
    std::fprintf(stderr, "%s: no %s-pixel icon image, or %s cannot be written\n", argv[0], argv[1], argv[2]);
    return 1;
  }
  return 0;
}
