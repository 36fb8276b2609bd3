/*
 * Drives the file preview screen in real windows: its title and download button, a failed
 * download, the names offered for saving, and its reaction to reports from the viewer and to a
 * theme change. The items come from two helpers, one whose content has to be fetched from storage
 * and one that carries a workbook in memory. Saving goes through a globally installed file
 * selector, which the test replaces and then clears. The later tests share a fixture that keeps
 * one window and counts how often the viewer is built.
 */
#include "app/screens/files/file_preview_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/hostile_file_names.h"
#include "tests/support/run_loop.h"
#include "tests/support/xlsx_fixture.h"

namespace tessarel {
namespace {

// Starts from an inline item and swaps its content for a stored object. No bytes are set, so a
// download has to fetch them unless the caller fills them in first.
FileViewerItem storedItem(std::optional<std::string> name) {
  FileViewerItem item = FileViewerItem::inlineHtml("<p>Roof plan</p>", "f1", std::move(name));
  item.html.reset();
  // The last segment of this key, "abc", is the name a download falls back to when the item has
  // none that can be used.
  item.s3Object = std::make_shared<S3Object>("o1", "files", "content/sha256/abc");
  return item;
}

TEST(FilePreviewScreenTest, TheBarShowsTheNameElseFilePreviewAndDownloadOnlyWithAStoredObject) {
  TESSAREL_REQUIRE_DISPLAY();
  struct Case {
    FileViewerItem item;
    std::string title;
    bool download;
  };
  // The second row has a stored object but no name, and the third a name but no stored object, so
  // the title and the download button are shown to depend on different things.
  for (const Case& c :
       {Case{storedItem("Roof plan.pdf"), "Roof plan.pdf", true}, Case{storedItem(std::nullopt), "File preview", true},
        Case{FileViewerItem::inlineHtml("<p>Notes</p>", "h1", "notes.html"), "notes.html", false}}) {
    // Each round has its own window, which takes the managed screen with it at the end of the
    // round. No widget pointer may be kept for the next one.
    Gtk::Window window;
    window.set_default_size(1280, 800);
    auto* screen = Gtk::make_managed<FilePreviewScreen>(c.item, "");
    window.add(*screen);
    window.show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*screen)) << c.title;
    auto* title = test::findWidgetAs<Gtk::Label>(*screen, "file_preview_title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_text(), c.title);
    auto* download = test::findWidgetAs<Gtk::Button>(*screen, "file_preview_download");
    // The button has to exist in every case; without a stored object it is insensitive rather than
    // absent.
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->get_sensitive(), c.download) << c.title;
    EXPECT_EQ(download->get_tooltip_text(), "Download");
    EXPECT_NE(test::findWidgetByName(*screen, "file_viewer"), nullptr);
    EXPECT_NE(test::findWidgetByName(*screen, "file_preview_back"), nullptr);
    if (c.title == "notes.html") {
      EXPECT_TRUE(test::saveScreenshot(*screen, "file_preview"));
    }
  }
}

TEST(FilePreviewScreenTest, AFailedDownloadSaysSoAndThePreviewStays) {
  TESSAREL_REQUIRE_DISPLAY();
  Gtk::Window window;
  window.set_default_size(1280, 800);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  // No object storage is installed here: fetching the stored object fails.
  auto* screen = Gtk::make_managed<FilePreviewScreen>(storedItem("Roof plan.pdf"), "");
  overlay->add(*screen);
  window.add(*overlay);
  window.show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(*screen));
  test::findWidgetAs<Gtk::Button>(*screen, "file_preview_download")->clicked();

  // The text is copied out while the toast is up, so the checks below do not depend on the toast
  // still being there.
  std::string said;
  ASSERT_TRUE(test::runLoopUntil([&] {
    for (const std::string& shown : test::toastTexts(window)) {
      if (shown.starts_with("Download failed: ")) said = shown;
    }
    return !said.empty();
  }));
  // A message longer than its prefix proves that some reason follows it, without tying the test to
  // the wording of the storage error.
  EXPECT_GT(said.size(), std::string("Download failed: ").size()) << "the error is named";
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*screen, "file_preview_title")->get_text(), "Roof plan.pdf");
  // The button is sensitive again after the failure, so the user can try once more.
  EXPECT_TRUE(test::findWidgetAs<Gtk::Button>(*screen, "file_preview_download")->get_sensitive());
}

