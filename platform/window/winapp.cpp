#include "platform/winapp.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "command_line.h"
#include "icons.h"
#include "message_box.h"
#include "modal.h"
#include "platform/profile_file.h"
#include "platform/resources.h"
#include "platform/system_text.h"
#include "process_command_line.h"

namespace {

CWinApp* g_app = nullptr;
std::string g_commandLine;
std::string g_executableStem;

// The executable's file name without its extension, as bytes. argv[0] stands in only when the
// kernel's link to the executable cannot be read.
std::string ExecutableStem(const char* argv0) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) path = argv0 ? argv0 : "";
  return path.stem().native();
}

// A message of the toolkit's, held while it starts. Its own threads (the X connection's reader)
// may send one too.
struct HeldMessage {
  QtMsgType type;
  std::string file, function, category;
  int line;
  QString text;
};
std::mutex g_heldLock;
std::vector<HeldMessage> g_heldMessages;

const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// The toolkit ends the process when no platform plugin of its can start, as with no display to
// connect to (no DISPLAY or WAYLAND_DISPLAY, or a server that is gone): it says so in a fatal
// message, several lines after the plugins' own warnings, and aborts with a core dump. Qt 6.4.2
// sends that fatal message from QApplication's constructor, which is no API (pinned by a
// ToolkitReliance test). The application's one line is printed in its place, in the user's
// locale (the toolkit may have switched the character type to UTF-8), and the process ends with
// status 1.
void HoldToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    const std::lock_guard lock(g_heldLock);
    g_heldMessages.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                              context.category ? context.category : "", context.line, text});
    return;
  }
  std::setlocale(LC_ALL, "");
  const std::string line = g_app ? g_app->NoDisplayMessage() : std::string();
  if (!line.empty()) std::fputs(LocaleText(line + "\n").c_str(), stderr);
  std::fflush(stderr);
  _exit(1);
}

// Creates the toolkit's application object with its messages held; they are passed on as they
// came once it stands.
void StartToolkit(int& argc, char** argv) {
  const QtMessageHandler passOn = qInstallMessageHandler(HoldToolkitMessage);
  new QApplication(argc, argv);  // lives until the process ends
  std::vector<HeldMessage> held;
  {
    const std::lock_guard lock(g_heldLock);
    qInstallMessageHandler(passOn);
    held.swap(g_heldMessages);
  }
  for (const HeldMessage& message : held)
    passOn(message.type,
           QMessageLogContext(OrNull(message.file), message.line, OrNull(message.function), OrNull(message.category)),
           message.text);
}

// The toolkit's own texts (window commands, buttons) in the program's language, or
// the user's when the program names none.
void LoadToolkitTranslations() {
  static QTranslator translator;
  const char* language = AfxResourceLanguage();
  const QLocale locale = language ? QLocale(QString::fromLatin1(language)) : QLocale();
  if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translator);
}

}  // namespace

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

ProfileFile& CWinApp::Profile() {
  const std::string path = SettingsFilePath();
  if (!m_profile || m_profile->path() != path) {
    m_profile = std::make_unique<ProfileFile>(path);
    m_profile->RemoveLeftovers();
  }
  return *m_profile;
}

std::string CWinApp::SettingsFilePath() const { return ::SettingsFilePath(AfxGetAppName()); }

std::string CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) {
  return Profile().GetString(section ? section : "", entry ? entry : "", defaultValue ? defaultValue : "");
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  return Profile().WriteString(section ? section : "", entry ? entry : "", value ? value : "");
}

HICON CWinApp::LoadIcon(UINT id) const { return IconFromResource(static_cast<int>(id)); }

BOOL CWinApp::OnWndMsg(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

CWinApp* AfxGetApp() { return g_app; }

const char* AfxGetAppName() { return g_executableStem.c_str(); }

int AfxMessageBox(const char* text, UINT type) {
  if ((type & MB_ICONMASK) == 0) type |= MB_ICONEXCLAMATION;
  return RunMessageBox(SafeOwner(nullptr, nullptr), text, nullptr, type);
}

int AfxMessageBox(UINT stringId, UINT type) {
  char text[1024];
  AfxLoadString(stringId, text, sizeof text);
  return AfxMessageBox(text, type);
}

void AfxEnableControlContainer() {}  // every control here is built in; there is nothing to host

const char* GetCommandLineA() { return g_commandLine.c_str(); }

void RecordCommandLine(int argc, const char* const* argv) { g_commandLine = JoinCommandLine(argc, argv); }

void AfxWinInit(int& argc, char** argv) {
  // The toolkit sees the program's name alone: it would take arguments such as "-reverse" or
  // "-style NAME" for options of its own and leave the program a different command line.
  static char noName[] = "";
  static int toolkitArgc = 1;
  static char* toolkitArgv[] = {argc > 0 ? argv[0] : noName, nullptr};
  g_executableStem = ExecutableStem(argc > 0 ? argv[0] : nullptr);
  if (!QApplication::instance()) StartToolkit(toolkitArgc, toolkitArgv);
  QApplication::setQuitOnLastWindowClosed(false);  // the program ends when InitInstance returns
  LoadToolkitTranslations();
  RecordCommandLine(argc, argv);
}

int AfxWinMain(int argc, char** argv) {
  AfxWinInit(argc, argv);
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  if (app->InitInstance()) QApplication::exec();
  return 0;
}
