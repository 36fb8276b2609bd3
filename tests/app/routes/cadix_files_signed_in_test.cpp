// The module's own files as the demo account meets them against the development backend: the user's files by folder
// and project, deleting, and the preview of each seeded kind of stored file.

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/html_summary_view.h"
#include "app/widgets/interactive_html/interactive_html_view.h"
#include "hub/models/file_preview_item.h"
#include "hub/screens/file_preview_screen.h"
#include "hub/screens/file_previews.h"
#include "hub/screens/spreadsheet_preview.h"
#include "hub/screens/user_files_screen.h"
#include "platform/channels/file_selector_client.h"
#include "platform/pdf/pdf_page_view.h"
#include "platform/webview/web_view.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/widgets/files/files_view.h"
#include "shared/src/widgets/files/image_canvas.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/sandbox.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::cadix_files_signed_in_test {
namespace {

using cadix::FilePreviewItem;
using test::kBound;
using test::runLoopUntil;

// Serves both as the name on the folder's tile and as the `path` value stored with its files,
// which is how the upload test counts them.
constexpr const char* kSamples = "Preview samples";

using test::firstWidget;
using test::labelText;

// The whole label text has to match, so a search for "Files" is not satisfied by a longer label
// that contains the word.
bool holdsText(Gtk::Widget& root, const std::string& text) {
  return firstWidget(root, [&](Gtk::Widget& part) { return labelText(&part) == text; }) != nullptr;
}

class CadixFilesSignedInTest : public test::SignedInWindowTest {
 protected:
  // The selectors the tests install live in the test body and are gone by now, so the earlier
  // pointer has to be put back before anything else asks for the installed one.
  void TearDown() override {
    InstalledFileSelector::install(previousSelector_);
    test::SignedInWindowTest::TearDown();
  }
  void resizeTo(int width) {
    // A resize is only a request to the window system, so the helper waits for the width actually
    // allocated and reports both widths when they differ.
    window_->resize(width, 900);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, std::chrono::seconds(10)))
        << width << " asked, " << window_->get_allocated_width() << " given";
    settle();
  }
  // Runs the main loop until no source is pending. The result is dropped on purpose: a loop that
  // stays busy for the whole bound is not a failure in itself.
  void settle() {
    (void)runLoopUntil([] { return !g_main_context_pending(nullptr); }, kBound);
  }
  // Dereferences the lookup, so the screen must already be shown; data() and the navigation checks
  // depend on that too.
  cadix::UserFilesScreen& screen() { return *findAs<cadix::UserFilesScreen>("user_files_screen"); }
  const FilesData& data() { return screen().view().data(); }
  std::vector<std::string> folderNames() {
    std::vector<std::string> names;
    for (const FolderItem& folder : data().folders) names.push_back(folder.name);
    return names;
  }
  // Empty at the root; deeper levels start with "Files".
  std::vector<std::string> crumbs() {
    std::vector<std::string> names;
    for (const FolderItem& folder : data().breadcrumbs) names.push_back(folder.name);
    return names;
  }
  // The tile (a folder's or a file's) showing that name.
  Gtk::Widget* tileOf(const std::string& name) {
    // Looks the tile up afresh at each call and gives null when no mapped tile has the name.
    // Callers should not keep the pointer across a reload of the listing, which may replace the
    // tiles.
    return firstWidget(*window_, [&](Gtk::Widget& widget) {
      const std::string kind = widget.get_name();
      return (kind == "folder_tile" || kind == "file_tile") && widget.get_mapped() && holdsText(widget, name);
    });
  }
  // The directory panel's row of that name, on wide layouts.
  Gtk::Widget* directoryRow(const std::string& name) {
    Gtk::Widget* panel = find("files_directory_panel");
    // An unmapped panel counts as no panel, which lets openFolder() fall back to the tile on a
    // narrow layout.
    if (!panel || !panel->get_mapped()) return nullptr;
    return firstWidget(*panel, [&](Gtk::Widget& row) {
      return row.get_name() == "files_directory_row" && row.get_mapped() && holdsText(row, name);
    });
  }
  // A folder by its row in the directory panel where there is one, else by its tile.
  void openFolder(const std::string& name, const std::function<bool()>& done) {
    ASSERT_TRUE(runLoopUntil([&] { return directoryRow(name) || tileOf(name); }, kBound)) << name;
    // The target is passed as a function, so it is looked up again when the click is tried again
    // and a widget from an earlier listing is not reused. The click counts as done when `done`
    // holds, usually once the navigation has reached the expected level.
    ASSERT_TRUE(clickOnScreenUntil(
        [&]() -> Gtk::Widget& {
          Gtk::Widget* row = directoryRow(name);
          return row ? *row : *tileOf(name);
        },
        done))
        << name;
    settle();
  }
  // Scrolls the listing so that the tile of that name is at its top.
  void reveal(const std::string& name) {
    // The tile must exist, which openTile() makes sure of by waiting for it first.
    Gtk::Widget* tile = tileOf(name);
    for (Gtk::Widget* above = tile->get_parent(); above; above = above->get_parent()) {
      auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(above);
      if (!scroller) continue;
      int x = 0;
      int y = 0;
      // The offset is measured against the scrolled content and not the visible window, so it can
      // be used directly as the scroll value. GTK clamps it to the range, so a tile near the end
      // stops lower than the top.
      if (tile->translate_coordinates(*scroller->get_child(), 0, 0, x, y)) scroller->get_vadjustment()->set_value(y);
      break;
    }
    settle();
  }
  void openTile(const std::string& name, const std::function<bool()>& done) {
    ASSERT_TRUE(runLoopUntil([&] { return tileOf(name) != nullptr; }, kBound)) << name;
    // A tile below the visible part cannot be clicked on screen, so the scrolling has to come
    // before the click.
    reveal(name);
    ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *tileOf(name); }, done)) << name;
    settle();
  }
  // Taps the file's tile until the details panel shows it (a wide layout focuses a tapped file there).
  void focusFile(const std::string& name) {
    openTile(name, [this, name] {
      Gtk::Widget* panel = find("files_details_panel");
      // The name is compared as well, because the panel may still show the file focused before
      // this one.
      return panel && panel->get_mapped() && labelText(find("files_details_name")) == name;
    });
  }
  // The files page at `width` once the seeded files show.
  void openFiles(int width = 1280) {
    show("/cadix/files");
    shown("user_files_screen");
    resizeTo(width);
    // The screen appears before its files have loaded, so the folders are what the tests wait for.
    ASSERT_TRUE(runLoopUntil([this] { return !data().folders.empty(); }, kBound)) << "the seeded files";
    settle();
  }
  // The seeded user file of that id as the module's preview item.
  FilePreviewItem seeded(const std::string& id) {
    // The subscription is held for the whole function, so the provider has a listener while its
    // value loads.
    platform::ProviderSubscription held = container_.listen(userFilesProvider, [](auto&&...) {});
    const bool loaded = runLoopUntil([&] { return container_.read(userFilesProvider).value() != nullptr; }, kBound);
    // EXPECT and not ASSERT, since the function returns a value and googletest's fatal assertions
    // work only in functions returning void. An unknown id likewise adds a failure and returns an
    // empty item.
    EXPECT_TRUE(loaded);
    for (const auto& file : *container_.read(userFilesProvider).value()) {
      if (file && file->id == id) return FilePreviewItem::fromAssessmentFile(*file);
    }
    ADD_FAILURE() << "no seeded file " << id;
    return {};
  }
  // The preview of `item` pushed over the module's projects, as a file's view opens it.
  Gtk::Widget& preview(const FilePreviewItem& item) {
    // Only the first preview of a test opens the window. Later calls push onto the same one, so a
    // test can go through many files, provided it closes each preview before the next.
    if (!window_) {
      show("/cadix/projects");
      shown("cadix_rail");
      resizeTo(1280);
    }
    // The item travels with the route as a shared copy. The call returns once the preview screen
    // is shown, which can be before the file's content has loaded.
    container_.read(authRouterProvider)->push("/cadix/file-preview", std::make_shared<FilePreviewItem>(item));
    return shown("file_preview_screen");
  }
  void closePreview() {
    press("file_preview_back");
    // Waiting until the screen is gone keeps the next lookup from finding a widget of the preview
    // just closed.
    ASSERT_TRUE(runLoopUntil([this] { return find("file_preview_screen") == nullptr; }, kBound));
  }
  std::string toast() { return labelText(find("cadix_toast_text")); }
  // Remembers the selector installed so far, then installs the given one, which must outlive its
  // use by the screens. Call it once per test: a second call would remember the first test
  // selector as the one to restore.
  void useSelector(platform::FileSelectorClient& selector) {
    previousSelector_ = InstalledFileSelector::get();
    InstalledFileSelector::install(&selector);
  }

  // Set at construction, so TearDown() restores the same selector in tests that never call
  // useSelector().
  platform::FileSelectorClient* previousSelector_ = InstalledFileSelector::get();
};