TEST(FilePreviewScreenTest, EveryHostileNameIsOfferedForSavingAsOneSafeFileName) {
  TESSAREL_REQUIRE_DISPLAY();
  // The transport records the offered names in place of a real save dialog. It is declared before
  // the selector that refers to it, and so outlives it.
  test::ChosenFilesTransport transport;
  platform::FileSelectorClient selector(transport);
  InstalledFileSelector::install(&selector);
  Gtk::Window window;
  window.set_default_size(1280, 800);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  window.add(*overlay);
  for (const test::HostileFileName& row : test::hostileFileNames()) {
    SCOPED_TRACE(row.label);
    FileViewerItem item = storedItem(row.name);
    // With the bytes already in the object the download needs no storage, which leaves the file
    // name as the only thing that varies between rows.
    item.s3Object->bytes = std::make_shared<const S3Object::Bytes>(S3Object::Bytes{'x'});
    // The screen is owned here and not by the overlay, so it is destroyed at the end of each
    // round. It is taken out of the overlay first, which makes room for the next one, as the
    // overlay holds a single main child.
    auto screen = std::make_unique<FilePreviewScreen>(std::move(item), "");
    overlay->add(*screen);
    window.show_all();
    // The count is taken before the click, so the wait ends only on this row's save and back()
    // cannot be the name from an earlier row.
    const std::size_t before = transport.saved.size();
    test::findWidgetAs<Gtk::Button>(*screen, "file_preview_download")->clicked();
    ASSERT_TRUE(test::runLoopUntil([&] { return transport.saved.size() > before; }));
    // Without a name of its own the stored object's key names it.
    EXPECT_EQ(transport.saved.back(), row.safe.empty() ? "abc" : row.safe);
    overlay->remove();
  }
  // The installed pointer refers to a selector local to this test, so it has to be cleared before
  // that selector goes out of scope.
  InstalledFileSelector::install(nullptr);
}

// A workbook of three sheets held in memory, as a file of the library.
FileViewerItem workbookItem() {
  // Only A1 of the first sheet has text. The theme test relies on that when it samples the middle
  // of the grid as an empty cell.
  const S3Object::Bytes workbook =
      test::XlsxFixture::workbook({{"Doors", "<row><c r=\"A1\" t=\"inlineStr\"><is><t>Door</t></is></c></row>"},
                                   {"Windows", ""},
                                   {"Floors", ""}})
          .bytes();
  auto object = std::make_shared<S3Object>("o-x", "files", "content/sha256/x");
  object->bytes = std::make_shared<const S3Object::Bytes>(workbook);
  return FileViewerItem::fromAssessmentFile(std::make_shared<AssessmentFile>(object, "x-1", "Finishes.xlsx"));
}

class FilePreviewWindowTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // TearDown() also runs when SetUp() ended early. The window is then still null and the theme
    // was never touched, so there is nothing to restore.
    if (window_) (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::light});
  }

  // The returned screen belongs to the window, so the reference and screen_ are good only while
  // window_ holds this window. A second call would replace it and destroy the earlier screen.
  FilePreviewScreen& show(FileViewerItem item) {
    // Made here, not with the fixture: the toolkit is set up by the display check.
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    screen_ = Gtk::make_managed<FilePreviewScreen>(std::move(item), "");
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*screen_);
    window_->add(*overlay);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*screen_));
    return *screen_;
  }
  // Events are handled on both sides of the painted frame, so work queued while painting is also
  // done before a test looks at the result.
  void settle() {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_);
    test::pumpEvents();
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }

  std::unique_ptr<Gtk::Window> window_;
  FilePreviewScreen* screen_ = nullptr;
};

