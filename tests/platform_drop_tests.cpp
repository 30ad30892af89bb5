// Files dropped from a file manager: WM_DROPFILES, the names through DragQueryFile, and drops
// that land on the dialog's controls.
#include <QComboBox>
#include <QLineEdit>

#include <cstring>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "platform_fixture.h"
#include "support/drop_events.h"

namespace {

using ::testing::ElementsAre;

// Drops files on a modal dialog through simulated drag events and checks what its drop handler
// receives. AcceptDrops comes before RunModal, because it only installs handlers that run once the
// dialog is up. Inside the loop a test builds a list of URLs, drops it at a point or a control and
// ends the dialog. The handler has by then stored the names in m_dropped, which is compared after
// the loop.
class Drops : public PlatformTest {
 protected:
  // The dialog takes drops and records the names of each.
  void AcceptDrops(ProbeDialog& dialog) {
    dialog.onInitDialog = [&dialog] {
      dialog.DragAcceptFiles(TRUE);
      return TRUE;
    };
    // Captures the fixture, so the dialog must not outlive it; the tests keep their dialogs as
    // locals of the test body.
    dialog.onDropFiles = [this](HDROP drop) {
      std::vector<std::string> names;
      const UINT count = DragQueryFile(drop, kDragQueryCount, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
        // The null-buffer call above gives the length without the terminator, but the size passed
        // here must count it. For a name of 5 bytes the string holds 5 and 6 is passed, so the
        // terminator lands on the string's own.
        EXPECT_EQ(DragQueryFile(drop, i, name.data(), static_cast<UINT>(name.size() + 1)), name.size());
        names.push_back(name);
      }
      // Added even when the drop holds no names, so the size of m_dropped counts drops.
      m_dropped.push_back(names);
      if (m_onDrop) m_onDrop(drop);
    };
  }

  // A point of the dialog with no control under it.
  static QPoint Background(const ProbeDialog& dialog) {
    QWidget* window = dialog.Widget();
    const QPoint at(window->width() - 3, window->height() - 3);
    // A control at this spot would make the drop go to it instead of to the dialog itself.
    EXPECT_EQ(window->childAt(at), nullptr);
    return at;
  }

  std::vector<std::vector<std::string>> m_dropped;
  std::function<void(HDROP)> m_onDrop;
  TempDir m_files;
};

TEST_F(Drops, LocalFilesArriveAsDropFilesAndOtherUrlsAreLeftOut) {
  const std::string first = m_files / "a.log";
  const std::string second = m_files / "ぬれほ 2.log";
  ProbeDialog dialog;
  AcceptDrops(dialog);
  RunModal(dialog, [&] {
    // The web URL stands between the local ones, so leaving it out must also close the gap in the
    // indexes. The second name has a space and non-ASCII letters, which must survive the URL.
    const auto data = UriList({FileUrl(first), "https://example.org/b.log", FileUrl(second)});
    const DropOutcome outcome = DropAt(dialog.Widget(), Background(dialog), *data);
    EXPECT_TRUE(outcome.entered);
    EXPECT_TRUE(outcome.dropped);
    dialog.EndDialog(IDOK);
  });
  EXPECT_THAT(m_dropped, ElementsAre(ElementsAre(first, second)));
}

TEST_F(Drops, DragQueryFileCopiesANameCutToTheBuffer) {
  const std::string name = m_files / "ぬれほ.log";
  ProbeDialog dialog;
  AcceptDrops(dialog);
  m_onDrop = [&](HDROP drop) {
    EXPECT_EQ(DragQueryFile(drop, kDragQueryCount, nullptr, 0), 1u);
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), name.size()) << "a null buffer gives the full length";
    struct Row {
      UINT size;
      std::string copied;
    };
    const auto length = static_cast<UINT>(name.size());
    // The size includes the terminator, so at most size - 1 bytes of the name are copied: length +
    // 1 takes it whole, length loses the last byte, 5 gives 4 bytes and 1 only the terminator.
    for (const Row& row :
         {Row{length + 1, name}, Row{length, name.substr(0, length - 1)}, Row{5, name.substr(0, 4)}, Row{1, ""}}) {
      char buffer[1100];
      // Filling with x makes the byte just after the given size a marker. The buffer must stay
      // larger than length + 1 for that byte to exist.
      std::memset(buffer, 'x', sizeof buffer);
      EXPECT_EQ(DragQueryFile(drop, 0, buffer, row.size), row.copied.size()) << "size " << row.size;
      EXPECT_EQ(std::string(buffer), row.copied) << "size " << row.size;
      EXPECT_EQ(buffer[row.size], 'x') << "nothing written past the buffer";
    }
    char buffer[8] = "keep";
    // Size 0 with a real buffer gives 0, unlike a null buffer, which asks for the length.
    EXPECT_EQ(DragQueryFile(drop, 0, buffer, 0), 0u);
    EXPECT_EQ(DragQueryFile(drop, 1, buffer, sizeof buffer), 0u) << "no such index";
    EXPECT_STREQ(buffer, "keep");
  };
  RunModal(dialog, [&] {
    DropAt(dialog.Widget(), Background(dialog), *FileUriList({name}));
    dialog.EndDialog(IDOK);
  });
  // Shows that the checks in m_onDrop ran, and ran once.
  EXPECT_EQ(m_dropped.size(), 1u);
}

