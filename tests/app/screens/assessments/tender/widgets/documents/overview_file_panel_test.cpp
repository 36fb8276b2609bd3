/*
 * Shows a file panel in a real window, as a wide gallery or a narrow rail, and checks its widgets,
 * its callbacks and its end while work is still pending. Tests start from inputs whose callbacks
 * record into the fixture, take some away, show the panel and look widgets up by name. Later
 * changes reach a live panel through update, followed by a turn of the event loop. Without a
 * download callback the panel saves through the installed file selector, which is backed here by a
 * recording transport. The selector and the image cache are reached through static calls, so they
 * are reset after each test.
 */
#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/desktop_image_drop_target.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/material_icon.h"
#include "tests/app/screens/assessments/tender/widgets/documents/document_window_test_support.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// The file selection plugin's side for the gallery's own download: every save answers a path and is recorded.
class SavingTransport final : public platform::ChannelTransport {
 public:
  // Replies before returning, and gives the same success to any method, so a save never waits on a
  // dialog. Only saveFile calls are recorded, by the name they suggest.
  void send(const std::string&, Bytes message, Reply reply) override {
    const auto call = engine::JsonMethodCodec::decodeCall(message);
    if (call && call->method == "saveFile") saved.push_back(call->arguments.at("suggestedName").get<std::string>());
    reply(engine::JsonMethodCodec::encodeResponse(engine::MethodResponse::success("/tmp/saved")));
  }
  // Handlers are dropped, since this transport never calls back on its own.
  void setHandler(const std::string&, Handler) override {}

  std::vector<std::string> saved;
};

// Gathers what the panel's callbacks report. The callbacks capture the fixture, so the panel must
// be gone before the fixture's members are, which TearDown sees to by closing first.
class OverviewFilePanelTest : public ::testing::Test, protected test::GtkFirst, protected test::DocumentWindow {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // Only the PDF is given content, two pages of it; the other two files have a stored object
    // with no bytes set.
    plans_ = assessmentFile("f-pdf", "plans.pdf", storedObject("ofp-plans.pdf", test::makePdf(2)));
    rates_ = assessmentFile("f-xlsx", "rates.xlsx", std::make_shared<S3Object>("x", "bucket", "rates.xlsx"));
    photo_ = assessmentFile("f-jpg", "site.jpg", std::make_shared<S3Object>("j", "bucket", "site.jpg"));
  }
  void TearDown() override {
    close();
    // A test installs a selector that is local to its own body, so the pointer is cleared before
    // the next test could reach it.
    InstalledFileSelector::install(nullptr);
    // Images kept from one test would otherwise give the next one thumbnails it never rendered.
    SharedS3ImageCache::clear();
  }

  // Sets each callback the tests need, so a test withholds an action by assigning nullptr
  // afterwards. The file callbacks record the file's id, so a file must have an id before it is
  // tapped or acted on.
  OverviewFilePanelInputs inputsFor(std::vector<std::shared_ptr<AssessmentFile>> files) {
    OverviewFilePanelInputs inputs;
    inputs.files = std::move(files);
    inputs.onFileTap = [this](std::shared_ptr<AssessmentFile> file) { taps.push_back(*file->id); };
    inputs.onDelete = [this](std::shared_ptr<AssessmentFile> file) { deletions.push_back(*file->id); };
    inputs.onDownload = [this](std::shared_ptr<AssessmentFile> file) { downloads.push_back(*file->id); };
    inputs.onRetryIndex = [this](std::shared_ptr<AssessmentFile> file) { retries.push_back(*file->id); };
    inputs.onUpload = [this] { ++uploads; };
    // Replaces the list rather than adding to it, so drops holds the paths of the latest drop
    // only.
    inputs.onDropFiles = [this](std::vector<std::string> paths) { drops = std::move(paths); };
    return inputs;
  }

  void show(OverviewFilePanelInputs inputs, int width = 1280, int height = 800) {
    // Assigning here destroys an earlier panel, so a test that shows a second one calls close
    // first to take the first out of its window.
    panel_ = std::make_unique<OverviewFilePanel>(std::move(inputs));
    openWindow(*panel_, width, height);
    settle();
  }
  // The panel given exactly `width` pixels beside a filler.
  void showInColumn(OverviewFilePanelInputs inputs, int width) {
    panel_ = std::make_unique<OverviewFilePanel>(std::move(inputs));
    openInColumn(*panel_, width, 500);
    // The panel picks gallery or rail from the width it is given, and that width arrives only with
    // a layout pass. Checks made before the exact width is reached could see the wrong layout.
    ASSERT_TRUE(test::runLoopUntil([&] { return panel_->get_allocated_width() == width; }));
    settle();
  }
  // The qualified name is needed because this overload hides the inherited settle, which takes the
  // widget to wait for.
  void settle() { DocumentWindow::settle(*panel_); }
  void close() { closeWindow(panel_); }

  std::shared_ptr<AssessmentFile> plans_, rates_, photo_;
  std::unique_ptr<OverviewFilePanel> panel_;
  std::vector<std::string> taps, deletions, downloads, retries, drops;
  int uploads = 0;
};

