// The program's version facts, shown by the About box and installed with the program.
#pragma once

constexpr char kFileVersion[] = "1, 0, 6, 0";
constexpr char kProductVersion[] = "1, 0, 6, 0";
constexpr int kVersionNumbers[4] = {1, 0, 6, 0};
constexpr int kVersionLanguage = 0x0411;  // Japanese
constexpr int kVersionCodePage = 0x04B0;  // Unicode
constexpr char kFileDescription[] = "Lorvane";
constexpr char kInternalName[] = "Lorvane";
constexpr char kProductName[] = "Lorvane";
constexpr char kOriginalFilename[] = "Lvane.EXE";
constexpr char kCompanyName[] = "Lorvane";
constexpr char kLegalCopyright[] = "Copyright (C) 2026 Lorvane";
