// A path swapped to a FIFO at the worst moment: a test program linked with -Wl,--wrap=open gets,
// right before the next open() of the armed path, a FIFO renamed over that path, which is what a
// check of the path's kind made before the open would miss. Every open() is also watched for a
// descriptor of a FIFO made other than as a location (O_PATH): such an open is what lets a FIFO's
// waiting writer or reader go on.
#pragma once

#include <string>

class SwapToFifoAtOpen {
 public:
  // Arms the swap of path to fifo, an existing FIFO, and starts the count of FIFOs opened.
  SwapToFifoAtOpen(std::string path, std::string fifo);
  ~SwapToFifoAtOpen();
  SwapToFifoAtOpen(const SwapToFifoAtOpen&) = delete;
  SwapToFifoAtOpen& operator=(const SwapToFifoAtOpen&) = delete;

  // Whether an open() of the path came, and the FIFO was put there first.
  bool Swapped() const;
  // How many descriptors of a FIFO open() made, other than O_PATH ones.
  static int FifosOpened();
};
