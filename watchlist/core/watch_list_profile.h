// The watch list and the current file in a settings file, section LVANE_FILES: entry keys
// FILE000, FILE001, ... up to the first missing one or the end marker, and CUR_FILE. Nothing is
// kept in memory: every load reads the file anew, every change is written at once. The program
// calls these over its own settings file through watchlist/watch_list_store.h; they need no
// window, so tests and the fuzz target call them on any file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class ProfileFile;

constexpr char kWatchListSection[] = "LVANE_FILES";
constexpr char kEndMarker[] = "__PUMEOF___";
constexpr char kCurFileKey[] = "CUR_FILE";

// The longest stored path that is loaded: the program's path buffers hold it and its NUL.
constexpr std::size_t kMaxLoadedPathBytes = 1023;

// "FILE%03d": FILE000, FILE042, FILE1000.
std::string EntryKey(int n);

// The stored paths in entry-number order. A stored path longer than kMaxLoadedPathBytes, or
// holding a NUL, is left out: no buffer of the program can hold it as it is, and cutting it
// would name a different file.
std::vector<std::string> LoadWatchList(const ProfileFile& profile);

// The writes below report whether the file was written. Each is one read-modify-write of the
// file under its lock (ProfileFile::Update): what they keep and where they number come from the
// file as it is then, so that writers in other processes lose nothing.

// Writes path i under entry key i, then the stored entries that LoadWatchList leaves out, each
// value whole (so that no save changes what the user stored), then the end marker, in one
// replacement of the file. Keys past the end marker keep what they held.
bool SaveWatchList(ProfileFile& profile, const std::vector<std::string>& paths);
// Writes the paths that the stored list does not hold yet under the entry keys after it (the
// entries LoadWatchList leaves out count too, so that none is overwritten), in their order, and
// the end marker after them, in one replacement of the file.
bool AppendWatchList(ProfileFile& profile, const std::vector<std::string>& paths);

// The stored current file; empty when none is stored or it is too long to load.
std::string StoredCurFile(const ProfileFile& profile);
bool SaveCurFile(ProfileFile& profile, std::string_view path);
