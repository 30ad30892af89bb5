/*
 * Checks ProfileFile's reading and writing of INI text, and SettingsFilePath's choice of location,
 * against real files in temporary folders. Tables of cases put exact bytes on disk, call the class
 * and compare either the value read or the whole file afterwards, so a change to any byte outside
 * the key's line shows. The later tests add links, permissions, ACLs and failures, and expect a
 * refused write to leave the file as it was. Where a process-wide limit, a dropped user id or a
 * kill is needed, a forked child does the writing and the parent judges it by exit status and by
 * the bytes left behind.
 */
#include "platform/profile_file.h"
#include "support/scoped_environment.h"
#include "support/settings_lock.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <csignal>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// Given to reads as the default. No test file holds this text as a value, so getting it back means
// the key was not found, while an empty string means it was found with an empty value.
constexpr const char* kDefault = "<default>";

// Runs body in a forked child and gives its exit status (-1 when it did not exit normally).
int RunInChild(const std::function<int()>& body) {
  // The child leaves through _exit, so its copies of the parent's objects, such as a TempDir, are
  // not destroyed there and the remaining tests do not run twice. A failed expectation inside the
  // child would not reach the parent, so bodies report through their return value.
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reading --------------------------------------------------------------------------------------

struct ReadCase {
  const char* what;
  // A std::string rather than a C string, because one row holds NUL bytes.
  std::string file;
  const char* section;
  const char* key;
  // kDefault where the lookup has to fail.
  std::string expected;
};

// Blanks are trimmed before quotes are removed, and only one matching pair goes: from k= "  x  "
// the trim leaves "  x  " in quotes, and removing them leaves x with its two blanks on either
// side. Among repeated sections or keys only the first counts, even when the wanted key stands
// only in the later block.
TEST(ProfileFileRead, ParsesSectionsKeysAndValuesByTheProfileRules) {
  // Longer than the 4095 bytes a capped read gives, so the same string serves the row that is cut
  // and, shortened, the row that just fits.
  const std::string longValue(5000, 'v');
  // 1,048,576 bytes, used once as a line without an equals sign and once as a value that runs to
  // the end of the file without a line end.
  const std::string megabyte(1 << 20, 'x');
  // The garbage row needs the s suffix: it begins with a NUL, so as a plain literal it would turn
  // into an empty string and test nothing.
  const ReadCase cases[] = {
      {"names ignore case", "[Colours]\nBackGround=blue\n", "cOLOURS", "background", "blue"},
      {"blanks around names and value", "  [ s ]  \n  k  =  a  b  \n", "s", "k", "a  b"},
      {"tabs count as blanks", "[s]\n\tk\t=\tv\t\n", "s", "k", "v"},
      {"double quotes removed", "[s]\nk= \"  x  \" \n", "s", "k", "  x  "},
      {"single quotes removed", "[s]\nk='y'\n", "s", "k", "y"},
      {"unmatched quotes kept", "[s]\nk=\"z'\n", "s", "k", "\"z'"},
      {"lone quote kept", "[s]\nk=\"\n", "s", "k", "\""},
      {"empty quotes give empty", "[s]\nk=\"\"\n", "s", "k", ""},
      {"comment line skipped", "[s]\n;k=commented\nk=v\n", "s", "k", "v"},
      {"indented comment skipped", "[s]\n  ; k=commented\n", "s", "k", kDefault},
      {"semicolon inside value kept", "[s]\nk=a ; b\n", "s", "k", "a ; b"},
      {"equals inside value kept", "[s]\nk=a=b\n", "s", "k", "a=b"},
      {"empty value is not absent", "[s]\nk=\n", "s", "k", ""},
      {"first key wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
      {"first section wins", "[s]\nk=1\n[t]\nk=2\n[S]\nk=3\n", "s", "k", "1"},
      {"later block of a section is shadowed", "[s]\nk=1\n[s]\nj=2\n", "s", "j", kDefault},
      {"other section's key not seen", "[s]\nk=1\n[t]\nj=2\n", "s", "j", kDefault},
      {"missing section", "[s]\nk=1\n", "t", "k", kDefault},
      {"missing key", "[s]\nk=1\n", "s", "j", kDefault},
      {"CRLF line ends", "[s]\r\nk=v\r\n", "s", "k", "v"},
      {"no final line end", "[s]\nk=v", "s", "k", "v"},
      {"empty file", "", "s", "k", kDefault},
      {"no sections at all", "k=v\nj=w\n", "s", "k", kDefault},
      {"keys before the first section ignored", "k=0\n[s]\nj=1\n", "s", "k", kDefault},
      {"line without equals skipped", "[s]\nk\nk=v\n", "s", "k", "v"},
      {"value bytes unconverted", "[s]\nk=\x82\xa0\xe3\x81\x82\xff\n", "s", "k", "\x82\xa0\xe3\x81\x82\xff"},
      {"garbage bytes skipped", "\x00\xff\x01[\n\x7f=\n[s]\n\xfe\xfe\x00\nk=v\n"s, "s", "k", "v"},
      {"value cut to 4095 bytes", "[s]\nk=" + longValue + "\n", "s", "k", longValue.substr(0, 4095)},
      {"4095-byte value whole", "[s]\nk=" + longValue.substr(0, 4095) + "\n", "s", "k", longValue.substr(0, 4095)},
      {"1 MB garbage line skipped", "[s]\n" + megabyte + "\nk=v\n", "s", "k", "v"},
      {"1 MB value cut", "[s]\nk=" + megabyte, "s", "k", megabyte.substr(0, 4095)},
  };
  TempDir dir;
  for (const ReadCase& row : cases) {
    SCOPED_TRACE(row.what);
    const std::string path = dir / "App.INI";
    WriteBytes(path, row.file);
    // A new object for each row, so nothing read for the previous row's file can answer for this
    // one.
    EXPECT_EQ(ProfileFile(path).GetString(row.section, row.key, kDefault), row.expected);
  }
}

// For a caller that writes a value back: the value as the capped read sees it (blanks trimmed,
// quotes removed), but not cut.
TEST(ProfileFileRead, WholeReadGivesTheValueUncut) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  const std::string megabyte(1 << 20, 'x');
  // The outer blanks go first, then the quotes, so the blank inside each quote stays: the expected
  // value is the megabyte plus 2 bytes.
  WriteBytes(path, "[s]\nk= \" " + megabyte + " \" \nj=short\n");
  const ProfileFile reader(path);
  EXPECT_EQ(reader.GetWholeString("s", "k", kDefault), " " + megabyte + " ");
  EXPECT_EQ(reader.GetWholeString("S", "J", kDefault), "short");
  EXPECT_EQ(reader.GetWholeString("s", "missing", kDefault), kDefault);
}

// Four ways to have nothing to read: no such file, a folder in its place, a path that runs through
// a plain file, and an empty path. Each must give the default like a missing key, without an error
// the caller has to handle.
TEST(ProfileFileRead, MissingOrUnreadableFileGivesDefault) {
  TempDir dir;
  fs::create_directory(dir.path() / "folder.INI");
  WriteBytes(dir / "plain", "[s]\nk=v\n");
  for (const std::string& path : {dir / "missing.INI", dir / "folder.INI", dir / "plain/App.INI", std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ProfileFile(path).GetString("s", "k", kDefault), kDefault);
  }
}

TEST(ProfileFileRead, SeesWhatAnotherWriterChangedSinceTheLastCall) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  // This one object lives through the whole test and is made before the file exists, so whatever
  // it remembers between calls must be checked against the disk at each read.
  const ProfileFile reader(path);
  EXPECT_EQ(reader.GetString("s", "k", kDefault), kDefault);

  // A second, short-lived object plays the other writer; the reader is told nothing of the change.
  ProfileFile(path).WriteString("s", "k", "first");
  EXPECT_EQ(reader.GetString("s", "k", kDefault), "first");

  ProfileFile(path).WriteString("s", "k", "second");
  EXPECT_EQ(reader.GetString("s", "k", kDefault), "second");

  WriteBytes(path, "[s]\nk=edited by hand in place\n");  // same inode, new size
  EXPECT_EQ(reader.GetString("s", "k", kDefault), "edited by hand in place");

  // A removed file has to count as a change too: the reader must fall back to the default and not
  // repeat the last value it saw.
  fs::remove(path);
  EXPECT_EQ(reader.GetString("s", "k", kDefault), kDefault);
}

