/*
 * Checks the tiles of a file listing, for files, images and folders, each as a row or as a gallery
 * card. A tile gets its theme, its model and a set of options when it is built, and the tests then
 * look up named widgets inside it to see which parts are there, how wide they are and what they
 * say. Callbacks left out of the options decide which controls appear and what a tap does. Most
 * checks need no window, as taps and key presses are emitted straight on the widgets; the link
 * test and the screenshots do use one.
 */
#include "shared/src/widgets/files/files_tiles.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/widgets/markdown_view.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

ThemeData tilesTheme(Brightness brightness = Brightness::light) {
  return AppTheme::build(std::nullopt, brightness, kDefaultAppStyle, 1.0);
}

// The fixed size and date give the texts "2.0 KB" and "5 Mar 2024 14:07" used below. The stored
// object gets the id "o-" plus the file's id, so a widget named after the object, such as
// "file_grid_img_o-p1", can't be mistaken for one named after the file.
std::shared_ptr<AssessmentFile> tileFile(const std::string& id, std::optional<std::string> name, const std::string& key,
                                         std::optional<std::string> contentType = {}) {
  auto object = std::make_shared<S3Object>("o-" + id, "bucket", key);
  object->contentType = std::move(contentType);
  object->size = 2048;
  auto file = std::make_shared<AssessmentFile>(object, id, std::move(name));
  file->createdAt = DateTime::local(2024, 3, 5, 14, 7);
  return file;
}

std::string tileText(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<none>";
}

bool hasWidget(Gtk::Widget& root, const std::string& name) { return test::findWidgetByName(root, name) != nullptr; }

int requestedWidth(Gtk::Widget& root, const std::string& name) {
  Gtk::Widget* widget = test::findWidgetByName(root, name);
  // GTK itself answers -1 for a size that was never requested, so -2 tells a missing widget from
  // one without a request.
  if (!widget) return -2;
  int width = 0;
  int height = 0;
  widget->get_size_request(width, height);
  return width;
}

void releaseOn(Gtk::Widget& widget) {
  GdkEventButton release{.type = GDK_BUTTON_RELEASE, .button = 1};
  gboolean handled = FALSE;
  g_signal_emit_by_name(widget.gobj(), "button-release-event", &release, &handled);
}

void activateCard(Gtk::Widget& tile) {
  // The event goes to the card inside the tile, so the tile must hold an "app_card". Return stands
  // for a tap here, which spares the test any pointer position.
  GdkEventKey key{.type = GDK_KEY_PRESS, .keyval = GDK_KEY_Return};
  gboolean handled = FALSE;
  g_signal_emit_by_name(test::findWidgetByName(tile, "app_card")->gobj(), "key-press-event", &key, &handled);
}

TEST(FilesTilesTest, ANamelessFileShowsItsKeyAndTheRowWidensAtSixHundred) {
  TESSAREL_REQUIRE_DISPLAY();
  // The name is present but empty, not absent, and still counts as no name: the tile falls back to
  // the last part of the key, so "user/u1/ab12" reads "ab12".
  const auto file = tileFile("f1", std::string(), "user/u1/ab12");
  FileTile narrow(tilesTheme(), file, {.windowWidth = 599});
  EXPECT_EQ(tileText(narrow, "file_tile_name"), "ab12");
  EXPECT_EQ(tileText(narrow, "file_tile_size_date"), "2.0 KB \u00b7 5 Mar 2024 14:07");
  EXPECT_FALSE(hasWidget(narrow, "file_tile_kind"));

  // From 600 on, size and date leave their shared line for columns of fixed width. 599 and 600 are
  // tested as a pair, so moving the limit by one breaks the test.
  FileTile wide(tilesTheme(), file, {.windowWidth = 600});
  EXPECT_FALSE(hasWidget(wide, "file_tile_size_date"));
  EXPECT_EQ(requestedWidth(wide, "file_tile_kind"), 140);
  EXPECT_EQ(requestedWidth(wide, "file_tile_size"), 80);
  EXPECT_EQ(requestedWidth(wide, "file_tile_date"), 110);
  EXPECT_EQ(tileText(wide, "file_tile_date"), "5 Mar 2024 14:07");
}

