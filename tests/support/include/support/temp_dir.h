// A fresh folder for one test, removed with everything in it afterwards, whole-file reads and
// writes of bytes, and the names a folder holds.
#pragma once

#include <filesystem>
#include <set>
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

void WriteBytes(const std::string& path, const std::string& bytes);
void AppendBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// The names of the entries in folder.
std::set<std::string> NamesIn(const std::filesystem::path& folder);