// Writing --------------------------------------------------------------------------------------

struct WriteCase {
  const char* what;
  // Empty means that the file does not exist at all before the write.
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  // The whole file, byte for byte.
  std::string after;
};

// A new key goes after the section's last key line, not at the section's end, so a comment that
// introduces the next section stays next to it; without any key it goes right under the header.
// Added lines take the line end the file uses. A missing final line end stays missing when a value
// is replaced, but is supplied when a line is added.
TEST(ProfileFileWrite, ChangesOnlyTheLineOfTheKey) {
  // In the first row the indent, the spelling of K and the blanks around the equals sign survive,
  // while the blanks after the old value go with it: "  K = old  " becomes "  K = new".
  const WriteCase cases[] = {
      {"replace in place, keeping the line's layout", "; top\n[a]\nx=1\n\n[s]\n  K = old  \nother=2\n[z]\nq=3\n", "s",
       "k", "new", "; top\n[a]\nx=1\n\n[s]\n  K = new\nother=2\n[z]\nq=3\n"},
      {"new key after the section's last key line", "[s]\na=1\n; note\nb=2\n\n; about t\n[t]\nc=3\n", "s", "new", "v",
       "[s]\na=1\n; note\nb=2\nnew=v\n\n; about t\n[t]\nc=3\n"},
      {"new key in a section without keys", "[s]\n; only a comment\n[t]\n", "s", "k", "v",
       "[s]\nk=v\n; only a comment\n[t]\n"},
      {"new section at the end", "[a]\nx=1\n\n", "s", "k", "v", "[a]\nx=1\n\n[s]\nk=v\n"},
      {"new file", "", "s", "k", "v", "[s]\nk=v\n"},
      {"file without sections", "k=1\n", "s", "k", "v", "k=1\n[s]\nk=v\n"},
      {"CRLF file, new key", "[s]\r\na=1\r\n[t]\r\n", "s", "k", "v", "[s]\r\na=1\r\nk=v\r\n[t]\r\n"},
      {"CRLF file, replaced key", "[s]\r\nk=1\r\nj=2\r\n", "s", "k", "v", "[s]\r\nk=v\r\nj=2\r\n"},
      {"CRLF file, new section", "[a]\r\nx=1\r\n", "s", "k", "v", "[a]\r\nx=1\r\n[s]\r\nk=v\r\n"},
      {"no final line end, replaced key", "[s]\nk=1", "s", "k", "v", "[s]\nk=v"},
      {"no final line end, new key", "[s]\na=1", "s", "k", "v", "[s]\na=1\nk=v\n"},
      {"no final line end, new section", "[a]\nx=1", "s", "k", "v", "[a]\nx=1\n[s]\nk=v\n"},
      {"no final line end after header", "[s]", "s", "k", "v", "[s]\nk=v\n"},
      {"names matched ignoring case, spelling kept", "[Sec]\nKey=1\n", "SEC", "kEY", "2", "[Sec]\nKey=2\n"},
      {"first block and first key replaced", "[s]\nk=1\nk=2\n[t]\n[s]\nk=3\n", "s", "k", "9",
       "[s]\nk=9\nk=2\n[t]\n[s]\nk=3\n"},
      {"garbage and unknown lines survive", "\xff\x00junk\n[s]\nodd line\nk=1\n\x80\n"s, "s", "k", "2",
       "\xff\x00junk\n[s]\nodd line\nk=2\n\x80\n"s},
      {"commented-out key is not replaced", "[s]\n;k=1\n", "s", "k", "2", "[s]\nk=2\n;k=1\n"},
      {"value needing quotes", "[s]\nk=1\n", "s", "k", " padded ", "[s]\nk=\" padded \"\n"},
  };
  TempDir dir;
  for (const WriteCase& row : cases) {
    SCOPED_TRACE(row.what);
    const std::string path = dir / "App.INI";
    // Without this, a row with an empty before would start from the file of the previous row.
    fs::remove(path);
    if (!row.before.empty()) WriteBytes(path, row.before);
    ProfileFile file(path);
    EXPECT_TRUE(file.WriteString(row.section, row.key, row.value));
    EXPECT_EQ(ReadBytes(path), row.after);
    // Read through the object that wrote, so its own write must be visible to it. For the padded
    // value this also shows that the quotes added in the file are removed again.
    EXPECT_EQ(file.GetString(row.section, row.key, kDefault), row.value);
  }
}

