/*
 * Keeps the watched paths and the current one in the application's profile, with no copy held
 * between calls. Loading and counting walk the keys from FILE000 with the end marker as default
 * value, so a missing key stops them just as the marker does. Writers put the marker behind their
 * last path, which hides any higher keys.
 */
#include "watchlist/watch_list_store.h"

#include <cstdio>
#include <utility>

#include "platform/afx.h"
#include "tail/shared_state.h"

std::string EntryKey(int n) {
  char key[24];
  std::snprintf(key, sizeof key, "FILE%03d", n);
  return key;
}

std::vector<std::string> LoadWatchList() {
  std::vector<std::string> paths;
  for (int n = 0;; ++n) {
    std::string value = AfxGetApp()->GetProfileString(kWatchListSection, EntryKey(n).c_str(), kEndMarker);
    if (value == kEndMarker) break;
    // A skipped value does not end the walk: if FILE001 is too long, the path in FILE002 lands at
    // index 1.
    if (value.size() < kPathBufferBytes) paths.push_back(std::move(value));
  }
  return paths;
}

int StoredEntryCount() {
  int n = 0;
  while (AfxGetApp()->GetProfileString(kWatchListSection, EntryKey(n).c_str(), kEndMarker) != kEndMarker) ++n;
  return n;
}

void SaveWatchList(const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(paths.size() + 1);
  for (std::size_t i = 0; i < paths.size(); ++i) entries.emplace_back(EntryKey(static_cast<int>(i)), paths[i]);
  // An empty list puts the marker in FILE000.
  entries.emplace_back(EntryKey(static_cast<int>(paths.size())), kEndMarker);
  AfxGetApp()->WriteProfileStrings(kWatchListSection, entries);
}

void AppendWatchList(int n, const char* path) {
  AfxGetApp()->WriteProfileStrings(kWatchListSection, {{EntryKey(n), path}, {EntryKey(n + 1), kEndMarker}});
}

void RestoreCurFile(CComboBox& selector) {
  const std::string stored = AfxGetApp()->GetProfileString(kWatchListSection, kCurFileKey, "");
  if (stored.empty() || stored.size() >= kPathBufferBytes) return;
  const int item = selector.FindStringExact(-1, stored.c_str());
  if (item == CB_ERR) return;
  selector.SetCurSel(item);
  // SetCurSel sends no selection-change notification, so the current file is set explicitly.
  SetCurFile(stored.c_str());
}

void SaveCurFile(const char* path) { AfxGetApp()->WriteProfileString(kWatchListSection, kCurFileKey, path); }
