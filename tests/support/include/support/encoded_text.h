// Text turned from UTF-8 into another encoding and back with glibc's iconv, for fixtures.
#pragma once

#include <string>

// The bytes of utf8 in `encoding` ("CP932", "EUC-JP", "UTF-16LE", ...); the test fails when
// iconv cannot convert it.
std::string Encoded(const std::string& utf8, const char* encoding);

// bytes in `encoding` as UTF-8; the test fails when iconv cannot convert them.
std::string Decoded(const std::string& bytes, const char* encoding);