TEST(ProfileFileWrite, WriteStringsReplacesAndAddsInOneGo) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  WriteBytes(path, "[s]\na=1\nb=2\n[t]\nc=0\n");
  // c and C are one key, given twice: the later value, 31, wins, at the place and in the spelling
  // of the first. A has to match the a already in the file.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"b", "20"}, {"c", "30"}, {"A", "10"}, {"d", "40"}, {"C", "31"}};
  ProfileFile file(path);
  ASSERT_TRUE(file.WriteStrings("s", entries));
  // a and b change where they stand, and A's value lands on the line spelt a. c and d are new to
  // this section and follow b; the c=0 under [t] is another section's key and stays.
  EXPECT_EQ(ReadBytes(path), "[s]\na=10\nb=20\nc=31\nd=40\n[t]\nc=0\n");

  ASSERT_TRUE(file.WriteStrings("new", entries));
  // With no lines to match, the keys come in the order of their first mention and in the caller's
  // spelling, hence b, c, A, d.
  EXPECT_EQ(ReadBytes(path), "[s]\na=10\nb=20\nc=31\nd=40\n[t]\nc=0\n[new]\nb=20\nc=31\nA=10\nd=40\n");
}

TEST(ProfileFileWrite, AwkwardValuesReadBackUnchanged) {
  // Most of these would lose something if written bare, since a read trims blanks and removes one
  // pair of matching quotes. A value ending in CR would also run into the LF after it and look
  // like a CRLF line end. 4095 bytes is the longest value GetString gives back uncut.
  const std::string values[] = {
      "",
      " ",
      "  two  ",
      " lead",
      "trail ",
      "\tTab\t",
      "\"quoted\"",
      "'single'",
      "\"",
      "'",
      "\"\"",
      "\"mixed'",
      "\" inner \"",
      "a=b",
      ";not a comment",
      "[not a section]",
      "x\"y\"z",
      "\x82\xa0\xe3\x81\x82\xff\x01\x7f",
      std::string(4095, 'q'),
      "C:\\Program Files\\log.txt",
      "two\rlines",
      "\r",
      "\rlead",
      "trail\r",
      "a\0b"s,
  };
  TempDir dir;
  const std::string path = dir / "App.INI";
  ProfileFile writer(path);
  // All values go into one section, so each write also has to carry the earlier awkward lines over
  // unharmed.
  for (std::size_t i = 0; i < std::size(values); ++i) {
    ASSERT_TRUE(writer.WriteString("s", "k" + std::to_string(i), values[i]));
  }
  ASSERT_TRUE(writer.WriteString("s", "k0", values[0]));  // replaced in place as well
  const ProfileFile reader(path);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(reader.GetString("s", "k" + std::to_string(i), kDefault), values[i]);
  }
}

