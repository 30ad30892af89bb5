// The watch list editor's dialog template, IDD_FILE_LIST, for the program's resource table.
#pragma once

#include "platform/resources.h"

extern const DialogTemplate kFileListTemplate;
