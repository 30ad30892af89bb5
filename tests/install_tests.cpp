// `cmake --install` of the built tree into a fresh DESTDIR: the program, its desktop entry as the
// desktop's validator and launchers read it, the icon theme's pictures, which must be the images
// the program's windows show, and the manual page, metainfo and documents beside them.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "icons.h"
#include "resource.h"
#include "support/temp_dir.h"
#include "tail_app.h"

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Not the default prefix, so the test sees that --prefix is honoured.
constexpr const char* kPrefix = "/opt/lorvane";

struct CommandResult {
  int status;
  std::string output;  // standard output and standard error
};

CommandResult RunCommand(const std::string& command) {
  CommandResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char chunk[4096];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.output.append(chunk, n);
  result.status = pclose(pipe);
  return result;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The keys of the [Desktop Entry] group, as the Desktop Entry format defines them.
std::map<std::string, std::string> DesktopEntryKeys(const std::string& bytes) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(bytes);
  std::string group;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      group = line;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (group == "[Desktop Entry]" && equals != std::string::npos)
      keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

std::vector<std::string> ListOf(const std::string& value) {
  std::vector<std::string> items;
  std::istringstream parts(value);
  for (std::string item; std::getline(parts, item, ';');)
    if (!item.empty()) items.push_back(item);
  return items;
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    const CommandResult install =
        RunCommand("DESTDIR=" + Quoted(m_destdir.path().string()) + " " + Quoted(LVANE_CMAKE) + " --install " +
                   Quoted(LVANE_BUILD_DIR) + " --prefix " + kPrefix);
    ASSERT_EQ(install.status, 0) << install.output;
  }

  // The prefix inside DESTDIR, and a path below it.
  fs::path Root() const { return m_destdir.path() / std::string(kPrefix).substr(1); }
  std::string Installed(const std::string& relative) const { return (Root() / relative).string(); }

  TempDir m_destdir;
};

TEST_F(Install, PutsTheProgramAndItsFilesBelowThePrefixInsideDestdir) {
  const fs::path program = Installed("bin/lvane");
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
  for (const char* file : {"share/applications/lvane.desktop", "share/icons/hicolor/16x16/apps/lvane.png",
                           "share/icons/hicolor/256x256/apps/lvane.png", "share/icons/hicolor/scalable/apps/lvane.svg",
                           "share/man/man1/lvane.1.gz", "share/metainfo/example.lorvane.lvane.metainfo.xml",
                           "share/doc/lvane/copyright", "share/doc/lvane/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(Installed(file))) << file;

  // Nothing lands beside the prefix.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_destdir.path())) {
    if (!entry.is_regular_file()) continue;
    EXPECT_THAT(entry.path().string(), ::testing::StartsWith(Root().string() + "/")) << entry.path();
  }
}

// The hooks the tests reach the framework through are in a test-only library: the installed
// program, whose symbols are not stripped, holds none of them.
TEST_F(Install, ProgramHoldsNoTestHooks) {
  const CommandResult symbols = RunCommand("nm -C --defined-only " + Quoted(Installed("bin/lvane")));
  ASSERT_EQ(symbols.status, 0) << symbols.output;
  ASSERT_THAT(symbols.output, HasSubstr("AfxWinMain")) << "the program's own symbols are listed";
  EXPECT_THAT(symbols.output, Not(HasSubstr("ForTesting")));
}

TEST_F(Install, DesktopEntryPassesTheValidatorWithoutErrorsOrWarnings) {
  const std::string entry = Installed("share/applications/lvane.desktop");
  const CommandResult check = RunCommand("desktop-file-validate " + Quoted(entry));
  ASSERT_EQ(check.status, 0) << check.output << " (desktop-file-validate comes with desktop-file-utils)";
  // Not even a hint, such as one for a category that wants another beside it.
  EXPECT_EQ(check.output, "");
}

TEST_F(Install, DesktopEntryStartsTheProgramOnOneFileWithItsIcon) {
  std::map<std::string, std::string> keys = DesktopEntryKeys(ReadBytes(Installed("share/applications/lvane.desktop")));
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Lorvane");
  // A Japanese name: not the Latin one, and made of more than ASCII.
  EXPECT_NE(keys["Name[ja]"], "Lorvane");
  const std::string japanese = keys["Name[ja]"];
  EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](char c) { return c & 0x80; }));
  // %f: one local file as one argument, or none; a launcher starts one program for each file.
  EXPECT_EQ(keys["Exec"], "lvane %f");
  EXPECT_TRUE(fs::is_regular_file(Installed("bin/" + keys["Exec"].substr(0, keys["Exec"].find(' ')))));
  EXPECT_THAT(ListOf(keys["MimeType"]), Contains("text/plain"));
  EXPECT_THAT(ListOf(keys["MimeType"]), Contains("text/x-log"));
  EXPECT_THAT(ListOf(keys["Categories"]), Contains("System"));
  EXPECT_THAT(ListOf(keys["Categories"]), Contains("Monitor"));
  EXPECT_EQ(keys["Terminal"], "false");
  EXPECT_EQ(keys["Icon"], "lvane");
  EXPECT_TRUE(fs::is_regular_file(Installed("share/icons/hicolor/64x64/apps/" + keys["Icon"] + ".png")));
  EXPECT_TRUE(fs::is_regular_file(Installed("share/icons/hicolor/scalable/apps/" + keys["Icon"] + ".svg")));
}