// These are the names and values for which no quoting helps, because the line would be read back
// as something else: a second line, a comment, a header, or a key with a different name. A lone CR
// is not among them; it is stored, as the test above shows.
TEST(ProfileFileWrite, RefusesWhatCannotBeStored) {
  struct Row {
    const char* what;
    std::string section, key, value;
  };
  const Row rows[] = {
      {"LF in value", "s", "k", "two\nlines"},
      {"CR LF in value", "s", "k", "a\r\n[evil]\r\n"},
      {"equals in key", "s", "k=x", "v"},
      {"key taken for a comment", "s", ";k", "v"},
      {"key taken for a section", "s", "[k", "v"},
      {"blank around key", "s", " k", "v"},
      {"empty key", "s", "", "v"},
      {"LF in key", "s", "k\nj", "v"},
      {"bracket in section", "a]b", "k", "v"},
      {"empty section", "", "k", "v"},
      {"blank around section", "s ", "k", "v"},
  };
  TempDir dir;
  const std::string path = dir / "App.INI";
  // CRLF ends, an old value and a last line without a line end: a write that only tidied the file
  // would show as well.
  const std::string before = "[s]\r\nk=old\r\n; comment";
  WriteBytes(path, before);
  ProfileFile file(path);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(file.WriteString(row.section, row.key, row.value));
    // The good entry comes first, so a writer that stored entries until it met a bad one would
    // leave fine=v behind. One bad entry must refuse the whole call.
    const std::vector<std::pair<std::string, std::string>> entries = {{"fine", "v"}, {row.key, row.value}};
    EXPECT_FALSE(file.WriteStrings(row.section, entries));
    EXPECT_EQ(ReadBytes(path), before);
  }
  // Not even a lock file: the arguments are turned down before anything on disk is touched. Writes
  // that fail later, as on a full disk, do leave App.INI.lock.
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"App.INI"});
}

// The configuration folder is made when it is missing, but nothing above it: a home folder that
// is gone (HOME pointing nowhere) is not built anew.
TEST(ProfileFileWrite, CreatesTheMissingConfigurationFolderButNoMissingParent) {
  struct Row {
    const char* what;
    const char* xdg;   // inside the test's folder, or none
    const char* home;  // inside the test's folder
    bool written;
    const char* firstMissing;  // what stays missing when nothing is written
  };
  const Row rows[] = {
      {"XDG_CONFIG_HOME missing, its parent there", "config", "home", true, nullptr},
      {"~/.config missing, the home folder there", nullptr, "home", true, nullptr},
      {"HOME pointing to a missing folder", nullptr, "gone/home", false, "gone"},
      {"XDG_CONFIG_HOME below a missing folder", "gone/config", "home", false, "gone"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    // Only home is made. The folder named config, .config and everything under gone are missing
    // when the write starts.
    fs::create_directory(dir.path() / "home");
    ScopedEnvironment environment;
    // A null pointer stands for a variable that is not set, which is a different case from an
    // empty one. The string that dir / makes lives until the end of this statement, so the pointer
    // is good for the call only.
    environment.Set("XDG_CONFIG_HOME", row.xdg ? (dir / row.xdg).c_str() : nullptr);
    environment.Set("HOME", (dir / row.home).c_str());
    const std::string path = SettingsFilePath("App");
    EXPECT_EQ(ProfileFile(path).WriteString("s", "k", "v"), row.written);
    if (row.written) {
      EXPECT_EQ(ReadBytes(path), "[s]\nk=v\n");
      struct stat status {};
      ASSERT_EQ(stat(fs::path(path).parent_path().c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 0777, 0700u) << "private to the user";
    } else {
      // Looks at the topmost missing folder, gone, and not just at the file's own folder, so a
      // write that failed after making some of the parents is caught too.
      EXPECT_FALSE(fs::exists(dir.path() / row.firstMissing));
    }
  }
}

TEST(ProfileFileWrite, KeepsThePermissionBitsOfTheFile) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  // Creating a file with the right mode is not enough for these: under a umask of 022, for
  // example, 0664 would come out as 0644. The bits have to be set on the new file explicitly.
  for (const mode_t mode : {0600, 0640, 0604, 0664}) {
    SCOPED_TRACE(mode);
    WriteBytes(path, "[s]\nk=1\n");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(ProfileFile(path).WriteString("s", "k", "2"));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The wider mask also covers set-user-ID, set-group-ID and the sticky bit, none of which may
    // appear.
    EXPECT_EQ(status.st_mode & 07777, mode);
  }
}

// An access ACL as the kernel keeps it in system.posix_acl_access: its owner, group and others
// by the mode's bits, and one named user who may read.
std::string AccessAcl(mode_t mode, uid_t reader) {
  // Two 16-bit fields and a 32-bit one, 8 bytes without padding, so the array below can be copied
  // into the attribute as it lies in memory.
  struct Entry {
    std::uint16_t tag, permissions;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNoId = 0xffffffff;
  // The three permission bits at the given shift: for 0640, bits(6) is 6, bits(3) is 4 and bits(0)
  // is 0.
  const auto bits = [mode](int shift) { return static_cast<std::uint16_t>((mode >> shift) & 7); };
  // The kernel wants the entries in this order, and a mask entry (0x10) as soon as a user is
  // named. With an ACL the mode's group bits are the mask, so it takes bits(3) as well; that
  // includes read for both modes used here, so the named user's 4 takes effect.
  const Entry entries[] = {{0x01, bits(6), kNoId},
                           {0x02, 4, reader},
                           {0x04, bits(3), kNoId},
                           {0x10, bits(3), kNoId},
                           {0x20, bits(0), kNoId}};
  std::string acl(4, '\0');
  acl[0] = 2;  // the format's version, little-endian
  // Five entries of 8 bytes after the 4-byte header, 44 bytes in all.
  acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return acl;
}

// Gives nothing when the attribute is absent, but also on any other failure, including a value of
// more than 256 bytes. The 44-byte ACLs and the short text used here fit.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
  if (length < 0) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(length));
}

struct AttributeRow {
  const char* what;
  bool fileAcl;    // the file has an ACL of its own
  bool folderAcl;  // the folder gives new files one by its default ACL
};