TEST_F(OverviewFilePanelTest, TheGalleryTitlesItsFilesWithAFirstPageThumbnailAndEachTileOpensItsFile) {
  // Both widths are wide enough for the gallery, so the same expectations hold for each.
  for (const int width : {1280, 800}) {
    SCOPED_TRACE(width);
    show(inputsFor({plans_, rates_, photo_}), width);
    EXPECT_TRUE(panel_->showsGallery());
    EXPECT_EQ(labelText("overview_file_panel_title"), "Files (3)");
    // Tile names count from zero, so tile 1 is the second file given.
    EXPECT_EQ(labelText("overview_file_panel_tile_1_name"), "rates.xlsx");
    // Rendering the first page finishes some time after the panel is shown, so the loop runs until
    // the thumbnail is there.
    ASSERT_TRUE(test::runLoopUntil([&] { return panel_->hasThumbnail(*plans_); }));
    // The spreadsheet gets no thumbnail and shows an icon in its place.
    EXPECT_FALSE(panel_->hasThumbnail(*rates_));
    EXPECT_NE(find("overview_file_panel_tile_1_thumbnail_icon"), nullptr);
    settle();
    EXPECT_TRUE(test::saveScreenshot(*window_, "overview_file_panel_gallery_" + std::to_string(width)));
    test::clickAt(*find("overview_file_panel_tile_2"));
    EXPECT_EQ(taps, std::vector<std::string>{"f-jpg"});
    // One fixture serves both widths, so the records are emptied before the next round.
    taps.clear();
    click("overview_file_panel_upload");
    EXPECT_EQ(uploads, 1);
    uploads = 0;
    close();
  }
}

TEST_F(OverviewFilePanelTest, APanelBuiltAfreshShowsTheThumbnailsRenderedBefore) {
  show(inputsFor({plans_}), 800);
  ASSERT_TRUE(test::runLoopUntil([&] { return panel_->hasThumbnail(*plans_); }));
  close();
  // The second panel's object can no longer be read: only the first panel's render can give it a thumbnail.
  plans_->file->bytes = nullptr;
  // Nothing ever completes this completer, so no bytes can come from the pending load.
  plans_->file->pendingLoad = platform::Completer<std::shared_ptr<const S3Object::Bytes>>().future();
  show(inputsFor({plans_}), 800);
  // Checked straight after settling, without waiting for a render: the thumbnail has to be there
  // from the earlier panel's work.
  EXPECT_TRUE(panel_->hasThumbnail(*plans_));
  EXPECT_EQ(find("overview_file_panel_tile_0_thumbnail_icon"), nullptr);
}

