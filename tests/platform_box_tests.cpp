// Message boxes and the profile functions of the application object.
#include <QApplication>
#include <QMessageBox>

#include <filesystem>

#include <gmock/gmock.h>

#include "platform/profile_file.h"
#include "platform_fixture.h"

namespace {

// What a message box showed, and the key that ended it.
struct BoxSeen {
  // Stays false until the handler has met a message box, so a test can tell a box that never
  // opened from one that showed default values.
  bool opened = false;
  QWidget* owner = nullptr;
  QString caption;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Starts as true, the value the tests do not expect, so a handler that never ran cannot pass for
  // a disabled owner.
  bool ownerEnabled = true;
};

// Arms the answer and returns at once; the record is still empty then. It must come before the
// call that opens the box, since that call blocks until the key ends the box. The handler shares
// ownership of the record, which is to be read after the box has closed.
std::shared_ptr<BoxSeen> AnswerBox(int key, const CWnd* owner = nullptr) {
  auto seen = std::make_shared<BoxSeen>();
  AnswerNextModal([seen, key, owner](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    // A failed ASSERT leaves this lambda alone, not the test, so the caller goes on and finds
    // opened still false.
    ASSERT_NE(box, nullptr);
    seen->opened = true;
    seen->owner = box->parentWidget();
    seen->caption = box->windowTitle();
    seen->text = box->text();
    seen->format = box->textFormat();
    seen->icon = box->icon();
    // Sampled while the box is open, because the owner takes input again once it closes. Without
    // an owner to ask, the result is true.
    seen->ownerEnabled = !owner || owner->IsWindowEnabled();
    // The key goes last: it ends the box, and the fields above have to be read from it before
    // that.
    PressKey(box, key);
  });
  return seen;
}

struct BoxCase {
  const char* name;
  const char* caption;  // nullptr: none given
  UINT type;
  int key;  // what ends the box
  const char* shownCaption;
  QMessageBox::Icon icon;
};

class MessageBoxes : public PlatformTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxes, AreOwnedByTheCallerShowPlainTextAndGiveOk) {
  const BoxCase& row = GetParam();
  ProbeDialog dialog;
  std::shared_ptr<BoxSeen> seen;
  // Kept outside the lambda because the dialog has no window left when the owner is compared; the
  // pointer is compared, not followed.
  QWidget* window = nullptr;
  int result = 0;
  RunModal(dialog, [&] {
    window = dialog.Widget();
    seen = AnswerBox(row.key, &dialog);
    result = dialog.MessageBox("<b>ファイル</b>が\nありません", row.caption, row.type);
    EXPECT_TRUE(dialog.IsWindowEnabled());
    dialog.EndDialog(IDOK);
  });
  // Stops here if no box was seen, as the checks below would then compare the defaults of BoxSeen.
  ASSERT_TRUE(seen->opened);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen->owner, window);
  EXPECT_EQ(seen->caption, QString::fromUtf8(row.shownCaption));
  EXPECT_EQ(seen->text, QStringLiteral("<b>ファイル</b>が\nありません"));
  EXPECT_EQ(seen->format, Qt::PlainText);
  EXPECT_EQ(seen->icon, row.icon);
  EXPECT_FALSE(seen->ownerEnabled) << "the owner takes no input while its box is open";
}