// The new file is the old one's in all but its bytes: owner and group (root writing a user's file,
// as `sudo -E` does, leaves it the user's), mode, ACL, and extended attributes, and no others.
TEST(ProfileFileWrite, KeepsOwnerGroupModeAclsAndExtendedAttributes) {
  // The rows fail in opposite ways: in the first, an ACL that is not copied gets lost; in the
  // second, the new file gets one from the folder that the old file never had, and it must be
  // taken off.
  const AttributeRow rows[] = {
      {"the file's own ACL", true, false},
      {"no ACL, in a folder with a default ACL", false, true},
  };
  for (const AttributeRow& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    const std::string path = dir / "App.INI";
    WriteBytes(path, "[s]\nk=old\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const auto set = [](const std::string& where, const char* name, const std::string& value) {
      return setxattr(where.c_str(), name, value.data(), value.size(), 0) == 0;
    };
    // The file was written before the folder gets its default ACL, so in the second row it has
    // none of its own. A file system that refuses any of these attributes skips the whole test.
    if (!set(path, "user.origin", "kept") ||
        (row.fileAcl && !set(path, "system.posix_acl_access", AccessAcl(0640, 12345))) ||
        (row.folderAcl && !set(dir.path(), "system.posix_acl_default", AccessAcl(0750, 12345))))
      GTEST_SKIP() << "the file system keeps no extended attributes or ACLs here";
    // Only root can give a file away. The two ids differ, so an owner and group mixed up would
    // show; for other users the comparison below still holds with their own ids.
    if (geteuid() == 0) {
      ASSERT_EQ(chown(path.c_str(), 12345, 23456), 0);
    }
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // Taken before the write. In the second row it is empty, and the comparison at the end then
    // demands that there is still no ACL.
    const std::optional<std::string> acl = Attribute(path, "system.posix_acl_access");

    ASSERT_TRUE(ProfileFile(path).WriteString("s", "k", "new"));
    EXPECT_EQ(ReadBytes(path), "[s]\nk=new\n");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    // Without a new inode the checks below would prove nothing, since a file rewritten in place
    // keeps all of this by itself.
    EXPECT_NE(after.st_ino, before.st_ino) << "a new file";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Attribute(path, "user.origin"), "kept");
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
  }
}

// Links ----------------------------------------------------------------------------------------

// A settings folder with the settings file in it as a link into a dotfiles folder.
struct LinkedSettings {
  // Must stay the first member: the paths below are built from it in declaration order, and it is
  // destroyed after them.
  TempDir dir;
  const fs::path config = dir.path() / "config";
  const fs::path dotfiles = dir.path() / "dotfiles";
  const std::string path = (config / "App.INI").string();

  // Makes the two folders only. The file or link at path is left to each test.
  LinkedSettings() {
    fs::create_directory(config);
    fs::create_directory(dotfiles);
  }
};

// make is a plain function pointer, so the rows' lambdas cannot capture and take all they need
// from settings.
struct LinkRow {
  const char* what;
  // Makes the link at path; the file the links end at.
  fs::path (*make)(const LinkedSettings& settings);
};

TEST(ProfileFileLinks, LinkStaysALinkAndTheFileItPointsToIsReplaced) {
  const LinkRow rows[] = {
      {"absolute link into another folder",
       [](const LinkedSettings& s) {
         fs::create_symlink(s.dotfiles / "App.INI", s.path);
         return s.dotfiles / "App.INI";
       }},
      {"relative link, read against the link's folder",
       [](const LinkedSettings& s) {
         // Correct only when read from config, where the link lies. Read from the process's
         // current folder it would lead somewhere else.
         fs::create_symlink("../dotfiles/App.INI", s.path);
         return s.dotfiles / "App.INI";
       }},
      {"chain of relative links, each read against its own folder",
       [](const LinkedSettings& s) {
         fs::create_symlink("../dotfiles/middle", s.path);
         // Read against dotfiles this names the target. Read against the first link's folder it
         // would be config/App.INI, the first link itself, and the chain would never end.
         fs::create_symlink("App.INI", s.dotfiles / "middle");
         return s.dotfiles / "App.INI";
       }},
  };
  for (const LinkRow& row : rows) {
    SCOPED_TRACE(row.what);
    const LinkedSettings settings;
    const fs::path target = row.make(settings);
    // The link's text as made, so that a relative link rewritten as an absolute one counts as a
    // change.
    const fs::path link = fs::read_symlink(settings.path);
    // Creates the target. The links above were made while it did not exist, which symlinks allow.
    WriteBytes(target, "; mine\n[s]\nk=old\n");

    ASSERT_TRUE(ProfileFile(settings.path).WriteString("s", "k", "new"));
    EXPECT_TRUE(fs::is_symlink(settings.path));
    EXPECT_EQ(fs::read_symlink(settings.path), link);
    EXPECT_EQ(ReadBytes(target), "; mine\n[s]\nk=new\n");
    EXPECT_EQ(ProfileFile(settings.path).GetString("s", "k", kDefault), "new");
    // Lock and new file lie beside the target, so the rename never crosses file systems.
    EXPECT_EQ(NamesIn(settings.config), std::set<std::string>{"App.INI"});
    EXPECT_TRUE(NamesIn(settings.dotfiles).contains("App.INI.lock"));
  }
}