TEST_F(Drops, DropOfOnlyNonLocalUrlsIsRefused) {
  ProbeDialog dialog;
  AcceptDrops(dialog);
  RunModal(dialog, [&] {
    const auto data = UriList({"https://example.org/a.log", "sftp://host/b.log"});
    EXPECT_FALSE(DropAt(dialog.Widget(), Background(dialog), *data).entered);
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.drops, 0);
}

TEST_F(Drops, AreRefusedUnlessTheWindowAcceptsFiles) {
  ProbeDialog dialog;
  RunModal(dialog, [&] {
    // The same data is dropped three times; only the drop between TRUE and FALSE may be delivered,
    // so the count ends at 1.
    const auto data = FileUriList({m_files / "a.log"});
    EXPECT_FALSE(DropAt(dialog.Widget(), Background(dialog), *data).entered);
    dialog.DragAcceptFiles(TRUE);
    EXPECT_TRUE(DropAt(dialog.Widget(), Background(dialog), *data).dropped);
    dialog.DragAcceptFiles(FALSE);
    EXPECT_FALSE(DropAt(dialog.Widget(), Background(dialog), *data).entered);
    dialog.EndDialog(IDOK);
  });
  EXPECT_EQ(dialog.drops, 1);
}

TEST_F(Drops, OntoControlsReachTheDialogAndInsertNoText) {
  const std::string name = m_files / "a.log";
  ProbeDialog dialog;
  AcceptDrops(dialog);
  RunModal(dialog, [&] {
    auto& combo = dialog.Item<CComboBox>(IDC_SORTED_COMBO);
    auto& view = dialog.Item<CEdit>(IDC_VIEW);
    // Qt's edit widgets can take dropped text themselves, so both start with known text that an
    // insertion would change.
    combo.SetWindowText("typed");
    view.SetWindowText("shown\r\n");
    // The combo's inner line edit is the widget under the pointer, so it is the target, not the
    // combo.
    QWidget* editField = qobject_cast<QComboBox*>(dialog.Widget(IDC_SORTED_COMBO))->lineEdit();
    for (QWidget* target : {editField, dialog.Widget(IDC_VIEW), dialog.Widget(IDC_SORTED_LIST), dialog.Widget(IDOK)}) {
      const DropOutcome outcome = DropOnto(dialog.Widget(), target, *FileUriList({name}));
      EXPECT_TRUE(outcome.dropped) << target->metaObject()->className();
    }
    EXPECT_EQ(combo.GetWindowText(), "typed");
    EXPECT_EQ(view.GetWindowText(), "shown\r\n");
    dialog.EndDialog(IDOK);
  });
  // One drop for each of the four targets, so none was lost or delivered twice.
  EXPECT_EQ(m_dropped.size(), 4u);
  for (const auto& names : m_dropped) EXPECT_THAT(names, ElementsAre(name));
}

}  // namespace
