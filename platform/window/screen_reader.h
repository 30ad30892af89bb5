// Whether assistive technology, such as a screen reader, follows the program's windows.
#pragma once

bool ScreenReaderActive();
