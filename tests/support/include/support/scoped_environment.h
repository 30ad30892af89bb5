// Sets or clears environment variables for one test and puts them back afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

class ScopedEnvironment {
 public:
  void Set(const char* name, const char* value) {
    // The first Set of a name alone saves its value: from 1, set to 2 and then 3, it goes back to
    // 1.
    if (!m_saved.contains(name)) {
      const char* old = std::getenv(name);
      // nullopt marks a variable that was absent, which the destructor unsets rather than leaves
      // empty.
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : m_saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> m_saved;
};
