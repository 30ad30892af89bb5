// The watch list store over the application's settings file, as the main window and the editor
// call it; watchlist/watch_list_profile.h holds its logic and says what each operation does.
#pragma once

#include <string>
#include <vector>

#include "watch_list_profile.h"

class CComboBox;

std::vector<std::string> LoadWatchList();
bool SaveWatchList(const std::vector<std::string>& paths);
void AppendWatchList(const std::vector<std::string>& paths);
// Selects the stored current file in the selector, if listed, and makes it the current file.
void RestoreCurFile(CComboBox& selector);
void SaveCurFile(const char* path);
