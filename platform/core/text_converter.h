// A glibc converter from one encoding to another.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

class TextConverter {
 public:
  TextConverter(const char* from, const char* to) : m_cd(iconv_open(to, from)) {}
  ~TextConverter() {
    if (m_cd != kNone) iconv_close(m_cd);
  }
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;

  // Converts text from its start up to its end or to the first byte that starts no character,
  // appending the result to out; gives how many bytes were taken.
  size_t Run(std::string_view text, std::string& out) {
    if (m_cd == kNone) return 0;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(text.data());  // iconv does not write its input
    size_t inLeft = text.size();
    while (inLeft > 0) {
      char buffer[256];
      char* outAt = buffer;
      size_t outLeft = sizeof buffer;
      const size_t converted = iconv(m_cd, &in, &inLeft, &outAt, &outLeft);
      const int error = errno;
      out.append(buffer, static_cast<size_t>(outAt - buffer));
      if (converted == static_cast<size_t>(-1) && error != E2BIG) break;
    }
    return text.size() - inLeft;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t m_cd;
};