TEST_F(CadixFilesSignedInTest, TheRootShowsPathFoldersAndProjectsByNameAndTheFoldersLeadInAndBack) {
  openFiles();
  // Two paths that differ only in a trailing slash stay two folders; the stored path is shown as
  // it is.
  EXPECT_EQ(folderNames(),
            (std::vector<std::string>{"Invoices", "Plans/2024", "Plans/2024/", kSamples, "Projects", "rate-book"}));
  EXPECT_TRUE(crumbs().empty());
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_user_files_root_1280"));
  {
    // The screen alone at 639, below the width the shell's rail leaves it: the folders come as tiles, no panel.
    Gtk::Window narrow;
    narrow.set_default_size(639, 900);
    // Managed widgets belong to their container, so the second screen goes away with the narrow
    // window at the end of this block and leaves the main window's screen as it was.
    auto* alone = Gtk::make_managed<cadix::UserFilesScreen>(container_);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*alone);
    narrow.add(*overlay);
    narrow.show_all();
    // Both the width and the folders are awaited, because the check for a missing panel would pass
    // without meaning before the layout and the data are there.
    ASSERT_TRUE(runLoopUntil(
        [&] { return narrow.get_allocated_width() == 639 && !alone->view().data().folders.empty(); }, kBound));
    settle();
    Gtk::Widget* panel = test::findWidgetByName(narrow, "files_directory_panel");
    EXPECT_FALSE(panel && panel->get_mapped()) << "no directory panel under 640";
    EXPECT_TRUE(test::saveScreenshot(narrow, "cadix_user_files_root_639"));
  }

  openFolder("Projects", [this] { return screen().navigation().level() == cadix::UserFilesLevel::projects; });
  EXPECT_EQ(crumbs(), (std::vector<std::string>{"Files", "Projects"}));
  const std::vector<std::string> projects = folderNames();
  // Looks for one entry instead of comparing the whole list, so other seeded projects can change
  // without breaking this test.
  EXPECT_NE(std::find(projects.begin(), projects.end(), "asm-1003"), projects.end())
      << "a project without a name is named by its assessment id";
  EXPECT_FALSE(laidOut("files_upload_button")) << "the projects offer no upload";

  const std::string storm = "Storm damage — 14 Kurrajong St, North Parramatta";
  openFolder(storm, [this] { return screen().navigation().level() == cadix::UserFilesLevel::projectFolder; });
  EXPECT_EQ(crumbs(), (std::vector<std::string>{"Files", "Projects", storm}));
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_user_files_project_1280"));
  // The way back goes one level at a time by the same helper: from the project folder to the
  // projects, then through "Files" to the root.
  openFolder("Projects", [this] { return screen().navigation().level() == cadix::UserFilesLevel::projects; });
  openFolder("Files", [this] { return screen().navigation().level() == cadix::UserFilesLevel::root; });
}