// The kernel follows the links for the read and the write alike: where it refuses the path, or
// finds nothing at its end, the read gives defaults and the write is not made. A link that leads
// nowhere is not followed by hand to create its file, which would bypass the kernel's protection
// of links in shared folders.
TEST(ProfileFileLinks, LinkThatLeadsNowhereFailsAndCreatesNothing) {
  // A row returns the file whose bytes must survive, or an empty path when no such file exists.
  const LinkRow rows[] = {
      {"loop",
       [](const LinkedSettings& s) {
         // Points to its own name in the same folder, so following it never reaches a file.
         fs::create_symlink("App.INI", s.path);
         return fs::path();
       }},
      {"dangling into a missing folder",
       [](const LinkedSettings& s) {
         fs::create_symlink(s.dotfiles / "missing" / "App.INI", s.path);
         return fs::path();
       }},
      {"dangling into an existing folder",
       [](const LinkedSettings& s) {
         fs::create_symlink("../dotfiles/App.INI", s.path);
         return fs::path();
       }},
      {"more links than the kernel follows, to a file",
       [](const LinkedSettings& s) {
         // The chain ends at a real, readable file, so the number of links is the only thing that
         // can make this row fail.
         WriteBytes(s.dotfiles / "App.INI", "[s]\nk=old\n");
         fs::create_symlink("App.INI", s.dotfiles / "link0");
         // link0 to link40 are 41 links, and the one at path makes 42; Linux gives up after 40.
         for (int n = 1; n <= 40; ++n)
           fs::create_symlink("link" + std::to_string(n - 1), s.dotfiles / ("link" + std::to_string(n)));
         fs::create_symlink(s.dotfiles / "link40", s.path);
         return s.dotfiles / "App.INI";
       }},
  };
  for (const LinkRow& row : rows) {
    SCOPED_TRACE(row.what);
    const LinkedSettings settings;
    const fs::path file = row.make(settings);
    // Taken after make, so the row's own links count as there before. The comparison below then
    // allows neither a new target nor a lock file beside it.
    const std::set<std::string> before = NamesIn(settings.dotfiles);
    EXPECT_EQ(ProfileFile(settings.path).GetString("s", "k", kDefault), kDefault);
    EXPECT_FALSE(ProfileFile(settings.path).WriteString("s", "k", "new"));
    EXPECT_EQ(NamesIn(settings.config), std::set<std::string>{"App.INI"});
    EXPECT_EQ(NamesIn(settings.dotfiles), before);
    if (!file.empty()) {
      EXPECT_EQ(ReadBytes(file), "[s]\nk=old\n");
    }
  }
}

// Rewriting a file in place would keep its other names, but a reader in another process could
// then read half a list; the whole file counts for more.
TEST(ProfileFileLinks, FileWithSeveralHardLinksBecomesAFileOfItsOwn) {
  const LinkedSettings settings;
  const fs::path other = settings.dotfiles / "App.INI";
  WriteBytes(settings.path, "[s]\nk=old\n");
  // Two names for one inode. The write puts a new file under the first name only, so the second
  // keeps the old inode with the old bytes, and the link count of the new file is 1.
  fs::create_hard_link(settings.path, other);
  ASSERT_TRUE(ProfileFile(settings.path).WriteString("s", "k", "new"));
  EXPECT_EQ(ReadBytes(settings.path), "[s]\nk=new\n");
  EXPECT_EQ(fs::hard_link_count(settings.path), 1u);
  EXPECT_EQ(ReadBytes(other), "[s]\nk=old\n");
}

// Failures -------------------------------------------------------------------------------------

TEST(ProfileFileFailure, UnwritablePlacesReturnFalseAndLeaveNoTrace) {
  TempDir dir;
  WriteBytes(dir / "plain", "not a folder");
  // A folder where the file should be, with something in it, so that the check below can tell
  // whether it was emptied or replaced.
  fs::create_directory(dir.path() / "Folder.INI");
  fs::create_directory(dir.path() / "Folder.INI" / "inside");

  for (const std::string& path : {dir / "plain/App.INI", dir / "plain/sub/App.INI", dir / "Folder.INI"}) {
    SCOPED_TRACE(path);
    ProfileFile file(path);
    EXPECT_FALSE(file.WriteString("s", "k", "v"));
    EXPECT_EQ(file.GetString("s", "k", kDefault), kDefault);
  }
  EXPECT_EQ(ReadBytes(dir / "plain"), "not a folder");
  EXPECT_TRUE(fs::is_directory(dir.path() / "Folder.INI" / "inside"));
  const std::set<std::string> left = NamesIn(dir.path());
  // Only temporary files are ruled out; a lock file that stays beside Folder.INI is no failure.
  EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& name) { return name.ends_with(".tmp"); }));
}

TEST(ProfileFileFailure, FullDiskLeavesTheFileAsItWas) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  // 207 bytes, and the write would make it 307. Both are above the limit of 100 set in the child,
  // so the new file breaks off part way.
  const std::string before = "[s]\nk=" + std::string(200, 'o') + "\n";
  WriteBytes(path, before);
  // A file size limit below the new file's size makes its write fail as a full disk does.
  const int result = RunInChild([&] {
    // Going over the limit normally kills the process by this signal. Ignored, it lets write
    // return an error instead, which is the path under test. Signal setting and limit hold for the
    // child only.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    return ProfileFile(path).WriteString("s", "k", std::string(300, 'n')) ? 1 : 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), before);
  // The unfinished new file is gone; the lock file stays.
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"App.INI", "App.INI.lock"}));
}

