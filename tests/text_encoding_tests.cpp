// Logs in the encodings they come in, as the main window's text view shows them: UTF-8 with and
// without a byte-order mark, CP932, EUC-JP, UTF-16 either way round; a tail window cut inside a
// character, a long line cut into pieces; the encoding kept for a file as it grows and chosen
// anew for another one; and paths that are not UTF-8 in the title, the selector and the
// editor's list.
#include <QComboBox>
#include <QListWidget>

#include <filesystem>
#include <string>

#include "resource.h"
#include "support/encoded_text.h"
#include "support/program_test.h"
#include "support/shown_text.h"

namespace {

constexpr size_t kWindow = 102400;
constexpr char kEnd[] = "__PUMEOF___";
constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeBom[] = "\xFF\xFE";
constexpr char kUtf16BeBom[] = "\xFE\xFF";

// Japanese lines of a log, in UTF-8, at least `bytes` long when written in `encoding`.
std::string JapaneseLines(size_t bytes, const char* encoding) {
  std::string text;
  for (size_t size = 0, n = 0; size < bytes; ++n) {
    const std::string line = "2026-12-18 09:00:" + std::to_string(n % 60) + " 日本語の文章です。処理を開始しました\n";
    size += Encoded(line, encoding).size();
    text += line;
  }
  return text;
}

struct EncodingCase {
  const char* name;
  std::string file;
  std::string shown;  // UTF-8
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

// Japanese lines, in UTF-8, that take exactly `bytes` bytes in `encoding`: the last one is ASCII
// padding.
std::string LinesOfSize(size_t bytes, const char* encoding) {
  std::string lines = JapaneseLines(bytes - 300, encoding);
  const size_t unit = Encoded("x", encoding).size();
  const size_t padding = (bytes - Encoded(lines, encoding).size()) / unit - 1;
  lines += std::string(padding, '.') + "\n";
  EXPECT_EQ(Encoded(lines, encoding).size(), bytes) << encoding;
  return lines;
}

// A file whose tail window starts `into` bytes into the last character of its long first line,
// and what it shows: the lines after that first line.
EncodingCase CutInsideCharacter(const char* name, const char* encoding, const std::string& bom,
                                const std::string& lastCharacter, size_t into, const std::string& unfinishedEnd = "") {
  const std::string head = Encoded(std::string(40, 'h') + "始" + lastCharacter + "\n", encoding);
  const size_t cutBeforeHeadEnd = Encoded(lastCharacter + "\n", encoding).size() - into;
  // The rest, padded with ASCII so that the window starts where wanted.
  const std::string rest = LinesOfSize(kWindow - cutBeforeHeadEnd - unfinishedEnd.size(), encoding);
  return {name, bom + head + Encoded(rest, encoding) + unfinishedEnd, WithCrLf(rest)};
}

// A tail window that starts inside a line longer than a piece, where the end of the dropped
// first piece falls inside 開 (CP932 0x8A 0x4A: its second byte alone would read as "J"). 開
// begins the first line shown, whole.
EncodingCase DroppedPieceCut(const char* name, const char* encoding, const std::string& bom) {
  const std::string cutLine = std::string(4090, 'b') + "開始します\n";
  const std::string rest = LinesOfSize(kWindow - Encoded(cutLine, encoding).size(), encoding);
  return {name, bom + Encoded(std::string(40, 'h') + cutLine + rest, encoding), "開始します\r\n" + WithCrLf(rest)};
}

// A line one character longer than a piece, whose last character the piece boundary falls into.
EncodingCase LongLine(const char* name, const char* encoding, const std::string& bom) {
  const std::string line = std::string(4090, 'a') + "ロ\n";
  return {name, bom + Encoded(line, encoding), std::string(4090, 'a') + "\r\nロ\r\n"};
}

const std::string kMixedText = "ログ: 起動しました ①\n二行目\n";

const EncodingCase kCases[] = {
    {"Utf8", kMixedText, WithCrLf(kMixedText)},
    {"Utf8WithByteOrderMark", kUtf8Bom + kMixedText, WithCrLf(kMixedText)},
    // Microsoft's characters beside the common ones; 髙 and 﨑 also in their NEC-chosen codes.
    {"Cp932", Encoded("①㈱髙﨑～ｱｲｳ ログ\n", "CP932") + "\xEE\xE0\xED\x95\n", "①㈱髙﨑～ｱｲｳ ログ\r\n髙﨑\r\n"},
    {"EucJp", Encoded("日本語の文章です。\n半角ｶﾅ\n", "EUC-JP"), "日本語の文章です。\r\n半角ｶﾅ\r\n"},
    {"Utf16LeWithByteOrderMark", kUtf16LeBom + Encoded("ログ\r\n二行目 𠀋\n", "UTF-16LE"), "ログ\r\n二行目 𠀋\r\n"},
    {"Utf16BeWithByteOrderMark", kUtf16BeBom + Encoded("ログ\r\n二行目 𠀋\n", "UTF-16BE"), "ログ\r\n二行目 𠀋\r\n"},
    // Valid as CP932 too (･ﾆ･ｹ･ﾈ), but katakana explain it better, in any locale.
    {"EucJpThatIsValidCp932Too", Encoded("テスト\n", "EUC-JP"), "テスト\r\n"},
    // 0xFF is no character in any of them: it counts against each, and shows as one U+FFFD.
    {"Utf8WithOneBadLine", "良い行\n\xFF悪い行\n良い行\n", "良い行\r\n\xEF\xBF\xBD悪い行\r\n良い行\r\n"},
    CutInsideCharacter("TailWindowCutInsideUtf8", "UTF-8", "", "ロ", 1),
    CutInsideCharacter("TailWindowCutInsideCp932", "CP932", "", "ロ", 1),
    CutInsideCharacter("TailWindowCutInsideEucJp", "EUC-JP", "", "ロ", 1),
    // A writer half way through a unit makes the size odd: the window's start moves to a unit.
    CutInsideCharacter("TailWindowCutInsideUtf16CodeUnit", "UTF-16LE", kUtf16LeBom, "ロ", 1, "\x41"),
    CutInsideCharacter("TailWindowCutInsideUtf16SurrogatePair", "UTF-16BE", kUtf16BeBom, "𠀋", 2),
    LongLine("PieceCutBeforeUtf8Character", "UTF-8", ""),
    LongLine("PieceCutBeforeCp932Character", "CP932", ""),
    LongLine("PieceCutBeforeEucJpCharacter", "EUC-JP", ""),
    LongLine("PieceCutBeforeUtf16Character", "UTF-16LE", kUtf16LeBom),
    DroppedPieceCut("DroppedPieceCutInsideUtf8Character", "UTF-8", ""),
    DroppedPieceCut("DroppedPieceCutInsideCp932Character", "CP932", ""),
    DroppedPieceCut("DroppedPieceCutInsideEucJpCharacter", "EUC-JP", ""),
    DroppedPieceCut("DroppedPieceCutInsideUtf16Character", "UTF-16LE", kUtf16LeBom),
};

class TextEncodings : public ProgramTest {
 protected:
  std::string LogFile(const std::string& name, const std::string& bytes) {
    std::string path = m_files / name;
    WriteBytes(path, bytes);
    return path;
  }

