/*
 * The constructor reads the thread's capability sets, clears three effective bits and writes the
 * sets back; the destructor reads them afresh and replaces just the effective words, provided that
 * first write succeeded.
 */
#include "support/file_access_checks.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Capabilities {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 splits 64 capability bits over two 32-bit words; the three in kOverrides sit in the
  // first.
  __user_cap_data_struct data[2]{};
};

bool Read(Capabilities& caps) { return syscall(SYS_capget, &caps.header, caps.data) == 0; }
bool Write(Capabilities& caps) { return syscall(SYS_capset, &caps.header, caps.data) == 0; }

constexpr unsigned kOverrides = 1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH | 1u << CAP_FOWNER;

}  // namespace

ScopedFileAccessChecks::ScopedFileAccessChecks() {
  Capabilities caps;
  if (!Read(caps)) return;
  m_savedEffective[0] = caps.data[0].effective;
  m_savedEffective[1] = caps.data[1].effective;
  caps.data[0].effective &= ~kOverrides;
  m_active = Write(caps);
}

ScopedFileAccessChecks::~ScopedFileAccessChecks() {
  if (!m_active) return;
  Capabilities caps;
  if (!Read(caps)) return;
  caps.data[0].effective = m_savedEffective[0];
  caps.data[1].effective = m_savedEffective[1];
  Write(caps);
}