TEST(ProfileFileFailure, ReadOnlyFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  const std::string before = "[s]\nk=old\n";
  WriteBytes(path, before);
  // Replacing a file by a rename needs permission on the folder, not on the file, so the writer
  // has to respect the file's own mode by itself.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // Root may write any file, so the writer drops to an unprivileged user; the folder itself is
  // writable for everyone, so only the file's own permission can stop the write.
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const int result = RunInChild([&] {
    // The codes tell the cases apart: 0 is the refusal wanted, 1 a write that went through, 2 a
    // failed change of user, which fails the test, and 3 a folder out of reach, which skips it.
    if (geteuid() == 0 && setuid(65534) != 0) return 2;
    if (access(dir.path().c_str(), W_OK | X_OK) != 0) return 3;
    return ProfileFile(path).WriteString("s", "k", "new") ? 1 : 0;
  });
  if (result == 3) GTEST_SKIP() << "the temporary folder is out of an unprivileged user's reach";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), before);
}

// A writer that could not give the new file the old one's owner would hand the user's settings to
// itself: it writes nothing instead.
TEST(ProfileFileFailure, OwnerThatCannotBeKeptRefusesTheWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a file that another user owns";
  TempDir dir;
  const std::string path = dir / "App.INI";
  const std::string before = "[s]\nk=old\n";
  WriteBytes(path, before);
  // Anyone may write the file and the folder; only the owner cannot be given away.
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  ASSERT_EQ(chown(path.c_str(), 12345, 12345), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
  const int result = RunInChild([&] {
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group.
    if (setgid(65534) != 0 || setuid(65534) != 0) return 2;
    return ProfileFile(path).WriteString("s", "k", "new") ? 1 : 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(path), before);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 12345u);
  // The lock file shows that the write got as far as taking its lock; the new file whose owner
  // could not be set is gone.
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"App.INI", "App.INI.lock"}));
}

// Several processes ----------------------------------------------------------------------------

// The file the killed-writer test expects: fixed text around the section, one line per key.
constexpr int kKillKeys = 30;
// Text on both sides of the section, with a comment and other keys, so damage outside the written
// lines shows as well.
const std::string kKillHead = "; kept\r\n[other]\r\nkeep=yes\r\n\r\n";
const std::string kKillTail = "[after]\r\nz=1\r\n";

std::string KillKey(int i) { return "K" + std::to_string(i); }

// Must give exactly the bytes ProfileFile leaves, since the results are compared whole.
// generations needs kKillKeys entries; entry 3 with the value 7 becomes the line K3=g7.
std::string RenderKillFile(const std::vector<int>& generations) {
  std::string text = kKillHead + "[s]\r\n";
  for (int i = 0; i < kKillKeys; ++i) {
    text += KillKey(i) + "=g" + std::to_string(generations[i]) + "\r\n";
  }
  return text + kKillTail;
}

// Why text is not a file RenderKillFile makes, or empty when it is one.
std::string Torn(const std::string& text) {
  // Reads a generation for each key, renders the file those numbers would give and compares.
  // Anything cut off, doubled or changed elsewhere makes the two differ.
  std::vector<int> generations(kKillKeys, 0);
  for (int i = 0; i < kKillKeys; ++i) {
    const std::string line = KillKey(i) + "=g";
    // The line feed in front ties the match to the start of a line, and the equals sign keeps K1
    // from matching K10.
    const std::size_t at = text.find("\n" + line);
    if (at == std::string::npos) return "no " + KillKey(i);
    // Skips the line feed and the "K1=g" to reach the digits; atoi stops at the CR.
    generations[i] = std::atoi(text.c_str() + at + 1 + line.size());
  }
  return text == RenderKillFile(generations) ? "" : "not a whole file: " + text;
}

// Generation g writes "g<g>" into every key, in key order, alternately key by key and all in one
// WriteStrings call; a child continues from the highest generation found in the file.
[[noreturn]] void WriteGenerationsForever(const std::string& path, int readyFd) {
  ProfileFile file(path);
  int generation = 0;
  for (int i = 0; i < kKillKeys; ++i) {
    // Drops the g, so "g12" gives 12. Starting again at the highest generation matters: if the
    // last writer was killed with g12 in some keys and g11 in the rest, this one first brings all
    // to g12, and the keys are never more than one apart.
    generation = std::max(generation, std::atoi(file.GetString("s", KillKey(i), "g0").c_str() + 1));
  }
  bool ready = false;
  for (;; ++generation) {
    const std::string value = "g" + std::to_string(generation);
    if (generation % 2 == 0) {
      std::vector<std::pair<std::string, std::string>> entries;
      for (int i = 0; i < kKillKeys; ++i) entries.emplace_back(KillKey(i), value);
      // A refused write ends the child with an exit status instead of a signal, which the parent
      // reports as a failure of the writer itself.
      if (!file.WriteStrings("s", entries)) _exit(1);
    } else {
      for (int i = 0; i < kKillKeys; ++i) {
        if (!file.WriteString("s", KillKey(i), value)) _exit(1);
      }
    }
    if (!ready) {
      // Sent after the first full generation. If the byte did not go out, the next generation
      // tries again.
      ready = write(readyFd, "r", 1) == 1;
    }
  }
}

