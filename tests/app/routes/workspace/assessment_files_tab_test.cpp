// An assessment's Files tab in the whole application, as the demo account over the development backend's seed: its
// images and files in two sections, a photo that items depend on deleted only after the cascade question, another
// deleted at once, a document taken out of the assessment after asking, picked files uploaded into it, and a
// selection of images alone shared with nothing, at 1280 and on a narrow window; files of other assessments attached
// through the picker, which leaves out the assessment's own, and its ways of adding kept from a user who cannot edit;
// a file's preview opened with the assessment.

#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/screens/files/file_preview_screen.h"
#include "app/widgets/files/assessment_files_content.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/widgets/files/files_view.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/sandbox.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::assessment_files_tab_test {
namespace {

using test::kBound;
using test::runLoopUntil;

using test::firstWidget;
using test::labelText;

std::string sandboxFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = test::sandboxDir() / "assessment_files_tab" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

constexpr const char* kDependedOnPhoto = "Bedroom 2 ceiling";
constexpr const char* kCascadeText =
    "This image has 2 damage item(s) and 5 line item(s) totaling $1,234.50. Deleting the image will also remove them.";

class AssessmentFilesTabTest : public test::SignedInWindowTest {
 protected:
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    settle();
  }
  void settle() {
    (void)runLoopUntil([] { return !g_main_context_pending(nullptr); }, kBound);
  }
  FilesView& view() { return findAs<AssessmentFilesContent>("assessment_files_content")->view(); }
  // The mapped tile (a row or a card, of a file or an image) of the entry of that name.
  Gtk::Widget* tileOf(const std::string& name) {
    return firstWidget(*window_, [&](Gtk::Widget& widget) {
      const std::string kind = widget.get_name();
      if ((kind != "file_tile" && kind != "image_tile") || !widget.get_mapped()) return false;
      return labelText(test::findWidgetByName(widget, kind + "_name")) == name;
    });
  }
  // asm-1001's Files tab at `width`, once its seeded entries show.
  void openFilesTab(int width) {
    // Under the chat's overlay, as the application mounts a page without a shell: the dialogs open there.
    show(test::kWorkspace, true);
    resizeTo(width);
    const std::string tab = width < 768 ? "mobile_tab_files" : "assessment_header_tab_files";
    ASSERT_TRUE(clickOnScreenUntil(tab, [this] { return laidOut("assessment_files_content"); }));
    ASSERT_TRUE(runLoopUntil([this] { return tileOf("Roof plan sketch.pdf") != nullptr; }, kBound))
        << "the seeded files";
    settle();
  }
  // Selects the entry and presses the details panel's delete.
  void deleteFromDetails(const std::string& name) {
    ASSERT_TRUE(runLoopUntil([&] { return tileOf(name) != nullptr; }, kBound)) << name;
    ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *tileOf(name); },
                                   [this] { return laidOut("files_details_delete"); }))
        << name;
    press("files_details_delete");
  }
  std::size_t sectionSize(const std::string& title) {
    for (const FilesSection& section : view().data().sections) {
      if (section.title == title) return section.entries.size();
    }
    return 0;
  }
};

TEST_F(AssessmentFilesTabTest, ImagesAndFilesShowAndAPhotoWithItemsGoesOnlyAfterTheCascadeQuestion) {
  test::ToastWatch toasts;
  ASSERT_NO_FATAL_FAILURE(openFilesTab(1280));
  ASSERT_EQ(view().data().sections.size(), 2u);
  EXPECT_EQ(view().data().sections[0].title, "Images");
  EXPECT_EQ(view().data().sections[1].title, "Files");
  const std::size_t images = sectionSize("Images");
  EXPECT_EQ(images, 6u);
  EXPECT_EQ(sectionSize("Files"), 2u);
  EXPECT_TRUE(find("files_source_0") || find("files_add_button")) << "the owner may add files held elsewhere";
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_assessment_tab_1280"));

  ASSERT_NO_FATAL_FAILURE(deleteFromDetails(kDependedOnPhoto));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("assessment_files_delete_image_confirm"); }, kBound));
  EXPECT_EQ(labelText(find("assessment_files_delete_image_title")), "Delete Image");
  EXPECT_EQ(labelText(find("assessment_files_delete_image_message")), kCascadeText);
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_cascade_1280"));
  EXPECT_NE(backend_.store().find("images", "im1001-2"), nullptr) << "nothing deleted before the answer";
  press("assessment_files_delete_image_confirm");
  ASSERT_TRUE(toasts.saw("Image deleted.", kBound));
  EXPECT_EQ(backend_.store().find("images", "im1001-2"), nullptr);
  ASSERT_TRUE(runLoopUntil([&] { return sectionSize("Images") == images - 1; }, kBound));

  // A photo nothing depends on goes at once.
  {
    test::ToastWatch again;
    ASSERT_NO_FATAL_FAILURE(deleteFromDetails("Front gutter"));
    EXPECT_TRUE(again.saw("Image deleted.", kBound));
    ASSERT_TRUE(runLoopUntil([&] { return sectionSize("Images") == images - 2; }, kBound));
    EXPECT_FALSE(find("assessment_files_delete_image_confirm"));
    EXPECT_EQ(backend_.store().find("images", "im1001-4"), nullptr);
  }

  // A document leaves the assessment after asking, and stays the user's.
  ASSERT_NO_FATAL_FAILURE(deleteFromDetails("Roof plan sketch.pdf"));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("assessment_files_remove_file_confirm"); }, kBound));
  EXPECT_EQ(labelText(find("assessment_files_remove_file_message")),
            "Remove \"Roof plan sketch.pdf\" from this assessment? The file will stay in your Files library.");
  press("assessment_files_remove_file_confirm");
  ASSERT_TRUE(toasts.saw("File removed from assessment.", kBound));
  ASSERT_TRUE(runLoopUntil([&] { return sectionSize("Files") == 1u; }, kBound));
}