TEST(FilesTilesTest, WithoutSubtitleTheUidLineCopiesTheBareId) {
  TESSAREL_REQUIRE_DISPLAY();
  std::vector<std::string> messages;
  FileTile tile(tilesTheme(), tileFile("f-77", "Plan.pdf", "user/u1/plan.pdf"),
                {.onMessage = [&](const std::string& text) { messages.push_back(text); }, .windowWidth = 900});
  EXPECT_EQ(tileText(tile, "file_tile_meta"), "UID: f-77");
  // The line shows "UID: f-77" but the clipboard must get the id without its prefix. Reading it
  // back with wait_for_text() runs the main loop until the clipboard answers.
  releaseOn(*test::findWidgetByName(tile, "file_tile_uid"));
  EXPECT_EQ(messages, (std::vector<std::string>{"UID copied"}));
  EXPECT_EQ(std::string(Gtk::Clipboard::get()->wait_for_text()), "f-77");

  // A subtitle takes the place of the id in the meta line, and the widget that copies the id goes
  // with it.
  FileTile withPath(tilesTheme(), tileFile("f-78", "Plan.pdf", "user/u1/plan.pdf"),
                    {.subtitle = "Plans/2024", .windowWidth = 900});
  EXPECT_EQ(tileText(withPath, "file_tile_meta"), "Plans/2024");
  EXPECT_FALSE(hasWidget(withPath, "file_tile_uid"));
}

TEST(FilesTilesTest, TheMenuListsOnlyGivenActionsAndARowWithoutThemKeepsItsBox) {
  TESSAREL_REQUIRE_DISPLAY();
  const auto file = tileFile("f1", "Plan.pdf", "user/u1/plan.pdf");
  const auto noop = [] {};
  FileTile all(tilesTheme(), file,
               {.onDownload = noop, .onShare = noop, .onDelete = noop, .onReindex = noop, .windowWidth = 900});
  EXPECT_TRUE(hasWidget(all, "file_tile_menu"));
  FileTile none(tilesTheme(), file, {.windowWidth = 900});
  EXPECT_FALSE(hasWidget(none, "file_tile_menu"));
  // The empty box keeps the menu's 36 pixels, so the columns of a row without actions stay in line
  // with those of rows that have a menu.
  EXPECT_EQ(requestedWidth(none, "file_tile_menu_box"), 36);
  FileTile noneCard(tilesTheme(), file, {.viewMode = FilesViewMode::gallery});
  EXPECT_FALSE(hasWidget(noneCard, "file_tile_menu"));

  int downloads = 0;
  // With no tap action given, the card falls back to the download action, so activating it must
  // run that callback exactly once.
  FileTile onlyDownload(tilesTheme(), file, {.onDownload = [&] { ++downloads; }, .windowWidth = 900});
  activateCard(onlyDownload);
  EXPECT_EQ(downloads, 1) << "a tap downloads without a tap action";
}

TEST(FilesTilesTest, TheMenuEntriesRunTheirCallbacks) {
  TESSAREL_REQUIRE_DISPLAY();
  std::vector<std::string> ran;
  FileTile tile(tilesTheme(), tileFile("f1", "Plan.pdf", "user/u1/plan.pdf"),
                {.onDownload = [&] { ran.push_back("download"); },
                 .onShare = [&] { ran.push_back("share"); },
                 .onDelete = [&] { ran.push_back("delete"); },
                 .onReindex = [&] { ran.push_back("reindex"); },
                 .windowWidth = 900});
  auto* menu = test::findWidgetByName(tile, "file_tile_menu");
  ASSERT_NE(menu, nullptr);
  // The entries are looked up from the popover, because they hang under it and are not found by a
  // search through the tile.
  Gtk::Popover* popover = dynamic_cast<Gtk::MenuButton*>(menu)->get_popover();
  ASSERT_NE(popover, nullptr);
  // The clicks go in another order than the one the callbacks were given in, and the record must
  // follow the clicks. Two entries wired to each other's callback would show up as a swapped pair.
  for (const char* value : {"reindex", "share", "download", "delete"}) {
    auto* item = test::findWidgetAs<Gtk::Button>(*popover, std::string("file_tile_menu_") + value);
    ASSERT_NE(item, nullptr) << value;
    item->clicked();
  }
  EXPECT_EQ(ran, (std::vector<std::string>{"reindex", "share", "download", "delete"}));
}

