// The program's version facts, kept inside the executable in a section of their own, where tools
// find them as they find a version resource: readelf -p .lvane_version lvane
[[gnu::used, gnu::section(".lvane_version")]] extern const char kVersionInfo[] =
    "FileVersion=1, 0, 6, 0\n"
    "ProductVersion=1, 0, 6, 0\n"
    "Language=0411\n"  // Japanese
    "CodePage=04B0\n"  // Unicode
    "CompanyName=Lorvane\n"
    "FileDescription=Lorvane\n"
    "InternalName=Lorvane\n"
    "LegalCopyright=Copyright (C) 2026 Lorvane\n"
    "OriginalFilename=Lvane.EXE\n"
    "ProductName=Lorvane\n";