TEST_F(AssessmentFilesTabTest, OnANarrowWindowPickedFilesGoUpAnImagesOnlySelectionSharesNothingAndTheCascadeIsAsked) {
  test::ToastWatch toasts;
  test::ChosenFilesTransport transport;
  platform::FileSelectorClient selector(transport);
  InstalledFileSelector::install(&selector);
  transport.chosen = {sandboxFile("ROOF.JPG", "\xFF\xD8\xFF roof"), sandboxFile("x.pdf", "%PDF-1.4 x")};
  ASSERT_NO_FATAL_FAILURE(openFilesTab(767));
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_assessment_tab_767"));
  const std::size_t images = sectionSize("Images");
  const std::size_t files = sectionSize("Files");

  // A narrow browser gathers its ways of adding under "Add", the upload first.
  ASSERT_TRUE(clickOnScreenUntil("files_add_button", [this] { return laidOut("files_add_0"); }));
  press("files_add_0");
  ASSERT_TRUE(toasts.saw("Uploaded 2 files successfully.", kBound));
  ASSERT_TRUE(
      runLoopUntil([&] { return sectionSize("Images") == images + 1 && sectionSize("Files") == files + 1; }, kBound));
  EXPECT_TRUE(runLoopUntil([this] { return tileOf("ROOF.JPG") != nullptr; }, kBound)) << "an image";
  InstalledFileSelector::install(nullptr);

  // A selection of images alone has nothing to share.
  const auto partOf = [this](const std::string& name, const std::string& part) -> Gtk::Widget* {
    Gtk::Widget* tile = tileOf(name);
    return tile ? test::findWidgetByName(*tile, part) : nullptr;
  };
  ASSERT_TRUE(runLoopUntil([&] { return partOf("Front gutter", "image_tile_check") != nullptr; }, kBound));
  ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *partOf("Front gutter", "image_tile_check"); },
                                 [this] { return laidOut("files_share_selection"); }));
  press("files_share_selection");
  EXPECT_TRUE(toasts.saw("Select at least one file to share.", kBound));
  EXPECT_FALSE(find("share_dialog_title"));
  press("files_clear_selection");

  ASSERT_TRUE(runLoopUntil([&] { return partOf(kDependedOnPhoto, "image_tile_delete") != nullptr; }, kBound));
  ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *partOf(kDependedOnPhoto, "image_tile_delete"); },
                                 [this] { return laidOut("assessment_files_delete_image_confirm"); }));
  EXPECT_EQ(labelText(find("assessment_files_delete_image_message")), kCascadeText);
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_cascade_767"));
  press("assessment_files_delete_image_cancel");
  settle();
  EXPECT_NE(backend_.store().find("images", "im1001-2"), nullptr) << "cancelled: nothing deleted";
}

