// The texts of the file dialog's size, type and date columns, the same in every locale.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "folder_listing.h"

// In whole kilobytes, rounded up as file lists show them: "0 KB", "1 KB", "1,234 KB".
std::string FileSizeText(std::uint64_t size);

// "フォルダー", "ファイル" for a name without extension, else the extension in capitals before
// "ファイル" ("LOG ファイル").
std::string FileTypeText(const FolderEntry& entry);

// Local time, year first: "2026/12/19 09:31".
std::string FileTimeText(std::time_t time);
