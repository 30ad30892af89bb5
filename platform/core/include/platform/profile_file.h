#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IniSection;

// Keys and their values, as a write is given them.
using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

// The section that ProfileFile::Update writes, as the file holds it under the writers' lock.
class ProfileView {
 public:
  explicit ProfileView(const IniSection& section) : m_section(&section) {}

  // The whole value of key, as ProfileFile::GetWholeString reads it, or defaultValue.
  std::string GetWholeString(std::string_view key, std::string_view defaultValue) const;

 private:
  const IniSection* m_section;
};

// One INI settings file: "[section]" lines and "key=value" lines, read and written by the rules
// that the framework's profile functions (GetProfileString, WriteProfileString) give their callers.
//
// Reading keeps the file's text with an index of its lines and checks it against the file with
// one stat() per call, so a change written by another process (or another ProfileFile) is seen at
// once while an unchanged file is not read again. A file costs about its size in memory to read,
// and about twice its size to rewrite.
//
// Writing replaces the whole file atomically (an unnamed new file beside it, fsync, link, rename)
// under an flock() on "<path>.lock", so concurrent writers in several processes never lose each
// other's keys and a writer killed at any moment leaves the old or the new file (killed between
// naming the whole new file and its rename, also that file, which RemoveLeftovers takes away).
// Only the key's own line changes; the new file keeps the old one's owner, group, mode, ACLs and
// extended attributes, and where it cannot, the write fails. Nothing but a regular file is
// opened, the lock included. A file that is a symbolic link stays one: the kernel follows its
// links, as it does for a read, the file it leads to is the one replaced, and the lock lies
// beside that file; a link that leads nowhere is not written through. A file with several hard
// links becomes a file of its own: rewriting it in place could show another reader half a file.
// A lock held elsewhere is waited for a few hundred milliseconds only; the write then fails, so
// that a stalled process never freezes the caller.
//
// Not safe for concurrent use from several threads; one object per thread.
class ProfileFile {
 public:
  explicit ProfileFile(std::string path);
  ~ProfileFile();

  const std::string& path() const { return m_path; }

  // The value of key in section (names compare ignoring ASCII case), at most 4095 bytes, or
  // defaultValue when the key (or section, or file) is absent or the file cannot be read (a
  // file of more than 64 MiB is not read).
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // The same without the cap: the whole value, for a caller that writes it back as it is, so
  // that a value longer than any read for use is never cut.
  std::string GetWholeString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

  // Adds or replaces key in section, creating the section, the file and its folder as needed.
  // False when it could not be written (also when another process kept the lock, or the file
  // could not be read), or when the value (a line feed) or a name cannot be stored so that it
  // reads back the same; the file is then left as it was.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Several keys of one section in one replacement of the file, as if written one after the
  // other by WriteString (a key given twice keeps its last value). Nothing is written when any
  // entry cannot be stored.
  bool WriteStrings(std::string_view section, std::span<const std::pair<std::string, std::string>> entries);

  // One read-modify-write: under the lock, edit is given section as the file holds it and gives
  // the entries to write into it, all in one replacement as WriteStrings makes it, or none.
  // Whatever edit decides comes from that image alone, so no other writer's change is lost.
  // False, with nothing written, when the lock is not taken or the file cannot be read (edit is
  // not called then), when an entry cannot be stored or the file cannot be written; true when
  // edit gives no entries.
  bool Update(std::string_view section, const std::function<ProfileEntries(const ProfileView&)>& edit);

  // Removes the new file of a write killed just before it took the file's place, once, at the
  // start of a program: a write removes it too, but a program may never write.
  void RemoveLeftovers();

 private:
  struct Cache;  // the parsed file and the stat() it was parsed under

  void RefreshCache() const;
  // The stored value in the parsed copy, which the next call may replace.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  std::optional<std::string> WritableTarget() const;

  std::string m_path;
  mutable std::unique_ptr<Cache> m_cache;
};

// The settings file of an application: $XDG_CONFIG_HOME/<appName>.INI, else
// ~/.config/<appName>.INI ($XDG_CONFIG_HOME counts only when absolute; the home folder is $HOME,
// else the password database). Empty when no home folder can be found.
std::string SettingsFilePath(std::string_view appName);