TEST_F(CadixFilesSignedInTest, OnlyOwnedFilesOfAPathFolderOfferDeleteWhichAsksFirst) {
  openFiles();
  openFolder(kSamples, [this] { return screen().navigation().level() == cadix::UserFilesLevel::pathFolder; });
  EXPECT_EQ(crumbs(), (std::vector<std::string>{"Files", kSamples}));
  // This file is shared with the account, the next one is its own; the pair shows that the delete
  // button depends on the role and not on the folder.
  focusFile("Shared induction pack.pdf");
  EXPECT_FALSE(laidOut("files_details_delete")) << "a USER role has no delete";
  focusFile("Roof framing.dwg");
  press("files_details_delete");
  // The question names the file, and nothing is deleted until the confirm button is pressed.
  EXPECT_EQ(labelText(&shown("user_files_delete_message")), "Delete \"Roof framing.dwg\"? This cannot be undone.");
  EXPECT_EQ(labelText(&shown("user_files_delete_title")), "Delete file");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_user_files_delete_1280"));
  press("user_files_delete_confirm");
  ASSERT_TRUE(runLoopUntil([this] { return toast() == "File deleted"; }, kBound)) << toast();
  // The toast and the listing are awaited separately, since the message alone does not show that
  // the tile has gone.
  ASSERT_TRUE(runLoopUntil([this] { return tileOf("Roof framing.dwg") == nullptr; }, kBound));
  // Deleting reloads the listing but must not throw the user back to the root.
  EXPECT_EQ(screen().navigation().level(), cadix::UserFilesLevel::pathFolder);
}

