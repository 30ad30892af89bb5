/*
 * Binds the profile functions to the application's own settings file; the extra ProfileFile
 * argument selects the overload that does the work.
 */
#include "watch_list_store.h"

#include "platform/afx.h"
#include "platform/profile_file.h"
#include "shared_state.h"

static_assert(kMaxLoadedPathBytes + 1 == kPathBufferBytes, "a loaded path fits the path buffers");

namespace {

ProfileFile& Settings() { return AfxGetApp()->Profile(); }

}  // namespace

std::vector<std::string> LoadWatchList() { return LoadWatchList(Settings()); }

// The editor refills its list from the file when this returns false.
bool SaveWatchList(const std::vector<std::string>& paths) { return SaveWatchList(Settings(), paths); }

void AppendWatchList(const std::vector<std::string>& paths) { AppendWatchList(Settings(), paths); }

void RestoreCurFile(CComboBox& selector) {
  const std::string stored = StoredCurFile(Settings());
  if (stored.empty()) return;
  // The selector must be filled first: an unlisted path leaves both selection and current file
  // alone.
  const int item = selector.FindStringExact(-1, stored.c_str());
  if (item == CB_ERR) return;
  selector.SetCurSel(item);
  SetCurFile(stored.c_str());
}

void SaveCurFile(const char* path) { SaveCurFile(Settings(), path); }
