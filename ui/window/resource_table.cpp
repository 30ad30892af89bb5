// The program's resource table: templates, strings and the icon.
#include "file_list_template.h"
#include "icon_images.h"
#include "resource.h"
#include "templates.h"

namespace {

const DialogTemplate* const kDialogs[] = {&kAboutBoxTemplate, &kMainDialogTemplate, &kFileListTemplate};

const StringResource kStrings[] = {
    {IDS_ABOUTBOX, "ﾊﾞｰｼﾞｮﾝ情報(Lvane) (&A)..."},
    {IDP_SOCKETS_INIT_FAILED, "Windows ｿｹｯﾄの初期化に失敗しました。"},
};

const IconResource kIcons[] = {
    {IDR_MAINFRAME, kMainIconImages},
};

}  // namespace

// The program speaks Japanese, and so does the toolkit for it.
const ResourceTable kResourceTable = {kDialogs, kStrings, kIcons, "ja"};
