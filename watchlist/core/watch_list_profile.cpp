#include "watch_list_profile.h"

#include <cstdio>
#include <utility>

#include "platform/profile_file.h"

std::string EntryKey(int n) {
  char key[24];
  std::snprintf(key, sizeof key, "FILE%03d", n);
  return key;
}

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// The values of the entry keys in front of the end marker, whether or not they can be loaded, as
// a read for use gives them: at most 4095 bytes each.
std::vector<std::string> StoredValues(const ProfileFile& profile) {
  std::vector<std::string> values;
  for (int n = 0;; ++n) {
    std::string value = profile.GetString(kWatchListSection, EntryKey(n), kEndMarker);
    if (value == kEndMarker) return values;
    values.push_back(std::move(value));
  }
}

bool CanLoad(std::string_view value) { return value.size() <= kMaxLoadedPathBytes; }

void AddEntry(Entries& entries, std::string value) {
  entries.emplace_back(EntryKey(static_cast<int>(entries.size())), std::move(value));
}

}  // namespace

std::vector<std::string> LoadWatchList(const ProfileFile& profile) {
  std::vector<std::string> paths = StoredValues(profile);
  std::erase_if(paths, [](const std::string& value) { return !CanLoad(value); });
  return paths;
}

int StoredEntryCount(const ProfileFile& profile) { return static_cast<int>(StoredValues(profile).size()); }

bool SaveWatchList(ProfileFile& profile, const std::vector<std::string>& paths) {
  Entries entries;
  entries.reserve(paths.size() + 1);
  for (const std::string& path : paths) AddEntry(entries, path);
  // The entries that LoadWatchList leaves out are listed nowhere, so a save that wrote only the
  // given paths would erase them; they go after the paths. Each is read again whole, since the
  // read for use gives only the first 4095 bytes of a longer one.
  const std::vector<std::string> stored = StoredValues(profile);
  for (std::size_t n = 0; n < stored.size(); ++n) {
    if (!CanLoad(stored[n]))
      AddEntry(entries, profile.GetWholeString(kWatchListSection, EntryKey(static_cast<int>(n)), ""));
  }
  AddEntry(entries, kEndMarker);
  return profile.WriteStrings(kWatchListSection, entries);
}

bool AppendWatchList(ProfileFile& profile, int n, std::string_view path) {
  const Entries entries{{EntryKey(n), std::string(path)}, {EntryKey(n + 1), kEndMarker}};
  return profile.WriteStrings(kWatchListSection, entries);
}

std::string StoredCurFile(const ProfileFile& profile) {
  std::string stored = profile.GetString(kWatchListSection, kCurFileKey, "");
  return CanLoad(stored) ? stored : std::string();
}

bool SaveCurFile(ProfileFile& profile, std::string_view path) {
  return profile.WriteString(kWatchListSection, kCurFileKey, path);
}