TEST(ProfileFileAtomicity, WriterKilledAtAnyMomentLeavesOldOrNewFile) {
  TempDir dir;
  const std::string path = dir / "App.INI";
  std::vector<int> generations(kKillKeys, 0);
  WriteBytes(path, RenderKillFile(generations));

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
  // The generation of the last key after the previous round. It may not go down, or an older file
  // would have replaced a newer one.
  int lowest = 0;
  int leftovers = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      // Never returns, so the child cannot run on into the parent's part of the loop.
      WriteGenerationsForever(path, ready[1]);
    }
    // With the parent's write end closed, the child holds the only one, so the read below ends
    // even when the child dies before it sends its byte.
    close(ready[1]);
    char byte;
    if (round % 2 == 0) {
      (void)read(ready[0], &byte, 1);  // half the kills come only once a write has completed
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    // SIGKILL cannot be caught, so the writer gets no chance to clean up, wherever it stands.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

    // Keys are written in order, so a whole file holds generation g in a first run of keys and
    // g-1 in the rest, every other byte untouched.
    const ProfileFile reader(path);
    for (int i = 0; i < kKillKeys; ++i) {
      const std::string value = reader.GetString("s", KillKey(i), kDefault);
      // Catches a lost key too: the default begins with another character.
      ASSERT_EQ(value[0], 'g') << KillKey(i) << " holds " << value;
      generations[i] = std::atoi(value.c_str() + 1);
    }
    ASSERT_EQ(ReadBytes(path), RenderKillFile(generations));
    // Sorted when read backwards means that the numbers never rise from K0 to K29, as in 5, 5, 4,
    // 4.
    ASSERT_TRUE(std::is_sorted(generations.rbegin(), generations.rend()));
    ASSERT_LE(generations.front() - generations.back(), 1);
    ASSERT_GE(generations.back(), lowest);
    lowest = generations.back();

    // The new file is named only once whole, so the one a writer killed between naming it and
    // the rename leaves is a whole file; the next start removes it.
    if (fs::exists(path + ".tmp")) {
      ++leftovers;
      // Checked only for being whole and not against the file itself, because it may be one write
      // ahead of it.
      EXPECT_EQ(Torn(ReadBytes(path + ".tmp")), "");
    }
    ProfileFile(path).RemoveLeftovers();
    // The lock file is expected to stay; the next round then starts without a temporary file.
    ASSERT_EQ(NamesIn(dir.path()), (std::set<std::string>{"App.INI", "App.INI.lock"}));
  }
  // How many rounds hit that short moment is up to chance, so the count is recorded and not
  // tested.
  RecordProperty("whole_leftovers", leftovers);
}

TEST(ProfileFileConcurrency, TwoProcessesWritingAtOnceLoseNoKey) {
  TempDir dir;
  const std::string path = dir / "config/App.INI";  // both also race to create folder and file
  constexpr int kKeysEach = 200;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    if (writers[w] == 0) {
      // Each child has to close its own copy of the write end, or its read below would wait for
      // itself for ever.
      close(start[1]);
      char byte;
      (void)read(start[0], &byte, 1);  // returns once the parent closes its end: both go at once
      ProfileFile file(path);
      for (int i = 0; i < kKeysEach; ++i) {
        // The number of the process is part of the key, so the two never write the same one. A
        // missing key can then only mean that one replaced the file from a copy read before the
        // other's write.
        const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
        if (!WriteStringRetrying(file, "s", key, "value of " + key)) _exit(1);
      }
      _exit(0);
    }
  }
  close(start[0]);
  close(start[1]);
  for (pid_t pid : writers) {
    int status = 0;
    // Both writers have ended before the file is read below.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  const ProfileFile reader(path);
  int missing = 0;
  for (int w = 0; w < 2; ++w) {
    for (int i = 0; i < kKeysEach; ++i) {
      const std::string key = "w" + std::to_string(w) + "_" + std::to_string(i);
      // Counted over all 400 keys, so a failure says how many were lost instead of stopping at the
      // first.
      if (reader.GetString("s", key, kDefault) != "value of " + key) ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
}

// Location -------------------------------------------------------------------------------------

TEST(SettingsFilePath, FollowsXdgConfigHomeElseHomeConfig) {
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  // Copied at once, because the record getpwuid returns may be overwritten by a later call.
  const std::string accountHome = account->pw_dir;
  struct Row {
    const char* what;
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // Only the text of the path is compared, so none of these folders has to exist. A relative or
  // empty XDG_CONFIG_HOME counts as not set, an empty HOME likewise, and a trailing slash is not
  // doubled.
  const Row rows[] = {
      {"absolute XDG_CONFIG_HOME", "/xdg/config", "/home/u", "/xdg/config/Lorvane.INI"},
      {"trailing slash", "/xdg/config/", "/home/u", "/xdg/config/Lorvane.INI"},
      {"relative XDG_CONFIG_HOME ignored", "rel/config", "/home/u", "/home/u/.config/Lorvane.INI"},
      {"empty XDG_CONFIG_HOME ignored", "", "/home/u", "/home/u/.config/Lorvane.INI"},
      {"no XDG_CONFIG_HOME", nullptr, "/home/u", "/home/u/.config/Lorvane.INI"},
      {"no HOME: password database", nullptr, nullptr, accountHome + "/.config/Lorvane.INI"},
      {"empty HOME: password database", nullptr, "", accountHome + "/.config/Lorvane.INI"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", row.xdg);
    environment.Set("HOME", row.home);
    EXPECT_EQ(SettingsFilePath("Lorvane"), row.expected);
  }
}

}  // namespace
