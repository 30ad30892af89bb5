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

namespace {

// The values of the entry keys in front of the end marker, whether or not the program can use
// them.
std::vector<std::string> StoredValues() {
  std::vector<std::string> values;
  for (int n = 0;; ++n) {
    std::string value = AfxGetApp()->GetProfileString(kWatchListSection, EntryKey(n).c_str(), kEndMarker);
    if (value == kEndMarker) return values;
    values.push_back(std::move(value));
  }
}

bool FitsThePathBuffers(const std::string& value) { return value.size() < kPathBufferBytes; }

}  // namespace

std::vector<std::string> LoadWatchList() {
  std::vector<std::string> paths = StoredValues();
  std::erase_if(paths, [](const std::string& value) { return !FitsThePathBuffers(value); });
  return paths;
}

int StoredEntryCount() { return static_cast<int>(StoredValues().size()); }

void SaveWatchList(const std::vector<std::string>& paths) {
  // The entries that LoadWatchList leaves out are listed nowhere, so a save that wrote only the
  // given paths would erase them; they go after the paths.
  std::vector<std::string> values = paths;
  for (std::string& value : StoredValues())
    if (!FitsThePathBuffers(value)) values.push_back(std::move(value));
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(values.size() + 1);
  for (std::size_t i = 0; i < values.size(); ++i) entries.emplace_back(EntryKey(static_cast<int>(i)), std::move(values[i]));
  entries.emplace_back(EntryKey(static_cast<int>(values.size())), kEndMarker);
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
  SetCurFile(stored.c_str());
}

void SaveCurFile(const char* path) { AfxGetApp()->WriteProfileString(kWatchListSection, kCurFileKey, path); }