TEST_F(CadixFilesSignedInTest, AFileOfAFolderOpensItsPreviewAndBackReturns) {
  openFiles();
  openFolder(kSamples, [this] { return screen().navigation().level() == cadix::UserFilesLevel::pathFolder; });
  focusFile("Tender drawings set.pdf");
  press("files_details_open");
  shown("file_preview_pdf");
  // The page count is known only once the document has loaded, so this label also serves as the
  // sign that the pager can be used.
  ASSERT_TRUE(runLoopUntil([this] { return labelText(find("file_preview_page")) == "Page 1 of 3"; }, kBound));
  ASSERT_NE(find("file_preview_label"), nullptr);
  EXPECT_TRUE(holdsText(*find("file_preview_label"), "PDF"));
  // On page 1 of 3 there is nothing before; after one step to page 2 the button becomes usable.
  EXPECT_FALSE(find("file_preview_previous_page")->get_sensitive());
  press("file_preview_next_page");
  EXPECT_EQ(labelText(find("file_preview_page")), "Page 2 of 3");
  EXPECT_TRUE(find("file_preview_previous_page")->get_sensitive());
  press("file_preview_zoom_in");
  ASSERT_TRUE(runLoopUntil([this] { return labelText(find("file_preview_zoom")) == "125%"; }, kBound))
      << labelText(find("file_preview_zoom"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_file_preview_pdf_1280"));
  auto* pdf = findAs<cadix::PdfPreview>("file_preview_pdf");
  // Zooming starts new page renders, and the preview is closed only after they have finished.
  ASSERT_TRUE(runLoopUntil([&] { return pdf->viewer()->rendersInFlight() == 0; }, kBound));
  closePreview();
  shown("user_files_screen");
}

TEST_F(CadixFilesSignedInTest, ImagesZoomByTheButtonsFromTheTopLeftCorner) {
  preview(seeded("ufile-pv-02"));
  shown("file_preview_image_canvas");
  auto* image = findAs<cadix::ImagePreview>("file_preview_image");
  // Moves the image first, so that the zero expected after the zoom shows a pan that was really
  // reset.
  image->canvas()->panBy(30, 20);
  press("file_preview_zoom_in");
  EXPECT_EQ(labelText(find("file_preview_zoom")), "125%");
  EXPECT_DOUBLE_EQ(image->canvas()->scale(), 1.25);
  EXPECT_EQ(image->canvas()->panX(), 0) << "a button replaces the pan";
  image->canvas()->panBy(30, 20);
  EXPECT_EQ(labelText(find("file_preview_zoom")), "125%") << "panning leaves the percentage";
  // Sixteen presses in each direction are meant to run into the limit, where the readout stops:
  // 400% at the top and 50% at the bottom.
  for (int i = 0; i < 16; ++i) press("file_preview_zoom_in");
  EXPECT_EQ(labelText(find("file_preview_zoom")), "400%");
  for (int i = 0; i < 16; ++i) press("file_preview_zoom_out");
  EXPECT_EQ(labelText(find("file_preview_zoom")), "50%");
  press("file_preview_fit");
  EXPECT_EQ(labelText(find("file_preview_zoom")), "100%");
  EXPECT_EQ(find("file_preview_label"), nullptr) << "an image has no label";
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_file_preview_image_1280"));
}

TEST_F(CadixFilesSignedInTest, TextWordAndHtmlFilesShowInTheirViews) {
  // Plain text has no view of its own: the second case expects the same markdown view as the
  // first, which is why the previous preview must be closed in between.
  const struct {
    std::string id;
    std::string view;
    std::string shot;
  } cases[] = {{"ufile-010", "file_preview_markdown_view", "markdown"},
               {"ufile-012", "file_preview_markdown_view", "text"},
               {"ufile-004", "docx_document_view", "docx"}};
  for (const auto& c : cases) {
    preview(seeded(c.id));
    shown(c.view);
    settle();
    EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_file_preview_" + c.shot + "_1280")) << c.id;
    closePreview();
  }
}

TEST_F(CadixFilesSignedInTest, WorkbooksOfferTheirSheetsAndTheRawReaderRecoversARefusedOne) {
  preview(seeded("ufile-pv-04"));
  auto* sheets = findAs<cadix::SpreadsheetPreview>("file_preview_spreadsheet");
  auto* chooser = dynamic_cast<Gtk::ComboBoxText*>(&shown("file_preview_sheet_chooser"));
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(sheets->loader().sheetNames(), (std::vector<std::string>{"Programme", "Trades", "Costs"}));
  EXPECT_EQ(chooser->get_active_row_number(), 0);
  // Sheet indexes start at zero, so 2 is "Costs", the last of the three names, and its first cell
  // is "Item".
  chooser->set_active(2);
  EXPECT_EQ(sheets->selectedSheet(), 2);
  EXPECT_EQ(sheets->loader().currentSheetData(2).front().front(), "Item");
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_file_preview_sheet_chooser_1280"));
  closePreview();

  preview(seeded("ufile-pv-05"));
  // The earlier pointer belonged to the preview just closed, so the widget has to be looked up
  // again; the same holds for the next workbook.
  sheets = findAs<cadix::SpreadsheetPreview>("file_preview_spreadsheet");
  // The loader works asynchronously, so its error, names and rows mean something only after
  // loading() turns false.
  ASSERT_TRUE(runLoopUntil([&] { return !sheets->loader().loading(); }, kBound));
  ASSERT_FALSE(sheets->loader().error()) << *sheets->loader().error();
  EXPECT_EQ(sheets->loader().sheetNames(), std::vector<std::string>{"Rates"}) << "the climbing and absent sheets";
  EXPECT_EQ(find("file_preview_sheet_chooser"), nullptr) << "one sheet has no chooser";
  // Cells arrive as text: numbers without padding, booleans as TRUE and FALSE, and a blank cell as
  // an empty string that keeps the columns after it in place.
  const SpreadsheetLoader::Rows expected = {
      {"Item", "", "Rate (inc GST)"}, {"Gutter guard", "9", "42.5"}, {"Supplied", "TRUE", "FALSE"}};
  EXPECT_EQ(sheets->loader().currentSheetData(0), expected);
  closePreview();

  preview(seeded("ufile-pv-06"));
  sheets = findAs<cadix::SpreadsheetPreview>("file_preview_spreadsheet");
  ASSERT_TRUE(runLoopUntil([&] { return !sheets->loader().loading(); }, kBound));
  EXPECT_TRUE(sheets->loader().isCsv()) << "a content-addressed CSV " << sheets->loader().error().value_or("-") << " "
                                        << testing::PrintToString(sheets->loader().sheetNames()) << " "
                                        << (sheets->loader().file() ? sheets->loader().file()->name.value_or("?")
                                                                    : "none");
  EXPECT_EQ(find("file_preview_label"), nullptr) << "a content-addressed key has no label";
  // The escapes spell out UTF-8 bytes, so the comparison does not depend on the encoding of this
  // source file. The cells keep their text as written: "4.50" does not become "4.5".
  const SpreadsheetLoader::Rows csv = {{"Item", "Unit", "Rate"},
                                       {"Caf\xC3\xA9 latte for site crew", "cup", "4.50"},
                                       {"Fibre-cement sheet", "m\xC2\xB2", "38.20"},
                                       {"Gutter guard", "m", "12.75"}};
  EXPECT_EQ(sheets->loader().currentSheetData(0), csv);
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_file_preview_csv_1280"));
  closePreview();

  preview(seeded("ufile-pv-07"));
  const std::string error = labelText(&shown("file_preview_error_text"));
  // Only the start of the message is fixed; what follows is the reader's own reason.
  EXPECT_TRUE(error.starts_with("Failed to load spreadsheet: ")) << error;
  shown("file_preview_retry");
}

TEST_F(CadixFilesSignedInTest, FilesItCannotShowOfferTheDownloadWhichSavesUnderTheirName) {
  // The transport is declared before the selector that uses it, so it is destroyed after it, and
  // both last for the whole test body.
  test::ChosenFilesTransport transport;
  platform::FileSelectorClient selector(transport);
  useSelector(selector);
  for (const char* id : {"ufile-pv-08", "ufile-pv-09", "ufile-pv-10", "ufile-003"}) {
    preview(seeded(id));
    EXPECT_EQ(labelText(&shown("file_preview_unsupported_text")), "Preview not available for this file type") << id;
    shown("file_preview_unsupported_download");
    closePreview();
  }
  const FilePreviewItem reply = seeded("ufile-pv-08");
  preview(reply);
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_file_preview_unsupported_1280"));
  // An empty save path stands for a dialog the user cancelled.
  transport.savePath.reset();
  press("file_preview_download");
  // A cancelled save leaves no toast to wait for, so the button's sensitivity is what tells the
  // test that the attempt is over.
  ASSERT_TRUE(runLoopUntil([this] { return find("file_preview_download")->get_sensitive(); }, kBound));
  EXPECT_EQ(toast(), "") << "a cancelled dialog says nothing";
  EXPECT_EQ(transport.titles, std::vector<std::string>{"Save file"});
  transport.savePath = (test::sandboxDir() / "Insurer reply.msg").string();
  // The button inside the unsupported notice goes through the same save dialog as the one pressed
  // before, this time with a path chosen.
  press("file_preview_unsupported_download");
  ASSERT_TRUE(runLoopUntil([this] { return toast() == "Saved Insurer reply.msg"; }, kBound)) << toast();
  EXPECT_EQ(transport.saved.back(), "Insurer reply.msg");
}

TEST_F(CadixFilesSignedInTest, WithoutAStoredObjectEachPreviewSaysSoAndTheDownloadIsOff) {
  const struct {
    std::string name;
    std::string text;
  } cases[] = {{"plan.pdf", "No PDF file attached"},        {"site.png", "No image file attached"},
               {"notes.md", "File not available"},          {"mail.html", "File not available"},
               {"scope.docx", "No document file attached"}, {"rates.xlsx", "No spreadsheet file attached"}};
  for (const auto& c : cases) {
    // The item has a name but no stored object and no content type, so the extension has to pick
    // the preview and with it the text.
    preview(FilePreviewItem{.fileId = "missing-" + c.name, .name = c.name});
    EXPECT_EQ(labelText(&shown("file_preview_error_text")), c.text) << c.name;
    // Retry has nothing to load either, so it must come back to the same text and not to a blank
    // or endlessly loading view.
    press("file_preview_retry");
    EXPECT_EQ(labelText(&shown("file_preview_error_text")), c.text) << c.name << " after Retry";
    EXPECT_FALSE(find("file_preview_download")->get_sensitive()) << c.name;
    closePreview();
  }
}

// Writes the bytes unchanged under the test's sandbox. The stream is a temporary, so the file is
// flushed and closed before its path is returned.
std::string sandboxFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = test::sandboxDir() / "cadix_upload" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// Counts by exact path, so files in a folder whose path merely begins the same are left out.
std::size_t filesUnder(devbackend::SeedStore& store, const std::string& path) {
  return store.select("userFiles", {{"path", Json(path)}}).size();
}

TEST_F(CadixFilesSignedInTest, AnUploadInAPathFolderGoesIntoThatFolderAndSaysHowManyWent) {
  test::ChosenFilesTransport transport;
  platform::FileSelectorClient selector(transport);
  useSelector(selector);
  // Two files are chosen at once, which brings out the plural in the toast; the later upload of
  // one file checks the singular.
  transport.chosen = {sandboxFile("Gutter photo notes.pdf", "%PDF-1.4 notes"),
                      sandboxFile("Downpipe detail.pdf", "%PDF-1.4 detail")};
  openFiles();
  openFolder(kSamples, [this] { return screen().navigation().level() == cadix::UserFilesLevel::pathFolder; });
  // Taken just before the upload, so the check is on the increase of two and not on the number of
  // seeded files.
  const std::size_t before = filesUnder(backend_.store(), kSamples);
  press("files_upload_button");
  ASSERT_TRUE(runLoopUntil([this] { return toast() == "Uploaded 2 files"; }, kBound)) << toast();
  EXPECT_EQ(filesUnder(backend_.store(), kSamples), before + 2) << "the folder's name as the files' folder";
  ASSERT_TRUE(runLoopUntil([this] { return tileOf("Downpipe detail.pdf") != nullptr; }, kBound));

  transport.chosen = {sandboxFile("Ridge notes.pdf", "%PDF-1.4 ridge")};
  // Leaves the path folder first, so the second upload is made from the root.
  openFolder("Files", [this] { return screen().navigation().level() == cadix::UserFilesLevel::root; });
  press("files_upload_button");
  ASSERT_TRUE(runLoopUntil([this] { return toast() == "Uploaded 1 file"; }, kBound)) << toast();
}

// Files held in memory, as a file's view hands them over: the edge cases of each preview.
FilePreviewItem held(const std::string& name, const std::string& contentType, const std::string& bytes) {
  // Builds an item whose bytes are already there, so no request to the backend is needed to show
  // it.
  FilePreviewItem item{.fileId = "held-" + name, .name = name};
  item.s3Object = std::make_shared<S3Object>("s3-held-" + name, "bucket", "uploads/" + name);
  item.s3Object->contentType = contentType;
  auto held = std::make_shared<const S3Object::Bytes>(bytes.begin(), bytes.end());
  if (bytes.empty()) {
    // Held empty bytes count as none held: an empty file comes as a finished load.
    platform::Completer<std::shared_ptr<const S3Object::Bytes>> load;
    // The future is handed over before the load is completed, so the preview receives a finished
    // load with zero bytes although the completer itself ends with this block.
    item.s3Object->pendingLoad = load.future();
    load.complete(held);
  } else {
    item.s3Object->bytes = held;
  }
  return item;
}

TEST_F(CadixFilesSignedInTest, EmptyAndBrokenFilesShowTheirPreviewsOwnTexts) {
  // Spaces, tabs and line breaks alone count as no content. The preview shows its empty text
  // without Retry, as loading again would change nothing.
  preview(held("blank.html", "text/html", " \n\t \n"));
  EXPECT_EQ(labelText(&shown("file_preview_empty")), "No content available.");
  EXPECT_EQ(find("file_preview_retry"), nullptr);
  closePreview();

  preview(held("empty.md", "text/markdown", ""));
  // An empty markdown file has no widget of its own to wait for, so the loop is run until idle
  // before the absence of view and error is checked.
  settle();
  EXPECT_EQ(find("file_preview_markdown_view"), nullptr) << "an empty page";
  EXPECT_EQ(find("file_preview_error"), nullptr);
  closePreview();

  // The content type is left blank, so the name is what marks this as a Word document.
  preview(held("empty.docx", "", ""));
  EXPECT_EQ(labelText(&shown("file_preview_empty")), "No document content found");
  closePreview();

  // Begins like a PDF but has no usable document behind the header, so it is the opening that
  // fails and not the choice of preview.
  preview(held("broken.pdf", "application/pdf", "%PDF-1.4 this is no document"));
  EXPECT_EQ(labelText(&shown("file_preview_error_text")), "Unable to display this PDF");
  shown("file_preview_retry");
  EXPECT_FALSE(laidOut("file_preview_page_bar")) << "no page bar after an error";
  closePreview();

  preview(seeded("ufile-001"));
  ASSERT_TRUE(runLoopUntil([this] { return labelText(find("file_preview_page")) == "Page 1 of 1"; }, kBound));
  // With a single page both ends are reached at once, so neither pager button can be used.
  EXPECT_FALSE(find("file_preview_previous_page")->get_sensitive());
  EXPECT_FALSE(find("file_preview_next_page")->get_sensitive());
  auto* pdf = findAs<cadix::PdfPreview>("file_preview_pdf");
  // The viewer may not exist yet while the file loads, so it is tested for null before it is asked
  // whether it is ready.
  ASSERT_TRUE(runLoopUntil([&] { return pdf->viewer() && pdf->viewer()->isReady(); }, kBound));
  // What a wheel turn with Control does: the viewer zooms, and the percentage follows.
  pdf->viewer()->zoomAboutCentre(2.0);
  ASSERT_TRUE(runLoopUntil([this] { return labelText(find("file_preview_zoom")) == "200%"; }, kBound))
      << labelText(find("file_preview_zoom"));
  // Starting from the 200% set through the viewer, ten presses reach the upper limit, where the
  // readout stays. Settling after each press lets the viewer and the readout catch up before the
  // next one.
  for (int i = 0; i < 10; ++i) {
    press("file_preview_zoom_in");
    settle();
  }
  EXPECT_EQ(labelText(find("file_preview_zoom")), "400%");
  press("file_preview_fit");
  ASSERT_TRUE(runLoopUntil([this] { return labelText(find("file_preview_zoom")) == "100%"; }, kBound));
  // A page still rendering on the pool when the process ends would meet a torn-down engine.
  ASSERT_TRUE(runLoopUntil([&] { return pdf->viewer()->rendersInFlight() == 0; }, kBound));
  closePreview();
}

TEST_F(CadixFilesSignedInTest, StoredHtmlShowsInTheSandboxedFrame) {
  preview(seeded("ufile-pv-03"));
  // The view comes once the file's bytes have loaded.
  auto* view = dynamic_cast<HtmlSummaryView*>(&shown("file_preview_html_view"));
  ASSERT_NE(view, nullptr);
  // Both the interactive form and its web view can still be null after the outer view is shown, so
  // the pointer is taken only after both exist.
  ASSERT_TRUE(runLoopUntil([&] { return view->interactive() && view->interactive()->webView(); }, kBound));
  platform::WebView* web = view->interactive()->webView();
  std::string title;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // The script's result comes back as JSON text, so an empty title is two quote characters
        // and not an empty string. The call is repeated until the page has loaded far enough to
        // have a title.
        title = test::runUntilComplete(web->callFunction("return document.title;", {}), kBound);
        return title != "\"\"";
      },
      kBound));
  // The stored page goes into the sandboxed frame of the interactive form (scripts off, no remote loads, links
  // inert), whose own page is the one titled here.
  EXPECT_EQ(view->form(), HtmlSummaryForm::Interactive);
  EXPECT_GT(view->get_allocated_height(), 400) << "the page fills the preview";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_file_preview_html_1280"));
}