  static void Tick(CTailDlg& dialog) { dialog.SendMessage(WM_TIMER, 1); }

  // Runs the main window on path; body gets it after its first read.
  void Follow(const std::string& path, const std::function<void(CTailDlg&)>& body) {
    SetCommandLine({"lvane", path});
    CTailDlg dialog;
    RunMainWindow(dialog, [&] {
      Tick(dialog);
      body(dialog);
      PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
    });
  }

  TempDir m_files;
};

class EachEncoding : public TextEncodings, public testing::WithParamInterface<EncodingCase> {};

TEST_P(EachEncoding, ViewShowsTheTextDecoded) {
  Follow(LogFile("a.log", GetParam().file), [&](CTailDlg& dialog) {
    const std::string shown = View(dialog).GetWindowText();
    EXPECT_TRUE(shown == GetParam().shown) << FirstDifference(shown, GetParam().shown);
  });
}

INSTANTIATE_TEST_SUITE_P(TailView, EachEncoding, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- One encoding per file ----

// Plain ASCII decides nothing; the first line that does chooses the file's encoding. A line of
// another encoding later is weighed against the whole text shown, which still reads as CP932, so
// the view does not turn over.
TEST_F(TextEncodings, EncodingIsChosenOnceTextDecidesAndKeptAsTheFileGrows) {
  const std::string path = LogFile("a.log", "plain ascii\n");
  Follow(path, [&](CTailDlg& dialog) {
    EXPECT_EQ(View(dialog).GetWindowText(), "plain ascii\r\n");
    AppendBytes(path, Encoded("ログ\n", "CP932"));
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "plain ascii\r\nログ\r\n");
    const std::string utf8Line = "ログ\n";
    AppendBytes(path, utf8Line);
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "plain ascii\r\nログ\r\n" + WithCrLf(Decoded(utf8Line, "CP932")));
  });
}

// Another file renamed into the path, or the file cut short and written anew, is looked at anew.
struct NewFileCase {
  const char* name;
  void (*replace)(const std::string& path, const std::string& bytes, const TempDir& files);
};
void PrintTo(const NewFileCase& c, std::ostream* os) { *os << c.name; }

class EncodingOfANewFile : public TextEncodings, public testing::WithParamInterface<NewFileCase> {};

TEST_P(EncodingOfANewFile, IsChosenAnew) {
  const std::string path = LogFile("a.log", Encoded("日本語の文章です。これは長い一行目\n", "EUC-JP"));
  Follow(path, [&](CTailDlg& dialog) {
    ASSERT_EQ(View(dialog).GetWindowText(), "日本語の文章です。これは長い一行目\r\n");
    GetParam().replace(path, Encoded("ログ\n", "CP932"), m_files);
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "ログ\r\n");
  });
}