TEST_F(FilePreviewWindowTest, AReportedSheetCountOrSheetListRebuildsOnlyWhenItDiffers) {
  FilePreviewScreen& screen = show(workbookItem());
  // Built once, then once for each first report of the workbook: three sheets, and their names.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("spreadsheet_grid") != nullptr && screen.viewerBuilds() == 3; }))
      << screen.viewerBuilds();
  // The loop runs on after the third build so that a further one, set off by the rebuilt viewer's
  // own reports, would show up in the next check.
  settle();
  EXPECT_EQ(screen.viewerBuilds(), 3) << "the viewer's own reports do not come back after a rebuild";
  // The addresses are kept to compare later: finding the same pointer means the widget stayed in
  // place and was not replaced by a new one.
  Gtk::Widget* grid = find("spreadsheet_grid");
  Gtk::Widget* toolbar = find("file_viewer_toolbar_badge");

  struct Case {
    const char* report;
    int count;  // 0: a sheet list instead
    std::vector<std::string> names;
    int builds;
  };
  // The rows depend on their order, since each report is compared with the one before and the
  // builds add up. Three sheets are known at 3 builds, a count of 4 makes it 4, and the shorter
  // list makes it 5. Each repeat leaves the number alone.
  for (const Case& c :
       {Case{"the same count", 3, {}, 3}, Case{"the same sheets", 0, {"Doors", "Windows", "Floors"}, 3},
        Case{"another count", 4, {}, 4}, Case{"that count again", 4, {}, 4},
        Case{"other sheets", 0, {"Doors", "Windows"}, 5}, Case{"those sheets again", 0, {"Doors", "Windows"}, 5}}) {
    if (c.count > 0) {
      screen.recordPageCount(c.count);
    } else {
      screen.recordSheetNames(c.names);
    }
    settle();
    EXPECT_EQ(screen.viewerBuilds(), c.builds) << c.report;
    // What the viewer shows stays as it is: the same file at the same page.
    EXPECT_EQ(find("spreadsheet_grid"), grid) << c.report;
    EXPECT_EQ(find("file_viewer_toolbar_badge"), toolbar) << c.report;
  }
  EXPECT_EQ(screen.currentPage(), 0);
}

TEST_F(FilePreviewWindowTest, SwitchingTheThemeWhileAPreviewIsShownRecoloursIt) {
  FilePreviewScreen& screen = show(workbookItem());
  ASSERT_TRUE(test::runLoopUntil([&] { return find("spreadsheet_grid") != nullptr; }));
  // Going back to light at the end shows that the colours also return, not only that dark can be
  // applied once.
  for (const Brightness brightness : {Brightness::light, Brightness::dark, Brightness::light}) {
    (void)ThemeStyleProvider::applyToScreen({.brightness = brightness});
    settle();
    settle();
    const std::string name =
        brightness == Brightness::dark ? "file_preview_workbook_1280_dark" : "file_preview_workbook_1280";
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
    // The bar and the sheet's empty cells, on the page colour of the theme now shown (the screen fills the window).
    const auto image = test::renderWidget(*window_);
    ASSERT_TRUE(image);
    // The mask drops the alpha byte, here and on the pixel below, so only red, green and blue are
    // compared.
    const std::uint32_t page = ThemeStyleProvider::currentTheme().colorScheme.surface.argb & 0xFFFFFF;
    // In a screen of 1280 by 800 these are the points (640, 10) in the bar and (640, 400) in the
    // grid.
    for (const auto& [x, y] : {std::pair{screen.get_allocated_width() / 2, 10},
                               std::pair{screen.get_allocated_width() / 2, screen.get_allocated_height() / 2}}) {
      EXPECT_EQ(test::pixelAt(image, x, y) & 0xFFFFFF, page) << name << " at " << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace tessarel