// "From Assessments" offers the files of the user's other assessments, never this one's, and attaches what is picked.
TEST_F(AssessmentFilesTabTest, TheAssessmentPickerLeavesOutThisAssessmentsFilesAndSaysHowManyWereAdded) {
  test::ToastWatch toasts;
  ASSERT_NO_FATAL_FAILURE(openFilesTab(1280));
  const std::size_t files = sectionSize("Files");
  const auto row = [this](const std::string& id) {
    return findAs<Gtk::CheckButton>("assessment_file_picker_file_" + id);
  };
  struct Pick {
    std::vector<std::string> ids;
    const char* said;
  };
  std::size_t added = 0;
  for (const Pick& pick :
       {Pick{{"file-1002-1"}, "1 file added"}, Pick{{"file-1003-1", "file-1007-1"}, "2 files added"}}) {
    SCOPED_TRACE(pick.said);
    ASSERT_TRUE(clickOnScreenUntil("files_source_0", [this] { return laidOut("assessment_file_picker_confirm"); }));
    ASSERT_TRUE(runLoopUntil([&] { return row("file-1002-1") != nullptr; }, kBound)) << "the other assessments' files";
    EXPECT_EQ(row("file-1001-1"), nullptr) << "this assessment's own files are not offered";
    EXPECT_EQ(row("file-1001-2"), nullptr);
    if (added == 0) {
      settle();
      EXPECT_TRUE(test::saveScreenshot(*window_, "files_assessment_picker_1280"));
    }
    for (const std::string& id : pick.ids) {
      ASSERT_NE(row(id), nullptr) << id;
      row(id)->set_active(true);
    }
    press("assessment_file_picker_confirm");
    EXPECT_TRUE(toasts.saw(pick.said, kBound));
    added += pick.ids.size();
    EXPECT_TRUE(runLoopUntil([&] { return sectionSize("Files") == files + added; }, kBound)) << "read again";
  }
}

// An attach the backend refuses says why and adds nothing.
TEST_F(AssessmentFilesTabTest, ARefusedAttachSaysWhyAndAddsNothing) {
  test::ToastWatch toasts;
  ASSERT_NO_FATAL_FAILURE(openFilesTab(1280));
  const std::size_t files = sectionSize("Files");
  backend_.rest().respond("POST", "/go-api/assessments/asm-1001/files/attach", 422,
                          R"({"error":"The file is being moved"})");
  ASSERT_TRUE(clickOnScreenUntil("files_source_0", [this] { return laidOut("assessment_file_picker_confirm"); }));
  const std::string row = "assessment_file_picker_file_file-1002-1";
  ASSERT_TRUE(runLoopUntil([&] { return find(row) != nullptr; }, kBound));
  findAs<Gtk::CheckButton>(row)->set_active(true);
  press("assessment_file_picker_confirm");
  EXPECT_TRUE(toasts.saw(
      "Failed to add existing files to this assessment: ApiError: The file is being moved (code: HTTP_422)", kBound));
  settle();
  EXPECT_EQ(sectionSize("Files"), files);
  EXPECT_FALSE(laidOut("files_busy_overlay")) << "no longer busy";
}

// Only an editor of the assessment is offered the files held elsewhere; uploading stays.
TEST_F(AssessmentFilesTabTest, AUserWhoCannotEditTheAssessmentIsNotOfferedFilesHeldElsewhere) {
  ASSERT_NE(backend_.store().update("userRoles", "role-asm-1001", Json::parse(R"({"role":"VIEWER"})")), nullptr);
  for (const int width : {1280, 767}) {
    SCOPED_TRACE(width);
    ASSERT_NO_FATAL_FAILURE(openFilesTab(width));
    EXPECT_FALSE(find("files_source_0"));
    EXPECT_FALSE(find("files_add_button")) << "one way of adding left: no menu";
    EXPECT_TRUE(laidOut("files_upload_button"));
  }
}

// On a narrow window a file's preview page opens from the details panel with the file and its assessment.
TEST_F(AssessmentFilesTabTest, OnANarrowWindowAFilesPreviewOpensWithTheFileAndItsAssessment) {
  ASSERT_NO_FATAL_FAILURE(openFilesTab(767));
  ASSERT_TRUE(clickOnScreenUntil([this]() -> Gtk::Widget& { return *tileOf("Roof plan sketch.pdf"); },
                                 [this] { return laidOut("files_details_open"); }));
  ASSERT_TRUE(clickOnScreenUntil("files_details_open", [this] { return laidOut("file_preview_page"); }));
  EXPECT_EQ(location(), "/file-preview");
  auto* preview = findAs<FilePreviewScreen>("file_preview_page");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->item().id, "file-1001-2");
  EXPECT_EQ(preview->item().name, "Roof plan sketch.pdf");
  EXPECT_EQ(preview->assessmentId(), "asm-1001");
}

}  // namespace
}  // namespace tessarel::assessment_files_tab_test