TEST(FilesTilesTest, GalleryPreviewsAndStatusBadgesFollowTheFile) {
  TESSAREL_REQUIRE_DISPLAY();
  auto photo = tileFile("p1", "site.png", "user/u1/site.png", "image/png");
  FileTile image(tilesTheme(), photo, {.viewMode = FilesViewMode::gallery});
  // An image is previewed from its own stored object, hence the object's id in the name. A file of
  // another kind goes through the cases below: a placeholder, a widget from the host's builder, or
  // its thumbnail once it has one.
  EXPECT_TRUE(hasWidget(image, "file_grid_img_o-p1"));
  EXPECT_FALSE(hasWidget(image, "file_tile_status")) << "no status, no badge";

  auto pdf = tileFile("d1", "Plan.pdf", "user/u1/plan.pdf", "application/pdf");
  pdf->status = ProcessingStatus::indexing;
  FileTile placeholder(tilesTheme(), pdf, {.viewMode = FilesViewMode::gallery});
  EXPECT_TRUE(hasWidget(placeholder, "file_tile_placeholder"));
  Gtk::Widget* status = test::findWidgetByName(placeholder, "file_tile_status");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(std::string(status->get_tooltip_text()), "Indexing");

  FileTile built(tilesTheme(), pdf,
                 {.viewMode = FilesViewMode::gallery, .thumbnailBuilder = [](const AssessmentFile&) -> Gtk::Widget* {
                    // The label is managed, so the container it is put into deletes it and the
                    // builder gives up ownership.
                    auto* label = Gtk::make_managed<Gtk::Label>("page 1");
                    label->set_name("built_thumbnail");
                    return label;
                  }});
  EXPECT_TRUE(hasWidget(built, "built_thumbnail"));
  // A finished file shows no badge, just like a file without a status. A new tile is built after
  // the model changes, so this checks what a tile reads when it is made, not that a standing tile
  // follows its file.
  pdf->status = ProcessingStatus::succeeded;
  pdf->thumbnail = std::make_shared<S3Object>("t1", "bucket", "thumbs/t1.png");
  FileTile thumbed(tilesTheme(), pdf, {.viewMode = FilesViewMode::gallery});
  EXPECT_TRUE(hasWidget(thumbed, "file_grid_thumb_t1"));
  EXPECT_FALSE(hasWidget(thumbed, "file_tile_status"));
}

