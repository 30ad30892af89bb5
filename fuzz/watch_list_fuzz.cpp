// The watch list store on any settings file, through a sequence of saves, appends, saves of the
// current file and loads, against a plain model of its keys: each load gives what the model
// holds and every value the store wrote reads back whole, a save loads back as its paths, a
// write is refused exactly when a value holds a line feed, and every line of the file
// that no write of the store touched survives byte for byte.
//
// The model keeps the values the store wrote and takes every other key from a copy of the file
// as it was, read with ProfileFile, whose own target checks its reading and writing.
//
// Input: the file's length (2 bytes) and bytes, then operations until the input ends: a kind
// byte, then for a save or an append a count byte and that many paths, for a save of the current
// file a path. A path is a shape byte (its text's length, and the length it is padded to) and its
// text.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "platform/profile_file.h"
#include "watch_list_profile.h"

namespace {

constexpr size_t kMaxOperations = 8;
// No value can hold a line end, so no stored key reads as this.
constexpr char kAbsent[] = "\n";

// Around the longest path that loads, and past the 4095 bytes that a read for use gives.
constexpr size_t kPaddedLengths[] = {0, 0, 0, 0, 1023, 1024, 4096, 5000};

std::string Path(FuzzInput& input) {
  const uint8_t shape = input.Byte();
  std::string path(input.Take(shape % 32));
  const size_t length = kPaddedLengths[shape / 32];
  if (path.size() < length) path.append(length - path.size(), path.empty() ? 'p' : path.back());
  return path;
}

bool CanStore(std::string_view value) { return value.find('\n') == std::string_view::npos; }

bool CanLoad(std::string_view value) {
  return value.size() <= kMaxLoadedPathBytes && value.find('\0') == std::string_view::npos;
}

std::string Lowered(std::string_view name) {
  std::string lowered(name);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

std::string Shown(const std::vector<std::string>& paths) {
  std::string shown;
  for (const std::string& path : paths) shown += "[" + path.substr(0, 64) + "] ";
  return shown;
}

// The store's keys as a plain map over the file as it was.
class Model {
 public:
  explicit Model(const ProfileFile& original) : m_original(original) {}

  std::optional<std::string> Value(const std::string& key) const {
    if (const auto written = m_written.find(key); written != m_written.end()) return written->second;
    std::string value = m_original.GetWholeString(kWatchListSection, key, kAbsent);
    if (value == kAbsent) return std::nullopt;
    return value;
  }

  // The values in front of the first missing key or end marker.
  std::vector<std::string> Stored() const {
    std::vector<std::string> values;
    for (int n = 0;; ++n) {
      std::optional<std::string> value = Value(EntryKey(n));
      if (!value || *value == kEndMarker) return values;
      values.push_back(std::move(*value));
    }
  }

  std::vector<std::string> Loaded() const {
    std::vector<std::string> paths = Stored();
    std::erase_if(paths, [](const std::string& path) { return !CanLoad(path); });
    return paths;
  }

  std::string CurFile() const {
    const std::string value = Value(kCurFileKey).value_or("");
    return CanLoad(value) ? value : "";
  }

  // The writes give whether they can be made; only then do they change the model.
  bool Save(const std::vector<std::string>& paths) {
    std::vector<std::string> values = paths;
    for (std::string& value : Stored())
      if (!CanLoad(value)) values.push_back(std::move(value));
    for (const std::string& value : values)
      if (!CanStore(value)) return false;
    for (size_t i = 0; i < values.size(); ++i) Write(EntryKey(static_cast<int>(i)), values[i]);
    Write(EntryKey(static_cast<int>(values.size())), kEndMarker);
    return true;
  }

  bool Append(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
      if (!CanStore(path)) return false;
    std::vector<std::string> stored = Stored();
    int n = static_cast<int>(stored.size());
    bool any = false;
    for (const std::string& path : paths) {
      if (std::ranges::find(stored, path) != stored.end()) continue;
      Write(EntryKey(n++), path);
      stored.push_back(path);
      any = true;
    }
    if (any) Write(EntryKey(n), kEndMarker);
    return true;
  }

  bool SaveCurFile(const std::string& path) {
    if (!CanStore(path)) return false;
    Write(kCurFileKey, path);
    return true;
  }

  const std::map<std::string, std::string>& Written() const { return m_written; }

 private:
  void Write(const std::string& key, const std::string& value) { m_written[key] = value; }

  const ProfileFile& m_original;
  std::map<std::string, std::string> m_written;
};

// ----- The file's lines, sorted plainly as an INI reader sorts them ----------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Each line with its line end, if it has one.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// The name of a section line, or nothing for any other line.
std::optional<std::string> SectionName(std::string_view line) {
  const std::string_view trimmed = Trimmed(line.substr(0, line.find('\n')));
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  const std::string_view inside = trimmed.substr(1);
  return Lowered(Trimmed(inside.substr(0, inside.find(']'))));
}

// The name of a key line, or empty for a line that is none.
std::string KeyName(std::string_view line) {
  line = line.substr(0, line.find('\n'));
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return "";
  const size_t equals = line.find('=');
  return equals == std::string_view::npos ? "" : Lowered(Trimmed(line.substr(0, equals)));
}

bool HoldsSection(std::string_view text, const std::string& section) {
  for (const std::string_view line : Lines(text))
    if (SectionName(line) == section) return true;
  return false;
}

// The lines that no write of these keys into the first block of the section touches: all but
// the first line of each key in that block, and, with dropHeader, that block's section line.
std::vector<std::string_view> UntouchedLines(std::string_view text, const std::string& section,
                                             const std::set<std::string>& keys, bool dropHeader) {
  std::vector<std::string_view> kept;
  std::set<std::string> seen;
  enum { kBefore, kInside, kAfter } block = kBefore;
  for (const std::string_view line : Lines(text)) {
    if (const std::optional<std::string> name = SectionName(line)) {
      if (block == kInside) block = kAfter;
      if (block == kBefore && *name == section) {
        block = kInside;
        if (dropHeader) continue;
      }
    } else if (block == kInside) {
      const std::string key = KeyName(line);
      if (keys.contains(key) && seen.insert(key).second) continue;
    }
    kept.push_back(line);
  }
  return kept;
}

// The untouched lines are the same, in the same order; a last line without a line end may have
// gained one, where new lines were added after it.
void CheckUntouchedLines(std::string_view before, std::string_view after, const std::set<std::string>& keys) {
  const std::string section = Lowered(kWatchListSection);
  const std::vector<std::string_view> old = UntouchedLines(before, section, keys, false);
  const std::vector<std::string_view> now = UntouchedLines(after, section, keys, !HoldsSection(before, section));
  FUZZ_CHECK(old.size() == now.size(), "untouched lines " + std::to_string(old.size()) + ", now " +
                                           std::to_string(now.size()) + ":\n" + std::string(after));
  for (size_t i = 0; i < old.size(); ++i) {
    const std::string line(old[i]);
    const bool same = now[i] == line || (!line.ends_with('\n') && (now[i] == line + "\n" || now[i] == line + "\r\n"));
    FUZZ_CHECK(same, "line '" + line + "' became '" + std::string(now[i]) + "'");
  }
}

// What the store reads, and every key it wrote, whole: a save must not cut a value it carries.
void CheckStore(const ProfileFile& settings, const Model& model) {
  const std::vector<std::string> loaded = LoadWatchList(settings), expected = model.Loaded();
  FUZZ_CHECK(loaded == expected, "loaded " + Shown(loaded) + "\nexpected " + Shown(expected));
  for (const auto& [key, value] : model.Written()) {
    const std::string stored = settings.GetWholeString(kWatchListSection, key, kAbsent);
    FUZZ_CHECK(stored == value, key + " holds " + std::to_string(stored.size()) + " bytes, not " +
                                    std::to_string(value.size()) + ": [" + stored.substr(0, 64) + "]");
  }
  FUZZ_CHECK(StoredCurFile(settings) == model.CurFile(), "the current file '" + StoredCurFile(settings) + "'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const size_t fileLength = input.Byte() << 8 | input.Byte();
  const std::string file(input.Take(fileLength));

  const std::string path = ScratchFolder() + "/App.INI", originalPath = ScratchFolder() + "/Original.INI";
  WriteScratchFile(path, file);
  WriteScratchFile(originalPath, file);
  const ProfileFile original(originalPath);
  Model model(original);
  ProfileFile settings(path);

  for (size_t i = 0; i < kMaxOperations && !input.Rest().empty(); ++i) {
    switch (input.Byte() % 4) {
      case 0: {
        std::vector<std::string> paths(input.Byte() % 5);
        for (std::string& listed : paths) listed = Path(input);
        const bool expected = model.Save(paths);
        FUZZ_CHECK(SaveWatchList(settings, paths) == expected, "save of " + Shown(paths));
        std::erase_if(paths, [](const std::string& listed) { return !CanLoad(listed); });
        if (expected && std::ranges::find(paths, kEndMarker) == paths.end())
          FUZZ_CHECK(LoadWatchList(settings) == paths, "a save loads back as its paths " + Shown(paths));
        break;
      }
      case 1: {
        std::vector<std::string> appended(input.Byte() % 4);
        for (std::string& path : appended) path = Path(input);
        const bool expected = model.Append(appended);
        FUZZ_CHECK(AppendWatchList(settings, appended) == expected, "append of " + Shown(appended));
        break;
      }
      case 2: {
        const std::string current = Path(input);
        FUZZ_CHECK(SaveCurFile(settings, current) == model.SaveCurFile(current), "save of [" + current + "]");
        break;
      }
      default: CheckStore(settings, model);
    }
  }
  CheckStore(ProfileFile(path), model);
  std::set<std::string> writtenKeys;
  for (const auto& [key, value] : model.Written()) writtenKeys.insert(Lowered(key));
  CheckUntouchedLines(file, ReadScratchFile(path), writtenKeys);
  return 0;
}
