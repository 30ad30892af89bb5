/*
 * Gives the fuzz targets one scratch folder per process and whole-file reads and writes in it,
 * with every failed system call ending the run through Fail.
 */
#include "fuzz_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace {

std::string g_folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

const std::string& ScratchFolder() {
  if (g_folder.empty()) {
    // Memory-backed when there is such a place: every input writes a file.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/lvane_fuzz_XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp", pattern);
    g_folder = pattern;
    // Registered once, as g_folder is no longer empty; it runs before that string is destroyed.
    std::atexit(RemoveFolder);
  }
  return g_folder;
}

void WriteScratchFile(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("open scratch file", path);
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written <= 0) Fail("write scratch file", path);
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  close(fd);
}

std::string ReadScratchFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("open scratch file", path);
  std::string bytes;
  char buffer[65536];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
  close(fd);
  // The loop ends with 0 at the end of the file and -1 on an error.
  if (got < 0) Fail("read scratch file", path);
  return bytes;
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "property failed: %s\n%s\n", what, detail.c_str());
  // Abort skips atexit handlers, so the scratch folder outlives a failed run.
  std::abort();
}