INSTANTIATE_TEST_SUITE_P(
    TailView, EncodingOfANewFile,
    testing::Values(NewFileCase{"ReplacedByRename",
                                [](const std::string& path, const std::string& bytes, const TempDir& files) {
                                  WriteBytes(files / "new.log", bytes);
                                  std::filesystem::rename(files / "new.log", path);
                                }},
                    NewFileCase{"TruncatedAndWrittenAnew",
                                [](const std::string& path, const std::string& bytes, const TempDir&) {
                                  std::filesystem::resize_file(path, 0);
                                  AppendBytes(path, bytes);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// A file cut short and written again longer within one tick: no smaller size tells, its first
// bytes do.
TEST_F(TextEncodings, FileRegrownWithinOneTickIsChosenAnew) {
  const std::string path = LogFile("a.log", "\xFF\xFE" + Encoded("ログ\r\n", "UTF-16LE"));
  Follow(path, [&](CTailDlg& dialog) {
    ASSERT_EQ(View(dialog).GetWindowText(), "ログ\r\n");
    const std::string rewritten = "2026-12-19 09:31:00 こんにちは\n";
    WriteBytes(path, rewritten);
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), WithCrLf(rewritten));
  });
}

// ---- Paths that are not UTF-8 ----

const std::string kLogu = "\x83\x8D\x83O.log";  // ログ.log in Shift-JIS
const std::string kWagu = "\x83\x8F\x83O.log";  // ワグ.log: one byte differs

TEST_F(TextEncodings, ShiftJisPathsShowDecodedAndApartInTitleSelectorAndEditor) {
  const std::string logu = LogFile(kLogu, "ro\n");
  const std::string wagu = LogFile(kWagu, "wa\n");
  const std::string folder = m_files.path().string();
  WriteSettings("[LVANE_FILES]\nFILE000=" + logu + "\nFILE001=" + wagu + "\nFILE002=" + kEnd + "\nCUR_FILE=" + logu +
                "\n");
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    Tick(dialog);
    EXPECT_EQ(View(dialog).GetWindowText(), "ro\r\n");
    EXPECT_EQ(dialog.GetWindowText(), "Lorvane  by ぬれほ - 0KB (3byte) - " + folder + "/ログ.log");
    auto* combo = qobject_cast<QComboBox*>(AfxWidgetOf(&Selector(dialog)));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0).toStdString(), folder + "/ログ.log");
    EXPECT_EQ(combo->itemText(1).toStdString(), folder + "/ワグ.log");
    EXPECT_EQ(combo->currentText().toStdString(), folder + "/ログ.log");
    EXPECT_EQ(Items(dialog), (std::vector<std::string>{logu, wagu})) << "the items keep their bytes";

    // The other one, chosen in the selector, is the file opened, stored and shown.
    Selector(dialog).SetCurSel(1);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FILE_COMBO, CBN_SELCHANGE));
    EXPECT_EQ(View(dialog).GetWindowText(), "wa\r\n");
    EXPECT_EQ(AfxGetApp()->GetProfileString("LVANE_FILES", "CUR_FILE", ""), wagu);
    EXPECT_EQ(dialog.GetWindowText(), "Lorvane  by ぬれほ - 0KB (3byte) - " + folder + "/ワグ.log");

    AnswerNextModal([&](QWidget* editor) {
      auto* list = editor->findChild<QListWidget*>();
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->count(), 2);
      EXPECT_EQ(list->item(0)->text().toStdString(), folder + "/ログ.log");
      EXPECT_EQ(list->item(1)->text().toStdString(), folder + "/ワグ.log");
      PressKey(editor, Qt::Key_Escape);
    });
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MORE, BN_CLICKED));
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

// エラー.log and トラー.log in Shift-JIS differ in a trail byte, 47 ("G") and 67 ("g"): two files.
TEST_F(TextEncodings, ShiftJisNamesThatDifferInATrailByteAreTwoFiles) {
  const std::string era = LogFile("\x83\x47\x83\x89\x81\x5B.log", "era\n");
  const std::string tora = LogFile("\x83\x67\x83\x89\x81\x5B.log", "tora\n");
  const std::string folder = m_files.path().string();
  WriteSettings("[LVANE_FILES]\nFILE000=" + era + "\nFILE001=" + kEnd + "\nCUR_FILE=" + era + "\n");
  SetCommandLine({"lvane", tora});
  CTailDlg dialog;
  RunMainWindow(dialog, [&] {
    Tick(dialog);
    EXPECT_EQ(Items(dialog), (std::vector<std::string>{era, tora})) << "the command-line file is added";
    auto* combo = qobject_cast<QComboBox*>(AfxWidgetOf(&Selector(dialog)));
    EXPECT_EQ(combo->currentText().toStdString(), folder + "/トラー.log");
    EXPECT_EQ(dialog.GetWindowText(), "Lorvane  by ぬれほ - 0KB (5byte) - " + folder + "/トラー.log");
    EXPECT_EQ(View(dialog).GetWindowText(), "tora\r\n");
    PressKey(AfxWidgetOf(&dialog), Qt::Key_Escape);
  });
}

}  // namespace
