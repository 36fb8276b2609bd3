/*
 * Builds the details panel for one image or file entry and checks which facts, text blocks and
 * buttons it offers. Which buttons appear depends on the entry, the capabilities and the callbacks
 * together, so the tests vary one of these while the others allow everything. Widgets are looked
 * up by name, and absence counts as a result as much as text does. Button presses are recorded in
 * a list that the callbacks hold by reference, so the list has to outlive the panel.
 */
#include "shared/src/widgets/files/files_details_panel.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/widgets/files/file_icon_badge.h"
#include "shared/src/widgets/line_icon.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

ThemeData detailsTheme() { return AppTheme::build(std::nullopt, Brightness::light, kDefaultAppStyle, 1.0); }

// A missing label gives a marker instead of failing, so the mismatch shows up in the comparison at
// the call.
std::string detailsText(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<none>";
}

bool shows(Gtk::Widget& root, const std::string& name) { return test::findWidgetByName(root, name) != nullptr; }

// The callbacks keep a reference to `ran`, so the caller declares the list before the panel that
// receives them.
FilesCallbacks everyCallback(std::vector<std::string>& ran) {
  FilesCallbacks callbacks;
  callbacks.onOpenEntry = [&ran](Gtk::Widget&, const FilesEntry&) { ran.push_back("open"); };
  callbacks.onShareFile = [&ran](Gtk::Widget&, std::shared_ptr<AssessmentFile>) { ran.push_back("share"); };
  callbacks.onReindexFile = [&ran](Gtk::Widget&, const AssessmentFile&) {
    ran.push_back("reindex");
    // An already completed future lets the reindex press finish without an event loop.
    return platform::Future<void>::ready();
  };
  callbacks.onDeleteEntry = [&ran](Gtk::Widget&, const FilesEntry&) { ran.push_back("delete"); };
  return callbacks;
}

// With everything allowed here, a button that is missing in a test is missing because of the
// entry, its callbacks or a narrower rule.
const FilesCapabilities kEverything{.canDelete = true, .canShare = true, .canReindex = true};

TEST(FilesDetailsPanelTest, AnImageReadsImageWithThePurpleBadgeAndOffersNoShareOrReindex) {
  TESSAREL_REQUIRE_DISPLAY();
  auto image = std::make_shared<AssessmentImage>();
  image->id = "i1";
  // Both the key and the content type say PDF, yet the panel must still read "Image": the kind of
  // entry decides, not the stored object's type.
  image->image = std::make_shared<S3Object>("o1", "bucket", "img/site.pdf");
  image->image->contentType = "application/pdf";
  std::vector<std::string> ran;
  FilesDetailsPanel panel(detailsTheme(), FilesEntry{.item = image}, kEverything, everyCallback(ran), nullptr);
  EXPECT_EQ(detailsText(panel, "files_details_type"), "Image");
  auto* badge = test::findWidgetAs<FileIconBadge>(panel, "files_details_badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->glyph().get_label(),
            lineIconMarkup(U'\uE0F6', 22, FileTypeUtils::fileTypeColor(SupportedFileType::image)));
  EXPECT_TRUE(shows(panel, "files_details_open"));
  EXPECT_FALSE(shows(panel, "files_details_share"));
  EXPECT_FALSE(shows(panel, "files_details_reindex"));
  EXPECT_TRUE(shows(panel, "files_details_delete"));
  // Neither a size nor a date was set on the image, and the panel says so in words instead of
  // showing zero or an empty row.
  EXPECT_EQ(detailsText(panel, "files_details_size"), "Unknown");
  EXPECT_EQ(detailsText(panel, "files_details_date"), "Unknown");
  int width = 0;
  int height = 0;
  panel.get_size_request(width, height);
  EXPECT_EQ(width, 320);
}

