// The dialog templates, looked up by id through the resource table.
#pragma once

#include "platform/resources.h"

extern const DialogTemplate kMainDialogTemplate;  // IDD_MAIN_DIALOG
extern const DialogTemplate kAboutBoxTemplate;    // IDD_ABOUTBOX

// Every resource of the program.
extern const ResourceTable kResourceTable;