TEST_F(CadixFilesSignedInTest, APreviewClosedWhileItsFileLoadsTakesNothingFromTheLateBytes) {
  for (const char* name : {"late.xlsx", "late.pdf", "late.png", "late.md"}) {
    FilePreviewItem item{.fileId = std::string("pending-") + name, .name = name};
    item.s3Object = std::make_shared<S3Object>("s3-pending", "bucket", std::string("uploads/") + name);
    // The completer stays with the test, so the load remains open until the test completes it,
    // after the preview has closed.
    platform::Completer<std::shared_ptr<const S3Object::Bytes>> load;
    item.s3Object->pendingLoad = load.future();
    preview(item);
    shown("file_preview_loading");
    closePreview();
    // The same few bytes serve all four names. They need not be a valid file of the kind, because
    // no preview should be left to read them.
    const std::string text = "a,b\n1,2\n";
    // The load finishes when its preview no longer exists; a callback still tied to the destroyed
    // screen would run while the loop settles.
    load.complete(std::make_shared<const S3Object::Bytes>(text.begin(), text.end()));
    settle();
    EXPECT_EQ(find("file_preview_screen"), nullptr) << name;
    // The late bytes must not bring the preview back or move the router away from the page
    // underneath it.
    EXPECT_EQ(location(), "/cadix/projects") << name;
  }
}

}  // namespace
}  // namespace tessarel::cadix_files_signed_in_test
