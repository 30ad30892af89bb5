/*
 * Independent, stateless conversions of a size, a folder entry and a time into display text.
 */
#include "file_columns.h"

#include "platform/path_display.h"

std::string FileSizeText(std::uint64_t size) {
  // Adding 1023 before dividing could overflow; this cannot: 1025 gives 1 + 1.
  const std::string kilobytes = std::to_string(size / 1024 + (size % 1024 != 0));
  std::string text;
  for (std::size_t i = 0; i < kilobytes.size(); ++i) {
    // In 1234, three digits remain at the 2, so the comma precedes it.
    if (i > 0 && (kilobytes.size() - i) % 3 == 0) text += ',';
    text += kilobytes[i];
  }
  return text + " KB";
}

std::string FileTypeText(const FolderEntry& entry) {
  if (entry.isFolder) return "フォルダー";
  std::string extension = PathForDisplay(FileExtension(entry.name));
  if (extension.empty()) return "ファイル";
  // ASCII only: bytes of multibyte UTF-8 characters stay intact.
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return extension + " ファイル";
}

std::string FileTimeText(std::time_t time) {
  std::tm local{};
  if (!localtime_r(&time, &local)) return {};
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y/%m/%d %H:%M", &local);
  return std::string(text, length);
}