// What a software centre reads of the metainfo beside the desktop entry: the icon's name, the
// categories, and the keywords by language ("" for those without one).
struct Metainfo {
  std::string icon;
  std::vector<std::string> categories;
  std::map<std::string, std::vector<std::string>> keywords;
};

Metainfo ReadMetainfo(const std::string& path) {
  QFile file(QString::fromStdString(path));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
  Metainfo metainfo;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const std::string language = xml.attributes().value("xml:lang").toString().toStdString();
    if (xml.name() == u"icon")
      metainfo.icon = xml.readElementText().toStdString();
    else if (xml.name() == u"category")
      metainfo.categories.push_back(xml.readElementText().toStdString());
    else if (xml.name() == u"keyword")
      metainfo.keywords[language].push_back(xml.readElementText().toStdString());
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return metainfo;
}

// A software centre shows the desktop's icon and finds the program by the same words, in the same
// languages, as the desktop's own menus.
TEST_F(Install, MetainfoNamesTheIconCategoriesAndKeywordsOfTheDesktopEntry) {
  std::map<std::string, std::string> keys = DesktopEntryKeys(ReadBytes(Installed("share/applications/lvane.desktop")));
  const Metainfo metainfo = ReadMetainfo(Installed("share/metainfo/example.lorvane.lvane.metainfo.xml"));
  EXPECT_EQ(metainfo.icon, keys["Icon"]);
  EXPECT_EQ(metainfo.categories, ListOf(keys["Categories"]));
  // Japanese twice: AppStream searches the keywords of the locale's own name (ja_JP) alone.
  ASSERT_EQ(metainfo.keywords.size(), 3u) << "keywords in English and Japanese only";
  EXPECT_EQ(metainfo.keywords.at(""), ListOf(keys["Keywords"]));
  EXPECT_EQ(metainfo.keywords.at("ja"), ListOf(keys["Keywords[ja]"]));
  EXPECT_EQ(metainfo.keywords.at("ja_JP"), ListOf(keys["Keywords[ja]"]));
  EXPECT_THAT(metainfo.keywords.at(""), Contains("tail"));
  EXPECT_THAT(metainfo.keywords.at("ja"), Contains("ログ"));
}

// The icon the windows carry, at one of the two sizes its images were drawn for.
QImage WindowIcon(int drawnSize) {
  const QImage shown = theApp.LoadIcon(IDR_MAINFRAME)
                           ->icon.pixmap(QSize(drawnSize, drawnSize))
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(shown.size(), QSize(drawnSize, drawnSize));
  return shown;
}

// Every pixel of `picture` is the pixel of `drawn` it covers once `drawn` is blown up to the
// picture's size, each of its pixels a square: the pixel art kept crisp, never smoothed.
void ExpectBlownUp(const QImage& picture, const QImage& drawn, const std::string& name) {
  const int factor = picture.width() / drawn.width();
  ASSERT_EQ(picture.size(), drawn.size() * factor) << name;
  const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x)
      ASSERT_EQ(pixels.pixel(x, y), drawn.pixel(x / factor, y / factor)) << name << " at " << x << "," << y;
}

struct IconSize {
  int size;
  int drawnSize;  // the size of the window icon's image it is drawn from
};

class InstalledIcon : public Install, public ::testing::WithParamInterface<IconSize> {};

// 16 and 32 are the window icon's own images; the larger ones are blown up from the largest image
// whose size divides theirs.
TEST_P(InstalledIcon, IsTheWindowIconImageBlownUpPixelForPixel) {
  const auto [size, drawnSize] = GetParam();
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  QImage png;
  ASSERT_TRUE(png.load(QString::fromStdString(Installed("share/icons/hicolor/" + name + "/apps/lvane.png")), "PNG"));
  ASSERT_EQ(png.size(), QSize(size, size));
  ExpectBlownUp(png, WindowIcon(drawnSize), name);
}

INSTANTIATE_TEST_SUITE_P(EverySize, InstalledIcon,
                         ::testing::Values(IconSize{16, 16}, IconSize{32, 32}, IconSize{48, 16}, IconSize{64, 32},
                                           IconSize{128, 32}, IconSize{256, 32}));

// The scalable icon, drawn at the size of the largest image and at eight times that, is that
// image, as crisp at the larger size as the PNG of it.
TEST_F(Install, ScalableIconIsTheLargestWindowIconImageAtAnySize) {
  QSvgRenderer svg(QString::fromStdString(Installed("share/icons/hicolor/scalable/apps/lvane.svg")));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.defaultSize(), QSize(32, 32));
  for (const int size : {32, 256}) {
    QImage drawn(size, size, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    svg.render(&painter);
    painter.end();
    ExpectBlownUp(drawn, WindowIcon(32), "the SVG at " + std::to_string(size));
  }
}

}  // namespace