TEST(FilesDetailsPanelTest, AFileShowsItsFactsBlocksAndAllowedActions) {
  TESSAREL_REQUIRE_DISPLAY();
  auto object = std::make_shared<S3Object>("o2", "bucket", "user/u1/plan.pdf");
  // 2048 bytes / 1024 = 2, shown below with one decimal as "2.0 KB".
  object->size = 2048;
  auto file = std::make_shared<AssessmentFile>(object, "f2", "Plan.pdf");
  file->path = "Plans/2024";
  // Built as local time, so the expected "14:07" doesn't depend on the time zone of the machine.
  file->createdAt = DateTime::local(2024, 3, 5, 14, 7);
  // Only whitespace, which must count as no description; the summary below has text and must lose
  // just its outer spaces.
  file->description = " \n ";
  file->summary = "  Ground floor layout. ";
  std::vector<std::string> ran;
  int closed = 0;
  FilesDetailsPanel panel(detailsTheme(), FilesEntry{.item = file}, kEverything, everyCallback(ran), [&] { ++closed; });
  EXPECT_EQ(detailsText(panel, "files_details_name"), "Plan.pdf");
  EXPECT_EQ(detailsText(panel, "files_details_path"), "Plans/2024");
  EXPECT_EQ(detailsText(panel, "files_details_type"), "PDF");
  EXPECT_EQ(detailsText(panel, "files_details_size"), "2.0 KB");
  EXPECT_EQ(detailsText(panel, "files_details_date"), "5 Mar 2024 14:07");
  EXPECT_FALSE(shows(panel, "files_details_description")) << "a blank description has no block";
  EXPECT_EQ(detailsText(panel, "files_details_summary"), "Ground floor layout.");
  // The order matters, since `ran` is compared as a sequence. Close is pressed last and adds to
  // its own counter, so it leaves no entry in the list.
  for (const char* name : {"files_details_open", "files_details_share", "files_details_reindex", "files_details_delete",
                           "files_details_close"}) {
    auto* button = test::findWidgetAs<Gtk::Button>(panel, name);
    ASSERT_NE(button, nullptr) << name;
    // Emits the button's signal directly, which works although this panel was never put in a
    // window.
    button->clicked();
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"open", "share", "reindex", "delete"}));
  EXPECT_EQ(closed, 1);

  FilesCapabilities guarded = kEverything;
  // The general permission to delete stays on, so this shows that a refusal for the single entry
  // is enough to remove the button.
  guarded.canDeleteEntry = [](const FilesEntry&) { return false; };
  FilesDetailsPanel undeletable(detailsTheme(), FilesEntry{.item = file}, guarded, everyCallback(ran), nullptr);
  EXPECT_FALSE(shows(undeletable, "files_details_delete"));
  // The panels share this file object, so the path is emptied only now, after the checks that need
  // it; the next panel is built from the changed file.
  file->path = std::string();
  // Every capability is granted but no callback is given, and the open button must then be absent.
  FilesDetailsPanel pathless(detailsTheme(), FilesEntry{.item = file}, kEverything, {}, nullptr);
  EXPECT_FALSE(shows(pathless, "files_details_path"));
  EXPECT_FALSE(shows(pathless, "files_details_open"));
}

TEST(FilesDetailsPanelTest, ThePanelDrawsInAWindow) {
  TESSAREL_REQUIRE_DISPLAY();
  auto object = std::make_shared<S3Object>("o3", "bucket", "user/u1/survey.docx");
  object->size = 48'211;
  auto file = std::make_shared<AssessmentFile>(object, "f3", "Site survey.docx");
  file->path = "Plans/2024";
  file->createdAt = DateTime::local(2024, 6, 12, 9, 30);
  file->description = "Survey of the north wing before the roof works.";
  file->summary = "Three storeys, slate roof, two chimneys in poor repair.";
  std::vector<std::string> ran;
  Gtk::Window window;
  window.set_default_size(340, 520);
  // Declared after the window, so the panel is destroyed first and leaves its container while that
  // still exists.
  FilesDetailsPanel panel(detailsTheme(), FilesEntry{.item = file}, kEverything, everyCallback(ran), [] {});
  window.add(panel);
  window.show_all();
  EXPECT_TRUE(test::saveScreenshot(panel, "files_details"));
}

}  // namespace
}  // namespace tessarel
