// An icon of the program's resources written out as a picture file, for the desktop's icon themes.
#pragma once

#include "platform/afx_types.h"

// Writes icon `iconId` at size x size pixels to pngPath as a PNG, transparent where the icon is.
// An image drawn at that size is written pixel for pixel as the windows show it; any other size
// is drawn from the largest image whose size divides it, each of its pixels made a square of
// pixels (nearest neighbour), so that the pixel art stays crisp. FALSE when no image is of such a
// size or the file cannot be written.
BOOL AfxSaveIconImage(UINT iconId, int size, const char* pngPath);

// Writes the largest image of icon `iconId` to svgPath as a scalable SVG picture of the same
// pixels: one rectangle for each run of pixels of one colour in a row, drawn with crisp edges,
// and nothing where the image is transparent. FALSE when the icon has no image or the file
// cannot be written.
BOOL AfxSaveIconSvg(UINT iconId, const char* svgPath);
