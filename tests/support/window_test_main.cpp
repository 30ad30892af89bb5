// The entry of every window test program: the toolkit on its offscreen platform.
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/winapp.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  AfxWinInit(argc, argv);
  return RUN_ALL_TESTS();
}