TEST(FilesTilesTest, AnImageReadsImageWithItsOwnDownloadAndDeleteBoxes) {
  TESSAREL_REQUIRE_DISPLAY();
  auto image = std::make_shared<AssessmentImage>();
  image->id = "i1";
  image->image = std::make_shared<S3Object>("o-i1", "bucket", "img/site.jpg");
  int downloads = 0;
  // Only the download is given: its button appears, while the delete action leaves an empty box of
  // 36. The image has no name of its own, so the row reads the last part of the key, "site.jpg".
  ImageTile row(tilesTheme(), image, {.onDownload = [&] { ++downloads; }, .windowWidth = 900});
  EXPECT_EQ(tileText(row, "image_tile_name"), "site.jpg");
  EXPECT_EQ(tileText(row, "image_tile_kind"), "Image");
  EXPECT_EQ(tileText(row, "file_tile_meta"), "UID: i1");
  EXPECT_EQ(requestedWidth(row, "image_tile_delete_box"), 36);
  EXPECT_FALSE(hasWidget(row, "image_tile_delete"));
  test::findWidgetAs<Gtk::Button>(row, "image_tile_download")->clicked();
  activateCard(row);
  // One download comes from the button and one from the card, whose tap falls back to downloading
  // as no tap action is given.
  EXPECT_EQ(downloads, 2);

  ImageTile card(tilesTheme(), image, {.viewMode = FilesViewMode::gallery});
  EXPECT_TRUE(hasWidget(card, "grid_img_o-i1"));
  // Without a stored object there is neither a key to take a name from nor a picture to show, so a
  // fixed name and a placeholder stand in.
  image->image = nullptr;
  ImageTile unstored(tilesTheme(), image, {.viewMode = FilesViewMode::gallery});
  EXPECT_EQ(tileText(unstored, "image_tile_name"), "Unnamed image");
  EXPECT_TRUE(hasWidget(unstored, "image_tile_placeholder"));
}

TEST(FilesTilesTest, FoldersCountTheirFilesAndReadAsFolders) {
  TESSAREL_REQUIRE_DISPLAY();
  int opened = 0;
  // One file takes the singular and zero takes the plural, "0 files". A folder without a delete
  // action keeps the box of 36 for it, as images do.
  FolderTile one(tilesTheme(), {.name = "Invoices", .fileCount = 1}, {.onTap = [&] { ++opened; }, .windowWidth = 900});
  EXPECT_EQ(tileText(one, "folder_tile_count"), "1 file");
  EXPECT_EQ(tileText(one, "folder_tile_kind"), "Folder");
  EXPECT_EQ(requestedWidth(one, "folder_tile_delete_box"), 36);
  activateCard(one);
  EXPECT_EQ(opened, 1);
  FolderTile none(tilesTheme(), {.name = "Empty", .fileCount = 0}, {.viewMode = FilesViewMode::gallery});
  EXPECT_EQ(tileText(none, "folder_tile_count"), "0 files");
  EXPECT_EQ(tileText(none, "folder_tile_kind"), "Folder");
}

TEST(FilesTilesTest, ADescriptionBecomesAMarkdownTooltipOfBoundedSizeAndABlankOneNone) {
  TESSAREL_REQUIRE_DISPLAY();
  auto file = tileFile("f1", "Plan.pdf", "user/u1/plan.pdf");
  // Spaces, a line break and a tab alone count as no description, so the tile has neither the
  // tooltip flag nor a tooltip widget.
  file->description = "  \n\t ";
  FileTile blank(tilesTheme(), file, {.windowWidth = 900});
  EXPECT_FALSE(blank.get_has_tooltip());
  EXPECT_EQ(blank.descriptionTooltip(), nullptr);

  file->description = "**Roof** plan, see [the survey](https://example.com/survey)";
  FileTile described(tilesTheme(), file, {.viewMode = FilesViewMode::gallery});
  EXPECT_TRUE(described.get_has_tooltip());
  Gtk::ScrolledWindow* tooltip = described.descriptionTooltip();
  ASSERT_NE(tooltip, nullptr);
  // These are upper bounds: a short description makes a smaller tooltip, and a long one scrolls
  // inside 360 by 320.
  EXPECT_EQ(tooltip->get_max_content_width(), 360);
  EXPECT_EQ(tooltip->get_max_content_height(), 320);
  auto* view = test::findWidgetAs<MarkdownView>(*tooltip, "file_tile_description");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->shownText(), "Roof plan, see the survey");
}