// The last two rows give no caption and expect the application's name; the last also ends the box
// with Escape, which must still give IDOK as there is no cancel button.
INSTANTIATE_TEST_SUITE_P(Calls, MessageBoxes,
                         ::testing::Values(BoxCase{"CaptionGiven", "Lorvane", MB_OK, Qt::Key_Return, "Lorvane",
                                                   QMessageBox::NoIcon},
                                           BoxCase{"NoCaptionIsTheAppName", nullptr, MB_OK, Qt::Key_Return,
                                                   "platform_tests", QMessageBox::NoIcon},
                                           BoxCase{"Exclamation", "注意", MB_OK | MB_ICONEXCLAMATION, Qt::Key_Return,
                                                   "注意", QMessageBox::Warning},
                                           BoxCase{"EscapeGivesOk", nullptr, MB_OK | MB_ICONEXCLAMATION, Qt::Key_Escape,
                                                   "platform_tests", QMessageBox::Warning}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

class Boxes : public PlatformTest {};

TEST_F(Boxes, AfxMessageBoxWarnsWithTheStringOwnedByTheInnermostModalWindow) {
  ProbeDialog main;
  AfxGetApp()->m_pMainWnd = &main;
  RunModal(main, [&] {
    std::shared_ptr<BoxSeen> seen = AnswerBox(Qt::Key_Escape);
    EXPECT_EQ(AfxMessageBox(IDS_WARNING), IDOK);
    EXPECT_EQ(seen->owner, main.Widget());

    ProbeDialog child(IDD_SMALL);
    RunModal(child, [&] {
      // The first box has closed, so the variable can take a new record. The main window is still
      // set here, yet the child, being innermost, must own this box.
      seen = AnswerBox(Qt::Key_Return, &child);
      EXPECT_EQ(AfxMessageBox(IDS_WARNING), IDOK);
      ASSERT_TRUE(seen->opened);
      EXPECT_EQ(seen->owner, child.Widget());
      EXPECT_EQ(seen->caption, QStringLiteral("platform_tests"));
      EXPECT_EQ(seen->text, QString::fromUtf8(kWarningText));
      EXPECT_EQ(seen->icon, QMessageBox::Warning);
      EXPECT_FALSE(seen->ownerEnabled);
      child.EndDialog(IDOK);
    });
    main.EndDialog(IDOK);
  });
  EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr) << "the main window is forgotten when it ends";

  std::shared_ptr<BoxSeen> seen = AnswerBox(Qt::Key_Return);
  EXPECT_EQ(AfxMessageBox(IDS_WARNING), IDOK);
  EXPECT_TRUE(seen->opened);
  EXPECT_EQ(seen->owner, nullptr) << "with no window open the box has no owner";
}

class Profile : public PlatformTest {};

TEST_F(Profile, ReadsTheDefaultUntilWrittenInTheFileNamedAfterTheExecutable) {
  CWinApp* app = AfxGetApp();
  EXPECT_EQ(app->SettingsFilePath(), (m_dir.path() / "platform_tests.INI").string());
  EXPECT_EQ(app->GetProfileString("WATCH", "FILE000", "既定"), "既定");
  // A null default reads as an empty string when the key is absent.
  EXPECT_EQ(app->GetProfileString("WATCH", "FILE000", nullptr), "");
  EXPECT_FALSE(std::filesystem::exists(SettingsPath())) << "reading writes nothing";

  EXPECT_TRUE(app->WriteProfileString("WATCH", "FILE000", "/tmp/ぬれほ.log"));
  EXPECT_EQ(app->GetProfileString("WATCH", "FILE000", "既定"), "/tmp/ぬれほ.log");
  EXPECT_EQ(app->GetProfileString("watch", "file000", "既定"), "/tmp/ぬれほ.log") << "names ignore case";
  EXPECT_TRUE(app->WriteProfileString("WATCH", "FILE000", "/tmp/b.log"));
  // The file itself, for several keys in one write.
  const std::pair<std::string, std::string> entries[] = {{"FILE001", "/tmp/c.log"}, {"CUR_FILE", ""}};
  // Writes through the profile object, past the application's own functions. The reads below show
  // that both keys arrive and that FILE000, not among the entries, keeps its value.
  EXPECT_TRUE(app->Profile().WriteStrings("WATCH", entries));
  EXPECT_EQ(app->GetProfileString("WATCH", "FILE000", "既定"), "/tmp/b.log");
  EXPECT_EQ(app->GetProfileString("WATCH", "FILE001", "既定"), "/tmp/c.log");
  EXPECT_EQ(app->GetProfileString("WATCH", "CUR_FILE", "既定"), "") << "an empty value is not an absent one";
  EXPECT_EQ(app->GetProfileString("OTHER", "FILE000", "既定"), "既定");
  // Looks at the raw file, so that a reader and a writer sharing the same mistake would not agree
  // unnoticed.
  const std::string bytes = SettingsBytes();
  EXPECT_THAT(bytes, ::testing::HasSubstr("FILE000=/tmp/b.log"));
  EXPECT_THAT(bytes, ::testing::HasSubstr("FILE001=/tmp/c.log"));
}

}  // namespace
