// The main window: its message table, initialisation, system menu and painting.
#include "tail_dlg.h"

#include "about_dlg.h"
#include "command_line_token.h"
#include "icon_position.h"
#include "lamp.h"
#include "resource.h"
#include "shared_state.h"
#include "tail_reader.h"
#include "watch_list_store.h"

MessageMap<CTailDlg> CTailDlg::Messages() {
  static constexpr MessageEntry<CTailDlg> kMap[] = {
      {WM_SYSCOMMAND, 0, 0, &CTailDlg::OnSysCommand},
      {WM_PAINT, 0, 0, &CTailDlg::OnPaint},
      {WM_QUERYDRAGICON, 0, 0, &CTailDlg::OnQueryDragIcon},
      {WM_COMMAND, BN_CLICKED, IDC_MORE, &CTailDlg::OnMore},
      {WM_COMMAND, CBN_SELCHANGE, IDC_FILE_COMBO, &CTailDlg::OnSelchangeFile},
      {WM_TIMER, 0, 0, &CTailDlg::OnTimer},
      {WM_FILECHANGE, 0, 0, &CTailDlg::OnFileChange},
      {WM_COMMAND, BN_CLICKED, IDC_NEWLINE, &CTailDlg::OnNewline},
      {WM_COMMAND, BN_CLICKED, IDC_TIMESTAMP, &CTailDlg::OnTimestamp},
      {WM_DROPFILES, 0, 0, &CTailDlg::OnDropFiles},
  };
  return kMap;
}

// The icon is loaded through the application object, so that object must exist before the dialog
// is constructed.
CTailDlg::CTailDlg(CWnd* parent)
    : MessageMapped(IDD_MAIN_DIALOG, parent), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME)) {}

BOOL CTailDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
    char aboutItem[256];
    // The separator is added only once the text has loaded, so it does not end up in the menu
    // without its item.
    if (AfxLoadString(IDS_ABOUTBOX, aboutItem, sizeof aboutItem) > 0) {
      systemMenu->AppendMenu(MF_SEPARATOR);
      systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, aboutItem);
    }
  }

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

  DragAcceptFiles(TRUE);

  CComboBox& selector = GetDlgItem<CComboBox>(IDC_FILE_COMBO);
  for (const std::string& path : LoadWatchList()) selector.AddString(path.c_str());
  RestoreCurFile(selector);

  // A file named on the command line wins over the restored one; it joins the selector only.
  char argument[kPathBufferBytes];
  // Token 1 is the program, so token 2 is its first argument. The token is given only when the
  // line holds exactly two; with more, argument stays empty and the restored file stays current.
  GetArg(GetCommandLineA(), argument, 2);
  if (argument[0] != '\0' && SetCurFile(argument)) {
    if (selector.FindStringExact(-1, argument) == CB_ERR) selector.AddString(argument);
    // Searched again so that one lookup serves both an item already listed and one just added.
    const int item = selector.FindStringExact(-1, argument);
    if (item != CB_ERR) selector.SetCurSel(item);
  }

  // Made once for the process and kept until it ends, as every refresh reuses them.
  if (!g_textBuf) g_textBuf = new char[kTextBufferBytes];
  static CBrush lampFrame(RGB(0, 0, 0));
  m_pLampBrush = &lampFrame;

  // Started last, when the text buffer and lamp brush are in place; it ticks twice a second.
  SetTimer(1, 500);
  return TRUE;
}

// out must have room for kPathBufferBytes bytes, as no size is passed in.
const char* CTailDlg::GetArg(const char* line, char* out, int n) {
  return GetCommandLineToken(line, out, kPathBufferBytes, n);
}

void CTailDlg::OnSysCommand(UINT id, LPARAM) {
  // Windows uses the low four bits of a system command itself, so they are masked off before
  // comparing.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
  } else {
    // Passes on the other commands, such as move and close, which would otherwise do nothing.
    Default();
  }
}

void CTailDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client;
    GetClientRect(&client);
    const IconOrigin origin = CenteredIconOrigin(client, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    dc.DrawIcon(origin.x, origin.y, m_hIcon);
  } else {
    // The colour comes from the stored state, so a repaint during a read keeps the lamp lit.
    DrawLamp(m_lampLit ? kLampReading : kLampIdle);
    Default();
  }
}

HICON CTailDlg::OnQueryDragIcon() { return m_hIcon; }
