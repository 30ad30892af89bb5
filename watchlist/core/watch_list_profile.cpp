#include "watch_list_profile.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/profile_file.h"

std::string EntryKey(int n) {
  char key[24];
  std::snprintf(key, sizeof key, "FILE%03d", n);
  return key;
}

namespace {

// The whole values of the entry keys in front of the end marker, whether or not they can be
// loaded, as wholeValue(key, defaultValue) reads them: from the file, or from the section a write
// is made from.
template <typename WholeValue>
std::vector<std::string> StoredValues(WholeValue wholeValue) {
  std::vector<std::string> values;
  for (int n = 0;; ++n) {
    std::string value = wholeValue(EntryKey(n), kEndMarker);
    if (value == kEndMarker) return values;
    values.push_back(std::move(value));
  }
}

// A path the program's buffers hold, as the C string it passes around: a NUL would end it early
// and name a different file.
bool CanLoad(std::string_view value) {
  return value.size() <= kMaxLoadedPathBytes && value.find('\0') == std::string_view::npos;
}

auto ReaderOf(const ProfileView& section) {
  return [&section](const std::string& key, std::string_view defaultValue) {
    return section.GetWholeString(key, defaultValue);
  };
}

void AddEntry(ProfileEntries& entries, std::string value) {
  entries.emplace_back(EntryKey(static_cast<int>(entries.size())), std::move(value));
}

}  // namespace

std::vector<std::string> LoadWatchList(const ProfileFile& profile) {
  std::vector<std::string> paths = StoredValues([&profile](const std::string& key, std::string_view defaultValue) {
    return profile.GetWholeString(kWatchListSection, key, defaultValue);
  });
  std::erase_if(paths, [](const std::string& value) { return !CanLoad(value); });
  return paths;
}

bool SaveWatchList(ProfileFile& profile, const std::vector<std::string>& paths) {
  return profile.Update(kWatchListSection, [&paths](const ProfileView& stored) {
    ProfileEntries entries;
    for (const std::string& path : paths) AddEntry(entries, path);
    // The entries that LoadWatchList leaves out are listed nowhere, so a save that wrote only the
    // given paths would erase them; they go after the paths, whole.
    for (std::string& value : StoredValues(ReaderOf(stored))) {
      if (!CanLoad(value)) AddEntry(entries, std::move(value));
    }
    AddEntry(entries, kEndMarker);
    return entries;
  });
}

bool AppendWatchList(ProfileFile& profile, const std::vector<std::string>& paths) {
  return profile.Update(kWatchListSection, [&paths](const ProfileView& stored) {
    std::vector<std::string> values = StoredValues(ReaderOf(stored));
    int n = static_cast<int>(values.size());
    ProfileEntries entries;
    for (const std::string& path : paths) {
      if (std::ranges::find(values, path) != values.end()) continue;
      entries.emplace_back(EntryKey(n++), path);
      values.push_back(path);
    }
    if (!entries.empty()) entries.emplace_back(EntryKey(n), kEndMarker);
    return entries;
  });
}

std::string StoredCurFile(const ProfileFile& profile) {
  std::string stored = profile.GetString(kWatchListSection, kCurFileKey, "");
  return CanLoad(stored) ? stored : std::string();
}

bool SaveCurFile(ProfileFile& profile, std::string_view path) {
  return profile.WriteString(kWatchListSection, kCurFileKey, path);
}
