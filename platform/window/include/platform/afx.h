// The application framework, all of it.
#pragma once

#include "platform/afx_types.h"
#include "platform/change_notification.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/drop.h"
#include "platform/file_dialog.h"
#include "platform/gdi.h"
#include "platform/icon_file.h"
#include "platform/menu.h"
#include "platform/message_map.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/winapp.h"
#include "platform/wnd.h"