TEST_F(OverviewFilePanelTest, ATilesActionsFollowTheInputsAndTheManagePredicate) {
  // The third file is made without a stored object, which is what takes away its download item
  // below.
  OverviewFilePanelInputs inputs = inputsFor({plans_, rates_, assessmentFile("f-empty", "notes.txt")});
  // The predicate has three answers. For the PDF it gives no opinion and delete stays on offer;
  // for the other files it says false and delete goes, while download and retry do not depend on
  // it.
  inputs.canManage = [](const AssessmentFile& file) -> std::optional<bool> {
    if (file.id == "f-pdf") return std::nullopt;
    return false;
  };
  // Passes a copy, since the same inputs are altered and handed to update further down.
  show(inputs);
  EXPECT_EQ(itemNames(panel_->actionsMenu(0)), (std::vector<std::string>{"overview_file_panel_tile_0_action_download",
                                                                         "overview_file_panel_tile_0_action_retry",
                                                                         "overview_file_panel_tile_0_action_delete"}));
  EXPECT_EQ(itemNames(panel_->actionsMenu(1)), (std::vector<std::string>{"overview_file_panel_tile_1_action_download",
                                                                         "overview_file_panel_tile_1_action_retry"}));
  // Without stored content there is nothing to download.
  EXPECT_EQ(itemNames(panel_->actionsMenu(2)), std::vector<std::string>{"overview_file_panel_tile_2_action_retry"});
  activate(panel_->actionsMenu(0), "overview_file_panel_tile_0_action_download");
  activate(panel_->actionsMenu(0), "overview_file_panel_tile_0_action_retry");
  activate(panel_->actionsMenu(0), "overview_file_panel_tile_0_action_delete");
  // One entry in each list shows that each item reached its own callback, once, with the tile's
  // file.
  EXPECT_EQ(downloads, std::vector<std::string>{"f-pdf"});
  EXPECT_EQ(retries, std::vector<std::string>{"f-pdf"});
  EXPECT_EQ(deletions, std::vector<std::string>{"f-pdf"});

  // The predicate still has no opinion on the PDF, so delete now disappears for want of a callback
  // alone. The panel sees the change only when update is called.
  inputs.onDelete = nullptr;
  inputs.onRetryIndex = nullptr;
  panel_->update(inputs);
  test::pumpEvents();
  EXPECT_EQ(itemNames(panel_->actionsMenu(0)), std::vector<std::string>{"overview_file_panel_tile_0_action_download"});
  inputs.onUpload = nullptr;
  panel_->update(inputs);
  test::pumpEvents();
  // Without an upload callback the button is left out altogether, not merely greyed.
  EXPECT_EQ(find("overview_file_panel_upload"), nullptr);
}

TEST_F(OverviewFilePanelTest, WithoutADownloadActionTheGallerySavesTheFileItself) {
  // The transport is declared before the selector built on it, so it is also destroyed after it.
  SavingTransport transport;
  platform::FileSelectorClient selector(transport);
  InstalledFileSelector::install(&selector);
  OverviewFilePanelInputs inputs = inputsFor({plans_});
  // Download differs from retry and delete here: with no callback its item stays in the menu, and
  // the panel does the saving.
  inputs.onDownload = nullptr;
  show(inputs);
  activate(panel_->actionsMenu(0), "overview_file_panel_tile_0_action_download");
  // The save follows the loading of the bytes, so it is awaited rather than checked at once.
  ASSERT_TRUE(test::runLoopUntil([&] { return !transport.saved.empty(); }));
  // Saved under the stored key's last segment.
  EXPECT_EQ(transport.saved, std::vector<std::string>{"ofp-plans.pdf"});
  EXPECT_TRUE(downloads.empty());
}

TEST_F(OverviewFilePanelTest, AFailedOwnDownloadIsToldAndSavesNothing) {
  SavingTransport transport;
  platform::FileSelectorClient selector(transport);
  InstalledFileSelector::install(&selector);
  auto object = std::make_shared<S3Object>("ofp-gone.pdf", "bucket", "ofp-gone.pdf");
  // The load has already failed when the panel asks for it. The exception's text is what the toast
  // shows after "Download failed: ".
  object->pendingLoad = platform::Future<std::shared_ptr<const S3Object::Bytes>>::failed(
      std::make_exception_ptr(std::runtime_error("object gone")));
  OverviewFilePanelInputs inputs = inputsFor({assessmentFile("f-gone", "gone.pdf", object)});
  inputs.onDownload = nullptr;
  show(inputs, 800);
  activate(panel_->actionsMenu(0), "overview_file_panel_tile_0_action_download");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("toast_text") != nullptr; }));
  EXPECT_EQ(labelText("toast_text"), "Download failed: object gone");
  EXPECT_TRUE(transport.saved.empty());
}

