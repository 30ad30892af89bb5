// The settings file reader and writer on any file bytes: no crash; a value that is written and
// read back is the value (up to the 4095 bytes a read gives), a write is refused only for what
// cannot be stored, and every other key reads as it did before.
//
// Input: section, key and value lengths (1 byte each), those three texts, then the file.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_input.h"
#include "platform/profile_file.h"

namespace {

constexpr char kAbsent[] = "\x01<absent>";
constexpr size_t kMaxCandidates = 64;
constexpr size_t kMaxValueBytes = 4095;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return ToLower(x) == ToLower(y); });
}

// Section and key names that the file's lines look like they hold, found plainly: a line
// opening with '[' names a section, a line with '=' a key in the last section named.
std::vector<std::pair<std::string, std::string>> CandidateKeys(std::string_view file) {
  std::vector<std::pair<std::string, std::string>> keys;
  std::string section;
  size_t begin = 0;
  while (begin < file.size() && keys.size() < kMaxCandidates) {
    size_t end = file.find('\n', begin);
    if (end == std::string_view::npos) end = file.size();
    const std::string line = Trimmed(file.substr(begin, end - begin));
    if (!line.empty() && line[0] == '[') {
      section = Trimmed(std::string_view(line).substr(1, line.find(']') - 1));
    } else if (size_t equals = line.find('='); equals != std::string::npos && line[0] != ';') {
      keys.emplace_back(section, Trimmed(std::string_view(line).substr(0, equals)));
    }
    begin = end + 1;
  }
  return keys;
}

bool HoldsBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// What the writer documents it can store so that it reads back the same.
bool CanBeStored(const std::string& section, const std::string& key, std::string_view value) {
  auto plainName = [](const std::string& name) {
    return !name.empty() && !HoldsBreakOrNul(name) && !IsBlank(name.front()) && !IsBlank(name.back());
  };
  return plainName(section) && section.find(']') == std::string::npos && plainName(key) &&
         key.find('=') == std::string::npos && key[0] != ';' && key[0] != '[' &&
         value.find('\n') == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const size_t sectionLength = input.Byte() % 16;
  const size_t keyLength = input.Byte() % 16;
  const size_t valueLength = input.Byte() * 20;
  const std::string section(input.Take(sectionLength));
  const std::string key(input.Take(keyLength));
  const std::string value(input.Take(valueLength));
  const std::string_view file = input.Rest();

  const std::string path = ScratchFolder() + "/App.INI";
  WriteScratchFile(path, file);

  const auto candidates = CandidateKeys(file);
  std::vector<std::string> before;
  {
    const ProfileFile reader(path);
    for (const auto& [s, k] : candidates) before.push_back(reader.GetString(s, k, kAbsent));
    reader.GetString(section, key, kAbsent);
  }

  ProfileFile writer(path);
  const bool written = writer.WriteString(section, key, value);
  FUZZ_CHECK(written == CanBeStored(section, key, value),
             std::string(written ? "stored" : "refused") + " [" + section + "] " + key + "=" + value);

  const ProfileFile reader(path);  // a fresh reader: nothing cached from before the write
  if (written) {
    const std::string readBack = reader.GetString(section, key, kAbsent);
    FUZZ_CHECK(readBack == value.substr(0, kMaxValueBytes),
               "[" + section + "] " + key + " wrote '" + value + "', read '" + readBack + "'");
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    const auto& [s, k] = candidates[i];
    if (written && SameName(s, section) && SameName(k, key)) continue;
    const std::string after = reader.GetString(s, k, kAbsent);
    FUZZ_CHECK(after == before[i], "[" + s + "] " + k + " was '" + before[i] + "', is '" + after + "'");
  }
  return 0;
}
