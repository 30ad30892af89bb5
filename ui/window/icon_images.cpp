// The program's icon: a sheet of a log with its lamp, in the 16-colour palette ('.' transparent).
#include "icon_images.h"

namespace {

// One row of pixels a line.
// clang-format off
const char* const kIcon32[] = {
    "................................",
    "................................",
    ".....00000000000000.............",
    ".....0ffffffffffff70............",
    ".....0ffffffffffff770...........",
    ".....0ffffffffffff7770..........",
    ".....0ffffffffffff77770.........",
    ".....0ffffffffffff777770........",
    ".....0ffffffffffffffffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ff444444444444ffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ff888888888fffffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ff8888888888888fff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ffffffffffffffffff0.......",
    ".....0ff4444444fffffff000000000.",
    ".....0ffffffffffffffff0aaaaaaa0.",
    ".....0ffffffffffffffff0aaaaaaa0.",
    ".....0ffffffffffffffff0aaaaaaa0.",
    ".....0ff88888888888fff0aaaaaaa0.",
    ".....0ffffffffffffffff0aaaaaaa0.",
    ".....0ffffffffffffffff0aaaaaaa0.",
    ".....000000000000000000aaaaaaa0.",
    "......................000000000.",
    "................................",
};

// Drawn for its own size, not a halved copy of the large image: it has four text lines on every
// second row, where the large one has five on every fourth. Keep 16 strings of 16 characters each.
const char* const kIcon16[] = {
    "................",
    "..00000000......",
    "..0ffffff70.....",
    "..0ffffff770....",
    "..0fffffffff0...",
    "..0444444fff0...",
    "..0fffffffff0...",
    "..08888fffff0...",
    "..0fffffffff0...",
    "..0888888fff0...",
    "..0fffffffff0...",
    "..0444ffffff0...",
    "..0fffffffff0000",
    "..0fffffffff0aa0",
    "..00000000000aa0",
    "............0000",
};
// clang-format on

}  // namespace

// Width and height are written by hand and not taken from the arrays, so a change to the rows
// needs the same change here. The extern declaration in the included header gives this const array
// external linkage; without it the name would be local to this file and the resource table could
// not link to it.
const IconImage kMainIconImages[2] = {
    {32, 32, kIcon32},
    {16, 16, kIcon16},
};