TEST_F(OverviewFilePanelTest, AnEmptyGalleryInvitesUploadsAndTakesDrops) {
  show(inputsFor({}), 800);
  // With no files the title drops its count: "Files", not "Files (0)".
  EXPECT_EQ(labelText("overview_file_panel_title"), "Files");
  EXPECT_EQ(labelText("overview_file_panel_empty_title"), "No files yet");
  EXPECT_EQ(labelText("overview_file_panel_empty_message"), "Upload files or add existing content.");
  EXPECT_EQ(find<Gtk::Button>("overview_file_panel_empty_upload")->get_label(), "Upload files");
  EXPECT_EQ(labelText("overview_file_panel_empty_hint"), "Drag and drop files here, or click to browse");
  EXPECT_TRUE(test::saveScreenshot(*window_, "overview_file_panel_empty_800"));
  click("overview_file_panel_empty_upload");
  EXPECT_EQ(uploads, 1);
  Gtk::Widget* empty = find("overview_file_panel_empty");
  // The drop router hands drops to the nearest drop target above the pointer.
  DesktopImageDropTarget* target = nullptr;
  // Starts at the empty state's own widget and climbs through its parents, stopping at the first
  // drop target. Reaching the top without one leaves target null and fails the assertion below.
  for (Gtk::Widget* widget = empty; widget && !target; widget = widget->get_parent()) {
    target = dynamic_cast<DesktopImageDropTarget*>(widget);
  }
  ASSERT_NE(target, nullptr);
  // Calls the target directly in place of a real drag. Both paths must arrive in one call and in
  // order, because the recorder keeps only the latest drop.
  target->handleDroppedFiles({"/tmp/a.pdf", "/tmp/b.pdf"});
  EXPECT_EQ(drops, (std::vector<std::string>{"/tmp/a.pdf", "/tmp/b.pdf"}));
}

TEST_F(OverviewFilePanelTest, BusyCoversTheGalleryAndDisablesTheRailsUpload) {
  OverviewFilePanelInputs inputs = inputsFor({plans_});
  inputs.busy = true;
  show(inputs, 800);
  EXPECT_NE(find("overview_file_panel_busy"), nullptr);
  close();
  // The same busy inputs in a 60 pixel column give the rail, which shows its busy state on the
  // upload button.
  showInColumn(inputs, 60);
  ASSERT_FALSE(panel_->showsGallery());
  EXPECT_FALSE(find("overview_file_panel_rail_upload")->get_sensitive());
  inputs.busy = false;
  panel_->update(inputs);
  test::pumpEvents();
  // Going from busy to idle on the live panel must make the button usable again without building a
  // new panel.
  EXPECT_TRUE(find("overview_file_panel_rail_upload")->get_sensitive());
}

// Pins the switch between the layouts to the pixel: 120 is still a gallery and 119 is a rail. The
// rail's pictures are 40 pixels at widths 119 and 56, and 14 at width 30. The tile size of 0 in
// the gallery case is never read.
TEST_F(OverviewFilePanelTest, TheColumnWidthPicksGalleryOrRailAndSizesTheRailsTiles) {
  struct Case {
    int width;
    bool gallery;
    int tile;
    bool upload;
  };
  for (const Case& c :
       {Case{120, true, 0, true}, Case{119, false, 40, true}, Case{56, false, 40, true}, Case{30, false, 14, false}}) {
    SCOPED_TRACE(c.width);
    // The last file has no name, which the tooltip check below relies on.
    OverviewFilePanelInputs inputs = inputsFor({plans_, rates_, assessmentFile("f-none", std::nullopt)});
    if (!c.upload) inputs.onUpload = nullptr;
    showInColumn(inputs, c.width);
    EXPECT_EQ(panel_->showsGallery(), c.gallery);
    if (!c.gallery) {
      EXPECT_EQ(find("overview_file_panel_title"), nullptr);
      EXPECT_EQ(find("overview_file_panel_rail_upload") != nullptr, c.upload);
      int width = 0, height = 0;
      // Reads the size the picture asks for, which does not depend on the space the layout gives
      // it.
      find("overview_file_panel_rail_tile_1_picture")->get_size_request(width, height);
      EXPECT_EQ(width, c.tile);
      EXPECT_EQ(height, c.tile);
      auto* icon = find<Gtk::Label>("overview_file_panel_rail_tile_1_picture_icon");
      ASSERT_NE(icon, nullptr);
      // The icon is drawn at half the tile's size, so 20 pixels in a 40 pixel tile and 7 in a 14
      // pixel one. Comparing the whole markup also fixes its glyph and colour.
      EXPECT_EQ(std::string(icon->get_label()),
                lineIconMarkup(FileTypeUtils::fileTypeIcon(SupportedFileType::xlsx), c.tile / 2,
                               ThemeStyleProvider::currentTheme().colorScheme.onSurfaceVariant));
      EXPECT_EQ(find("overview_file_panel_rail_tile_1")->get_tooltip_text(), "rates.xlsx");
      // A file without a name gets an empty tooltip, with no other text put in its place.
      EXPECT_EQ(find("overview_file_panel_rail_tile_2")->get_tooltip_text(), "");
      test::clickAt(*find("overview_file_panel_rail_tile_1"));
      EXPECT_EQ(taps, std::vector<std::string>{"f-xlsx"});
      taps.clear();
      if (c.width == 56) {
        ASSERT_TRUE(test::runLoopUntil([&] { return panel_->hasThumbnail(*plans_); }));
        settle();
        EXPECT_TRUE(test::saveScreenshot(*window_, "overview_file_panel_rail_56"));
      }
    }
    close();
  }
}

