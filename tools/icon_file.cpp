// Writes a picture of the program's icon for the desktop's icon theme: a PNG of one size, or the
// scalable SVG. The build runs it, so the pictures installed beside the program are drawn from
// the very images its windows show.
// Usage: lvane_icon_file SIZE PNG_PATH
//        lvane_icon_file scalable SVG_PATH
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/icon_file.h"
#include "platform/resources.h"
#include "resource.h"
#include "templates.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SIZE PNG_PATH | %s scalable SVG_PATH\n", argv[0], argv[0]);
    return 2;
  }
  AfxSetResourceTable(&kResourceTable);
  const bool scalable = std::strcmp(argv[1], "scalable") == 0;
  const BOOL written =
      scalable ? AfxSaveIconSvg(IDR_MAINFRAME, argv[2]) : AfxSaveIconImage(IDR_MAINFRAME, std::atoi(argv[1]), argv[2]);
  if (!written) {
    std::fprintf(stderr, "%s: no icon picture of size %s, or %s cannot be written\n", argv[0], argv[1], argv[2]);
    return 1;
  }
  return 0;
}
