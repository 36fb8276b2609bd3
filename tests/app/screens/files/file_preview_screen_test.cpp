#include "app/screens/files/file_preview_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/s3_object.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

FileViewerItem storedItem(std::optional<std::string> name) {
  FileViewerItem item = FileViewerItem::inlineHtml("<p>Roof plan</p>", "f1", std::move(name));
  item.html.reset();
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
  for (const Case& c :
       {Case{storedItem("Roof plan.pdf"), "Roof plan.pdf", true}, Case{storedItem(std::nullopt), "File preview", true},
        Case{FileViewerItem::inlineHtml("<p>Notes</p>", "h1", "notes.html"), "notes.html", false}}) {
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

  std::string said;
  ASSERT_TRUE(test::runLoopUntil([&] {
    for (const std::string& shown : test::toastTexts(window)) {
      if (shown.starts_with("Download failed: ")) said = shown;
    }
    return !said.empty();
  }));
  EXPECT_GT(said.size(), std::string("Download failed: ").size()) << "the error is named";
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*screen, "file_preview_title")->get_text(), "Roof plan.pdf");
  EXPECT_TRUE(test::findWidgetAs<Gtk::Button>(*screen, "file_preview_download")->get_sensitive());
}

}  // namespace
}  // namespace tessarel