TEST_F(OverviewFilePanelTest, AnEmptyRailShowsOnlyItsUploadButtonOrNothing) {
  showInColumn(inputsFor({}), 60);
  EXPECT_NE(find("overview_file_panel_rail_upload"), nullptr);
  EXPECT_EQ(find("overview_file_panel_rail_tile_0"), nullptr);
  close();
  OverviewFilePanelInputs inputs = inputsFor({});
  // With neither files nor an upload callback the rail has nothing to offer, and its button is
  // gone too.
  inputs.onUpload = nullptr;
  showInColumn(inputs, 60);
  EXPECT_EQ(find("overview_file_panel_rail_upload"), nullptr);
}

TEST_F(OverviewFilePanelTest, DestroyedWhileAThumbnailRendersItShowsAndLogsNothingMore) {
  platform::Completer<std::shared_ptr<const S3Object::Bytes>> download;
  auto object = std::make_shared<S3Object>("ofp-pending.pdf", "bucket", "ofp-pending.pdf");
  // The load stays open until the test completes it, so the panel can be destroyed while it still
  // waits for its bytes.
  object->pendingLoad = download.future();
  show(inputsFor({assessmentFile("f-pending", "pending.pdf", object)}), 800);
  // Remembers how many lines are logged so far; only lines added after this point are compared at
  // the end.
  const std::size_t logged = test::logLines().size();
  close();
  // The bytes are a valid one-page PDF, so a continuation that still ran for the closed panel
  // would have something to render. The events are pumped afterwards to let it run if there were
  // one.
  download.complete(std::make_shared<const S3Object::Bytes>(test::makePdf(1)));
  test::pumpEvents();
  EXPECT_EQ(test::logLines(logged), std::vector<std::string>{});
}

TEST_F(OverviewFilePanelTest, DestroyedWhileItsOwnDownloadLoadsItSavesNothing) {
  SavingTransport transport;
  platform::FileSelectorClient selector(transport);
  InstalledFileSelector::install(&selector);
  platform::Completer<std::shared_ptr<const S3Object::Bytes>> bytes;
  auto object = std::make_shared<S3Object>("ofp-slow.xlsx", "bucket", "ofp-slow.xlsx");
  object->pendingLoad = bytes.future();
  OverviewFilePanelInputs inputs = inputsFor({assessmentFile("f-slow", "slow.xlsx", object)});
  inputs.onDownload = nullptr;
  show(inputs, 800);
  // Starts the panel's own download, which then waits on the open load.
  activate(panel_->actionsMenu(0), "overview_file_panel_tile_0_action_download");
  const std::size_t logged = test::logLines().size();
  close();
  // The bytes arrive only after the panel is gone. The selector is still installed, so a save that
  // went ahead would show up in transport.saved.
  bytes.complete(std::make_shared<const S3Object::Bytes>(S3Object::Bytes{1, 2, 3}));
  test::pumpEvents();
  EXPECT_TRUE(transport.saved.empty());
  EXPECT_EQ(test::logLines(logged), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessarel
