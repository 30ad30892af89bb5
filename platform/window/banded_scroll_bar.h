// Keeps a tall scroll bar's painting on the GUI thread (see the source for why).
#pragma once

class QScrollBar;

// Has the bar paint in its application style, in bands of fewer rows than the raster engine
// hands to its thread pool; the pixels are the same.
void PaintInBands(QScrollBar* bar);