// The tooltip takes no pointer, and its markdown view follows no link of any scheme: a tap on a link hands nothing to
// the system, so no script, file or other address is ever opened from a description.
TEST(FilesTilesTest, ADescriptionsLinksOfAnySchemeAreShownAsTextAndATapOnThemFollowsNone) {
  TESSAREL_REQUIRE_DISPLAY();
  auto file = tileFile("f1", "Plan.pdf", "user/u1/plan.pdf");
  file->description =
      "[run](javascript:alert(1)) [read](file:///etc/passwd) [call](tel:123) [site](https://example.com)";
  FileTile described(tilesTheme(), file, {.windowWidth = 900});
  Gtk::ScrolledWindow* tooltip = described.descriptionTooltip();
  ASSERT_NE(tooltip, nullptr);
  Gtk::Window window;
  // The view has a GDK window only once it is realized, and the events below must name that
  // window, so the tooltip is shown in a window of its own first.
  window.add(*tooltip);
  window.show_all();
  test::pumpEvents();
  auto* view = test::findWidgetAs<MarkdownView>(*tooltip, "file_tile_description");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->shownText(), "run read call site");
  for (const GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    // The point lies near the top left corner, and the text starts with the link "run". Naming
    // Gtk::Widget picks its get_window() even where a class nearer to the view declares another
    // function of that name.
    GdkEventButton tap{.type = type, .window = view->Gtk::Widget::get_window()->gobj(), .x = 4, .y = 4, .button = 1};
    // Starts as TRUE, so the check holds only if the emission itself writes FALSE.
    gboolean handled = TRUE;
    g_signal_emit_by_name(view->gobj(), type == GDK_BUTTON_PRESS ? "button-press-event" : "button-release-event", &tap,
                          &handled);
    EXPECT_FALSE(handled) << "the view acts on no tap";
  }
  // Takes the tooltip out before the window goes, as it came from the tile, which outlives the
  // window here.
  window.remove();
}

TEST(FilesTilesTest, RowsAndCardsDrawInAWindow) {
  TESSAREL_REQUIRE_DISPLAY();
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    // A tile gets its colors from the theme passed when it is built, so the whole set is made
    // again for each brightness. The two screenshots have different names, or the dark one would
    // replace the light one.
    const ThemeData theme = tilesTheme(brightness);
    Gtk::Window window;
    window.set_default_size(900, 560);
    Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 4);
    const auto noop = [] {};
    auto indexing = tileFile("d1", "Roof plan.pdf", "user/u1/roof.pdf", "application/pdf");
    indexing->status = ProcessingStatus::indexing;
    FolderTile folder(theme, {.name = "Invoices", .fileCount = 4}, {.onTap = noop, .windowWidth = 900});
    FileTile row(theme, indexing, {.onDownload = noop, .ownerLabel = "Demo User", .windowWidth = 900});
    FileTile pathRow(theme, tileFile("x1", "Site survey.docx", "user/u1/survey.docx"),
                     {.selected = true, .onDownload = noop, .subtitle = "Plans/2024", .windowWidth = 900});
    Gtk::Box cards(Gtk::ORIENTATION_HORIZONTAL, 8);
    FileTile card(theme, indexing, {.viewMode = FilesViewMode::gallery, .onDownload = noop});
    FolderTile folderCard(theme, {.name = "Plans", .fileCount = 1}, {.viewMode = FilesViewMode::gallery});
    // A card on its own has no grid to size it, so both get the same fixed size and can be
    // compared side by side.
    card.set_size_request(200, 256);
    folderCard.set_size_request(200, 256);
    cards.pack_start(card, Gtk::PACK_SHRINK);
    cards.pack_start(folderCard, Gtk::PACK_SHRINK);
    column.pack_start(folder, Gtk::PACK_SHRINK);
    column.pack_start(row, Gtk::PACK_SHRINK);
    column.pack_start(pathRow, Gtk::PACK_SHRINK);
    column.pack_start(cards, Gtk::PACK_SHRINK);
    window.add(column);
    window.show_all();
    EXPECT_TRUE(test::saveScreenshot(column, brightness == Brightness::light ? "files_tiles" : "files_tiles_dark"));
  }
}

}  // namespace
}  // namespace tessarel
