// A close() that fails for one file: a test program linked with -Wl,--wrap=close gets, for each
// descriptor opened for writing only on the armed file, a close that really closes it and then
// reports the armed error, as a file system does that reports a failed write-back at close.
// Every other close goes to the system's own.
#pragma once

#include <string>
#include <vector>

class CloseFault {
 public:
  // Arms the fault for the file at path (which must exist) with errno `error`.
  CloseFault(const std::string& path, int error);
  ~CloseFault();
  CloseFault(const CloseFault&) = delete;
  CloseFault& operator=(const CloseFault&) = delete;

  // The descriptors whose close reported the error, in order.
  static const std::vector<int>& Failed();
};
