// The watch list and the current file in the settings file, section LVANE_FILES: entry keys
// FILE000, FILE001, ... up to the first missing one or the end marker, and CUR_FILE. Nothing is
// kept in memory: every load reads the file anew, every change is written at once.
#pragma once

#include <string>
#include <vector>

class CComboBox;

constexpr char kWatchListSection[] = "LVANE_FILES";
constexpr char kEndMarker[] = "__PUMEOF___";
constexpr char kCurFileKey[] = "CUR_FILE";

// "FILE%03d": FILE000, FILE042, FILE1000.
std::string EntryKey(int n);

// The stored paths in entry-number order. A stored path longer than 1023 bytes is left out: no
// buffer of the program can hold it, and cutting it would name a different file.
std::vector<std::string> LoadWatchList();
// The number of entry keys in front of the end marker, whether or not the program can use what
// they hold (a stored path too long to load still counts), so that a new entry overwrites none.
int StoredEntryCount();
// Writes path i under entry key i, then the stored entries that LoadWatchList leaves out, as a
// read gives them (so that no save loses what the user stored), then the end marker, in one
// replacement of the file.
void SaveWatchList(const std::vector<std::string>& paths);
// Writes the path under entry key n and the end marker under n+1.
void AppendWatchList(int n, const char* path);
// Selects the stored current file in the selector, if listed, and makes it the current file.
void RestoreCurFile(CComboBox& selector);
void SaveCurFile(const char* path);
