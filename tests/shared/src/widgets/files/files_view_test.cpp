/*
 * Drives a whole files view in a real window and checks what it shows at given widths and after
 * searching, sorting, selecting, refreshing, uploading and downloading. The fixture's show()
 * builds a view from options and waits until it has the asked width, and the test then hands it
 * data with setData(). Widgets are found by name, and the view's state() and listing() tell what
 * it has chosen and which page it shows. Messages from the view are gathered in one list. Much of
 * the view's work is done later from the main loop, so many checks first run the loop until a
 * condition holds.
 */
#include "shared/src/widgets/files/files_view.h"

#include <atkmm/object.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/window.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/channels/file_selector_client.h"
#include "platform/state/provider_container.h"
#include "plugins/file_selector/file_selector_plugin.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/files/file_upload_surface.h"
#include "shared/src/widgets/files/files_downloader.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "shared/src/widgets/files/files_listing_bars.h"
#include "shared/src/widgets/line_icon.h"
#include "tests/platform/channels/plugin_host.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

// The object has a key and a type but no bytes, which is enough for listing. Tests that download
// use heldFile() instead.
FilesEntry fileEntry(const std::string& id, const std::string& name) {
  auto object = std::make_shared<S3Object>("o-" + id, "bucket", "files/" + id + ".pdf");
  object->contentType = "application/pdf";
  return FilesEntry{.item = std::make_shared<AssessmentFile>(object, id, name)};
}

// A stored file whose bytes are held already, so that a download asks no storage.
std::shared_ptr<AssessmentFile> heldFile(const std::string& id, const std::string& name) {
  auto object = std::make_shared<S3Object>("o-" + id, "bucket", "files/" + id);
  const std::string text = "contents of " + id;
  object->bytes = std::make_shared<const S3Object::Bytes>(text.begin(), text.end());
  return std::make_shared<AssessmentFile>(object, id, name);
}

// A tile's tap, as the keyboard gives it.
void activateCard(Gtk::Widget& tile) {
  GdkEventKey key{.type = GDK_KEY_PRESS, .keyval = GDK_KEY_Return};
  gboolean handled = FALSE;
  g_signal_emit_by_name(test::findWidgetByName(tile, "app_card")->gobj(), "key-press-event", &key, &handled);
}

FilesData levelOf(int folders, int entries, bool withScope) {
  FilesData data;
  // Numbers start at 100 so that they all have three digits and the order by name is the order by
  // number; "Report 9" would otherwise sort after "Report 10".
  for (int i = 0; i < folders; ++i) data.folders.push_back(FolderItem{.name = "Folder " + std::to_string(100 + i)});
  FilesSection section;
  for (int i = 0; i < entries; ++i) {
    section.entries.push_back(fileEntry("f" + std::to_string(i), "Report " + std::to_string(100 + i) + ".pdf"));
  }
  data.sections.push_back(section);
  if (withScope) {
    // The scope is what a search covers beyond the level shown. It holds the level's entries and
    // one more that the level lacks, so 50 entries make a scope of 51 and a search that reaches
    // the scope can be told from one that stays on the level. Without it, `allEntries` is left as
    // it was.
    std::vector<FilesEntry> scope = section.entries;
    scope.push_back(fileEntry("deep", "Deep report.pdf"));
    data.allEntries = scope;
  }
  return data;
}

// The narrowest the widget and, below it, each of its widest children can be.
std::string minimumWidth(Gtk::Widget& widget, int depth = 0) {
  int minimum = 0;
  int natural = 0;
  widget.get_preferred_width(minimum, natural);
  std::string text =
      std::string(depth * 2, ' ') + std::string(widget.get_name()) + " " + std::to_string(minimum) + "\n";
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget); container && depth < 12) {
    for (Gtk::Widget* child : container->get_children()) {
      int childMinimum = 0;
      int childNatural = 0;
      child->get_preferred_width(childMinimum, childNatural);
      // Children that need 300 or less can't be what keeps a window wide, so they are left out and
      // the text shows the path down to the widget at fault.
      if (childMinimum > 300) text += minimumWidth(*child, depth + 1);
    }
  }
  return text;
}

// Holds the one window of a test and what must outlast it. The window owns the view, and `view_`
// only points to it. A second show() replaces the window, so a view reference or widget pointer
// from before it must not be used again.
class FilesViewTest : public testing::Test {
 protected:
  platform::ProviderContainer container_;
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // The window goes first and the loop is run after it, so that work still queued finds the
    // container and the message list alive.
    window_.reset();
    test::pumpEvents();
  }
  FilesView& show(FilesViewOptions options, int width) {
    // Replaces a message callback given in the options, so tests read `messages_` instead of
    // setting their own. Errors are told from plain messages by the "error: " in front.
    options.callbacks.onMessage = [this](const std::string& text, bool isError) {
      messages_.push_back((isError ? "error: " : "") + text);
    };
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    // A managed widget is deleted by the container it is added to, so the fixture must not delete
    // the view while the window holds it.
    view_ = Gtk::make_managed<FilesView>(container_, std::move(options));
    window_->add(*view_);
    window_->show_all();
    // Built before it had a width, the first layout may have widened the window: the asked width again.
    window_->resize(width, 800);
    // The layout depends on the exact width, so a test for 639 must not run at 640. If the view
    // can't get that narrow, the failure lists the minimum widths of the widgets that keep it
    // wide.
    EXPECT_TRUE(test::runLoopUntil([&] { return view_->get_allocated_width() == width; }))
        << "at least " << minimumWidth(*view_);
    test::pumpEvents();
    return *view_;
  }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "<none>";
  }
  bool has(const std::string& name) { return test::findWidgetByName(*window_, name) != nullptr; }
  // The bar shows once something is ticked: the first tile's tick, then "Select all" when it offers it.
  void selectEverything() {
    auto* check = test::findWidgetAs<Gtk::CheckButton>(*window_, "file_tile_check");
    // On a level with only folders there is no file to tick, so a folder's tick brings up the bar.
    if (!check) check = test::findWidgetAs<Gtk::CheckButton>(*window_, "folder_tile_check");
    ASSERT_NE(check, nullptr);
    check->set_active(true);
    ASSERT_TRUE(test::runLoopUntil([&] { return has("files_selection_bar"); }));
    // With a single item the first tick already selects everything and the button isn't offered.
    // Its absence is therefore the sign of a full selection, and the wait below works for both
    // cases. An ASSERT leaves only this function, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    if (auto* all = test::findWidgetAs<Gtk::Button>(*window_, "files_select_all")) all->clicked();
    ASSERT_TRUE(test::runLoopUntil([&] { return !has("files_select_all"); }));
  }

  // An entry of the menu of the menu button `button`, which lives in the button's popover.
  Gtk::Button* menuEntry(const std::string& button, const std::string& entry) {
    auto* menu = test::findWidgetAs<Gtk::MenuButton>(*window_, button);
    if (!menu || !menu->get_popover()) return nullptr;
    return test::findWidgetAs<Gtk::Button>(*menu->get_popover(), entry);
  }
  // Lists the entries of the page shown, in the order shown and across its sections; entries on
  // other pages are not in it.
  std::vector<std::string> entryNames() {
    std::vector<std::string> names;
    for (const FilesSection& section : view_->listing().page.sections) {
      for (const FilesEntry& entry : section.entries) names.push_back(entry.name());
    }
    return names;
  }

  std::vector<std::string> messages_;
  std::unique_ptr<Gtk::Window> window_;
  FilesView* view_ = nullptr;
};

const FilesCapabilities kBrowse{.showFolders = true, .canSearch = true, .canToggleViewMode = true, .canSort = true};

TEST_F(FilesViewTest, ASearchActsAfterThePauseOnTheWholeScopeInOneSectionAndClearingActsAtOnce) {
  platform::VirtualClock clock;
  // Time moves only by advance(), so the pause can be tested to the millisecond. The clock is
  // installed before the view is built and stays in place while the view sets its timers.
  clock.setAutoAdvance(false);
  platform::ScopedClock installed(clock);
  FilesView& view = show({.capabilities = kBrowse}, 1200);
  view.setData(levelOf(3, 50, true));
  auto* search = test::findWidgetAs<Gtk::Entry>(*window_, "files_search");
  ASSERT_NE(search, nullptr);
  // The second page, and a selection, before the search.
  auto* bar = test::findWidgetAs<PaginationBar>(*window_, "files_pagination_bar");
  ASSERT_NE(bar, nullptr);
  bar->next().clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return view.listing().page.page == 1; }));
  ASSERT_NO_FATAL_FAILURE(selectEverything());
  // The folders are in the panel at this width, so selecting everything gives the 50 files and not
  // 53 items. Both pages count, although only the second is shown.
  ASSERT_TRUE(test::runLoopUntil([&] { return view.state().selectedCount() == 50; }));
  search->set_text("deep");
  clock.advance(FilesView::kSearchPause - std::chrono::milliseconds(1));
  EXPECT_EQ(view.state().query(), "") << "not before the pause";
  search->set_text("report");
  // Nearly two pauses have gone by since "deep" was typed, but only one less a millisecond since
  // "report". A timer that wasn't started again would have fired by now; the one millisecond below
  // completes the pause.
  clock.advance(FilesView::kSearchPause - std::chrono::milliseconds(1));
  EXPECT_EQ(view.state().query(), "") << "each key waits again";
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(view.state().query(), "report");
  // A new query changes what is listed, so the selection is dropped and the listing goes back from
  // the second page to the first.
  EXPECT_EQ(view.state().selectedCount(), 0);
  EXPECT_EQ(view.listing().page.page, 0);
  EXPECT_EQ(text("files_section_title"), "SEARCH RESULTS");
  // Lower-case "report" finds both "Report 100.pdf" and "Deep report.pdf", so case doesn't matter,
  // and 50 + 1 = 51 files match.
  EXPECT_EQ(view.listing().page.total, 51) << "the deep file too, folders left out";
  search->set_text("");
  EXPECT_EQ(view.state().query(), "") << "clearing acts at once";
  EXPECT_EQ(view.listing().page.folders.size(), 0u) << "the folders are in the panel at this width";
  EXPECT_TRUE(has("files_directory_panel"));
}

TEST_F(FilesViewTest, WithoutASearchScopeTheFoldersStayWhileSearching) {
  platform::VirtualClock clock;
  clock.setAutoAdvance(false);
  platform::ScopedClock installed(clock);
  // 600 is below the width of the panel, so the folders are part of the listing itself and can be
  // counted there.
  FilesView& view = show({.capabilities = kBrowse}, 600);
  view.setData(levelOf(3, 5, false));
  test::findWidgetAs<Gtk::Entry>(*window_, "files_search")->set_text("report 101");
  clock.advance(FilesView::kSearchPause);
  // None of the folder names contains "report 101", yet all three stay: without a scope the query
  // doesn't filter folders, and the section keeps a title other than the one for search results.
  EXPECT_EQ(view.listing().page.folders.size(), 3u);
  EXPECT_NE(text("files_section_title"), "SEARCH RESULTS");
}

TEST_F(FilesViewTest, ThirtyFoldersAndTwentyFiveFilesPageUnder640AndThePanelTakesTheFoldersFrom640) {
  struct Case {
    int width;
    bool panel;
    int pages;
    std::size_t firstPageFolders;
  };
  // At 639 the folders are listed too: 30 + 25 = 55 items at 40 a page make two pages, the first
  // with 30 folders and 10 files. At 640 the panel takes the folders, and the 25 files left fit on
  // one page without a page bar.
  for (const Case& c : {Case{639, false, 2, 30}, Case{640, true, 1, 0}}) {
    SCOPED_TRACE(c.width);
    FilesView& view = show({.capabilities = kBrowse}, c.width);
    view.setData(levelOf(30, 25, false));
    EXPECT_EQ(has("files_directory_panel"), c.panel);
    EXPECT_EQ(view.listing().page.pageCount, c.pages);
    EXPECT_EQ(view.listing().page.folders.size(), c.firstPageFolders);
    EXPECT_EQ(has("files_pagination_bar"), c.pages > 1);
    if (c.pages > 1) {
      std::size_t entries = 0;
      for (const FilesSection& section : view.listing().page.sections) entries += section.entries.size();
      EXPECT_EQ(entries, 10u);
    }
  }
}

TEST_F(FilesViewTest, RefreshReadsOnceAtATimeAndAViewMadeAgainFindsTheReadAndTheChoicesAsTheyWere) {
  int reads = 0;
  // Keeps the read open until the test completes it, so there is time to press again and to
  // replace the view while it runs.
  platform::Completer<void> answer;
  // The key is what the second view has in common with the first, together with the container. The
  // selection and the running read are found again through them.
  FilesViewOptions options{.capabilities = kBrowse, .key = "level"};
  options.callbacks.onRefresh = [&reads, &answer] {
    ++reads;
    return answer.future();
  };
  // Copied before the options are moved into show(). Both copies refer to the same counter and the
  // same answer, so a read started by either view would be counted.
  FilesViewOptions again = options;
  again.callbacks.onMessage = [this](const std::string& text, bool isError) {
    messages_.push_back((isError ? "error: " : "") + text);
  };
  FilesView& view = show(std::move(options), 1200);
  view.setData(levelOf(3, 50, true));
  ASSERT_NO_FATAL_FAILURE(selectEverything());
  const int selected = view.state().selectedCount();
  ASSERT_GT(selected, 0);
  test::findWidgetAs<Gtk::Button>(*window_, "files_refresh_button")->clicked();
  // In GTK 3 clicked() emits the signal on an insensitive button as well, so this press reaches
  // the handler and proves that the view refuses it, not only that the button is grayed out.
  test::findWidgetAs<Gtk::Button>(*window_, "files_refresh_button")->clicked();
  EXPECT_EQ(reads, 1) << "a second press while the read runs reads nothing";
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "files_refresh_button")->get_sensitive());

  // The host makes its view again, as it does for a new width or a theme.
  window_->remove();
  // The old view is gone before the new one is made, so nothing can pass between them directly:
  // what the new one knows must come from the container.
  delete view_;
  view_ = Gtk::make_managed<FilesView>(container_, std::move(again));
  window_->add(*view_);
  window_->show_all();
  test::pumpEvents();
  // Data is not carried over with the key; the host hands it to each view it makes.
  view_->setData(levelOf(3, 50, true));
  EXPECT_EQ(view_->state().selectedCount(), selected) << "the selection is the browser's, not the view's";
  auto* refresh = test::findWidgetAs<Gtk::Button>(*window_, "files_refresh_button");
  EXPECT_FALSE(refresh->get_sensitive()) << "the read still runs";
  refresh->clicked();
  EXPECT_EQ(reads, 1);
  answer.completeError(std::make_exception_ptr(std::runtime_error("offline")));
  ASSERT_TRUE(test::runLoopUntil([&] { return !messages_.empty(); }));
  // The message has arrived, but a second one could still be queued. Running the loop dry first
  // makes the comparison prove that it was told only once.
  test::runUntilIdle();
  EXPECT_EQ(messages_, std::vector<std::string>{"error: Refresh failed: offline"})
      << "told once, by the view there now";
  EXPECT_TRUE(test::findWidgetAs<Gtk::Button>(*window_, "files_refresh_button")->get_sensitive());
}

TEST_F(FilesViewTest, AFailedLoadAndAFailedRefreshSayWhy) {
  FilesViewOptions options{.capabilities = kBrowse};
  options.callbacks.onRefresh = [] {
    // The future has failed before the view gets it, so the view must cope with an answer that is
    // there at once.
    return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("offline")));
  };
  FilesView& view = show(std::move(options), 900);
  view.setData(levelOf(0, 2, false));
  test::findWidgetAs<Gtk::Button>(*window_, "files_refresh_button")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !messages_.empty(); }));
  EXPECT_EQ(messages_.front(), "error: Refresh failed: offline");
  // A failed refresh is told as a message and the listing stays, while a failed load is written
  // into the view itself, as there may be nothing else to show.
  view.setError("timed out");
  EXPECT_EQ(text("files_error"), "Failed to load files: timed out");
}

TEST_F(FilesViewTest, TheEmptyStateUploadsThroughTheSurfaceWhichTakesNoDropWhileBusy) {
  int picks = 0;
  std::vector<std::string> dropped;
  FilesViewOptions options{.capabilities = {.canUpload = true},
                           .emptyState = {.title = "No files yet", .hint = "Max file size: 50MB."}};
  options.callbacks.onUpload = [&picks](Gtk::Widget&) {
    ++picks;
    return platform::Future<void>::ready();
  };
  options.callbacks.onFilesDropped = [&dropped](std::vector<std::string> paths) { dropped = std::move(paths); };
  FilesView& view = show(std::move(options), 900);
  auto* surface = test::findWidgetAs<FileUploadSurface>(*window_, "file_upload_surface");
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
  EXPECT_EQ(text("file_upload_surface_hint"), "Max file size: 50MB.");
  // Hands over the paths directly, without a drag. They must arrive in the order they were
  // dropped, so b stays ahead of a.
  surface->handleDroppedFiles({"/tmp/b.pdf", "/tmp/a.pdf"});
  EXPECT_EQ(dropped, (std::vector<std::string>{"/tmp/b.pdf", "/tmp/a.pdf"}));
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_view_empty_900"));

  view.setBusy(true);
  EXPECT_TRUE(has("files_busy_overlay"));
  // Looked up again, because setBusy() may build the content anew and the old pointer could then
  // refer to a deleted widget.
  surface = test::findWidgetAs<FileUploadSurface>(*window_, "file_upload_surface");
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(surface->acceptsDrops()) << "no drop target while busy";
  // Holds both when the button isn't there and when it is there but insensitive; either way
  // nothing can be added.
  EXPECT_FALSE(test::findWidgetByName(*window_, "files_upload_button") &&
               test::findWidgetByName(*window_, "files_upload_button")->get_sensitive());
  // Neither the drop nor the change to busy may start the upload picker, which has a callback of
  // its own.
  EXPECT_EQ(picks, 0);
}

TEST_F(FilesViewTest, UnderThreeHundredTwentyTheEmptyStateIsCompact) {
  FilesViewOptions options{.capabilities = {.canUpload = true},
                           .emptyState = {.title = "No files yet", .message = "M"}};
  options.callbacks.onUpload = [](Gtk::Widget&) { return platform::Future<void>::ready(); };
  show(std::move(options), 300);
  EXPECT_FALSE(has("files_empty_message"));
  EXPECT_FALSE(has("file_upload_surface_subtitle")) << "the compact surface";
  EXPECT_TRUE(has("file_upload_surface_title"));
}

// An empty state's buttons that say how they were asked for.
FilesSourceViews sourceViewsOf(std::vector<bool>& stacked) {
  return {.buttons = [&stacked](const std::vector<FilesSourceAction>& actions, const std::string& name,
                                bool asStack) -> Gtk::Widget* {
    // One flag is added each time the view builds the buttons. That can happen more than once
    // while the window settles on its width, so tests look at the last flag.
    stacked.push_back(asStack);
    auto* label = Gtk::make_managed<Gtk::Label>(std::to_string(actions.size()) + " sources");
    label->set_name(name);
    return label;
  }};
}

// The search and the actions share one row from 520 px; below they stand one above the other.
TEST_F(FilesViewTest, TheToolbarIsOneRowFrom520) {
  // The view fills the window, so the window's width is the one the toolbar goes by. The two
  // values sit on either side of the limit.
  for (const int width : {520, 519}) {
    SCOPED_TRACE(width);
    FilesViewOptions options{.capabilities = {.canSearch = true, .canToggleViewMode = true, .canSort = true}};
    show(std::move(options), width).setData(levelOf(0, 3, false));
    auto* toolbar = test::findWidgetAs<Gtk::Box>(*window_, "files_toolbar");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->get_orientation(), width >= 520 ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  }
}

TEST_F(FilesViewTest, TwoOrMoreAddActionsUnder780GatherInAnAddMenuThatRunsThemWithTheView) {
  struct Case {
    int width;
    bool withSource;
    bool menu;
    bool labelled;
  };
  // The menu needs two actions and less than 780 pixels: at 779 the upload alone stays a button,
  // and with a source both move into the menu. At 200 the menu button also loses its label.
  for (const Case& c : {Case{900, true, false, true}, Case{780, true, false, true}, Case{779, true, true, true},
                        Case{779, false, false, true}, Case{200, true, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.width << (c.withSource ? " with a source" : ""));
    int uploads = 0;
    // Keeps the address of the widget passed to the source, to be compared with the view below. It
    // stays null when there is no source.
    Gtk::Widget* sourceContext = nullptr;
    std::vector<bool> stacked;
    FilesViewOptions options{.capabilities = {.canUpload = true}, .sourceViews = sourceViewsOf(stacked)};
    options.callbacks.onUpload = [&uploads](Gtk::Widget&) {
      ++uploads;
      return platform::Future<void>::ready();
    };
    if (c.withSource) {
      options.sourceActions.push_back({.label = "From Records",
                                       .glyph = kFilesRecordingGlyph,
                                       .onSelected = [&](Gtk::Widget& context) { sourceContext = &context; }});
    }
    FilesView& view = show(std::move(options), c.width);
    view.setData(levelOf(0, 2, false));
    EXPECT_EQ(has("files_add_button"), c.menu);
    EXPECT_EQ(has("files_upload_button"), !c.menu);
    EXPECT_EQ(has("files_source_0"), c.withSource && !c.menu);
    if (c.menu) {
      auto* add = test::findWidgetAs<Gtk::MenuButton>(*window_, "files_add_button");
      // The tooltip says "Add" only where the button shows no label, so that the word is not given
      // twice.
      EXPECT_EQ(add->get_tooltip_text(), c.labelled ? "" : "Add");
      // Pressed, the menu opens over the listing; shown without its fade, so that the capture holds it whole. (The
      // toggle's own press: a click through the X server would meet the windows of the tests run beside this one.)
      Gtk::Popover* menu = add->get_popover();
      ASSERT_NE(menu, nullptr);
      menu->set_transitions_enabled(false);
      ASSERT_TRUE(test::waitForPaintedFrame(*add));
      add->set_active(true);
      ASSERT_TRUE(test::runLoopUntil([&] { return menu->get_mapped(); })) << "the Add menu does not open";
      EXPECT_TRUE(test::saveScreenshot(*window_, "files_view_add_menu_" + std::to_string(c.width)));
      EXPECT_TRUE(test::saveScreenshot(*menu, "files_view_add_menu_" + std::to_string(c.width) + "_popover"));
      // The upload comes first in the menu and the sources follow, so the one source here is entry
      // 1, although it is "files_source_0" as a button of its own.
      ASSERT_NE(menuEntry("files_add_button", "files_add_0"), nullptr);
      // An entry draws its icon as a glyph and says its label alone.
      std::vector<std::string> texts;
      for (Gtk::Widget* part : menuEntry("files_add_button", "files_add_1")->get_children()) {
        if (auto* row = dynamic_cast<Gtk::Box*>(part)) {
          for (Gtk::Widget* child : row->get_children()) {
            if (auto* label = dynamic_cast<Gtk::Label*>(child)) texts.push_back(label->get_text());
          }
        }
      }
      EXPECT_EQ(texts, (std::vector<std::string>{lineIconText(kFilesRecordingGlyph), "From Records"}));
      menuEntry("files_add_button", "files_add_0")->clicked();
      // clicked() emits the signal directly, so the second entry runs even if the first click has
      // closed the menu.
      menuEntry("files_add_button", "files_add_1")->clicked();
    } else {
      test::findWidgetAs<Gtk::Button>(*window_, "files_upload_button")->clicked();
      if (c.withSource) test::findWidgetAs<Gtk::Button>(*window_, "files_source_0")->clicked();
    }
    EXPECT_EQ(uploads, 1);
    EXPECT_EQ(sourceContext, c.withSource ? &view : nullptr) << "a source is run with the view";
    EXPECT_FALSE(has("files_empty_sources")) << "the empty state's buttons are not shown over content";

    view.setBusy(true);
    // Whichever control the width has chosen must be there and be insensitive: being busy blocks
    // adding but doesn't take the control away.
    Gtk::Widget* control = test::findWidgetByName(*window_, c.menu ? "files_add_button" : "files_upload_button");
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->get_sensitive()) << "no adding while busy";
  }
}

TEST_F(FilesViewTest, TheEmptyStateOffersTheSourcesUnderTheSurfaceStackedWhenCompact) {
  struct Case {
    int width;
    bool canUpload;
    bool stacked;
  };
  // No data is set, so these views show their empty state. In the second case the upload callback
  // is still given, and the missing surface shows that the capability decides and not the
  // callback. 300 is compact, so there the sources are asked for as a stack.
  for (const Case& c : {Case{900, true, false}, Case{900, false, false}, Case{300, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.width << (c.canUpload ? " with upload" : ""));
    std::vector<bool> stacked;
    FilesViewOptions options{.capabilities = {.canUpload = c.canUpload}, .sourceViews = sourceViewsOf(stacked)};
    options.callbacks.onUpload = [](Gtk::Widget&) { return platform::Future<void>::ready(); };
    options.sourceActions.push_back({.label = "From Assessments", .glyph = kFilesFolderOpenGlyph});
    options.sourceActions.push_back({.label = "From Records", .glyph = kFilesRecordingGlyph});
    FilesView& view = show(std::move(options), c.width);
    EXPECT_EQ(text("files_empty_sources"), "2 sources");
    ASSERT_FALSE(stacked.empty());
    EXPECT_EQ(stacked.back(), c.stacked);
    EXPECT_EQ(has("file_upload_surface"), c.canUpload);
    EXPECT_FALSE(has("files_add_button") || has("files_upload_button")) << "no add actions over an empty level";
    // The toolbar is still in the tree and only hidden, so its visibility is checked and not its
    // presence.
    EXPECT_FALSE(test::findWidgetByName(*window_, "files_toolbar")->get_visible())
        << "a toolbar of only add actions is left out over no content";
    view.setBusy(true);
    EXPECT_FALSE(test::findWidgetByName(*window_, "files_empty_sources")->get_sensitive());
  }
}

TEST_F(FilesViewTest, ChoosingTheSortFieldInUseFlipsTheDirectionAndAnotherStartsAscending) {
  FilesView& view = show({.capabilities = kBrowse}, 900);
  FilesData data = levelOf(0, 3, false);
  // The oldest file has the last name, so that the date order differs from the name order.
  for (std::size_t i = 0; i < data.sections[0].entries.size(); ++i) {
    // Entry 0 gets 10 March, entry 1 gets 9 March and entry 2 gets 8 March. By date ascending the
    // order is therefore 102, 101, 100, the same as by name descending.
    std::get<std::shared_ptr<AssessmentFile>>(data.sections[0].entries[i].item)->createdAt =
        DateTime::utc(2024, 3, 10 - static_cast<int>(i));
  }
  view.setData(data);
  struct Step {
    const char* choice;
    SortDirection direction;
    std::vector<std::string> names;
  };
  const std::vector<std::string> byName{"Report 100.pdf", "Report 101.pdf", "Report 102.pdf"};
  const std::vector<std::string> byNameDown{"Report 102.pdf", "Report 101.pdf", "Report 100.pdf"};
  // The view starts by name ascending, so the first choice of name already flips it. The last step
  // goes from date descending to name, which starts ascending again: a new field doesn't take over
  // the direction of the old one.
  for (const Step& step : {Step{"files_sort_name", SortDirection::descending, byNameDown},
                           Step{"files_sort_name", SortDirection::ascending, byName},
                           Step{"files_sort_date", SortDirection::ascending, byNameDown},
                           Step{"files_sort_date", SortDirection::descending, byName},
                           Step{"files_sort_name", SortDirection::ascending, byName}}) {
    Gtk::Button* choice = menuEntry("files_sort_button", step.choice);
    ASSERT_NE(choice, nullptr) << step.choice;
    choice->clicked();
    EXPECT_EQ(view.state().sortDirection(), step.direction) << step.choice;
    EXPECT_EQ(entryNames(), step.names) << step.choice;
  }
}

TEST_F(FilesViewTest, WithThePanelTheInspectorNeeds960AndBelowATapOpensTheEntry) {
  // The panel is shown at both widths, and only from 960 is there also room for the details. A tap
  // then focuses the entry and shows its details; one pixel below, it calls the host's open
  // callback and focuses nothing.
  for (const int width : {959, 960}) {
    SCOPED_TRACE(width);
    int opened = 0;
    FilesViewOptions options{.capabilities = {.showFolders = true, .showInspector = true}};
    options.callbacks.onOpenEntry = [&opened](Gtk::Widget&, const FilesEntry&) { ++opened; };
    FilesView& view = show(std::move(options), width);
    view.setData(levelOf(3, 3, false));
    ASSERT_TRUE(has("files_directory_panel"));
    Gtk::Widget* tile = test::findWidgetByName(*window_, "file_tile");
    ASSERT_NE(tile, nullptr);
    activateCard(*tile);
    if (width < 960) {
      EXPECT_EQ(opened, 1);
      // Lets queued work run first, so that a panel that was about to appear would be found.
      test::pumpEvents();
      EXPECT_FALSE(has("files_details_panel"));
      EXPECT_FALSE(view.state().focusedEntryId());
    } else {
      EXPECT_TRUE(test::runLoopUntil([&] { return has("files_details_panel"); }));
      EXPECT_EQ(opened, 0);
    }
  }
}

TEST_F(FilesViewTest, TheSelectionBarShowsWithATickAndSelectAllOnTheFirstPageSelectsTheWholeLevel) {
  FilesViewOptions options{.capabilities = {.canShare = true, .showFolders = true}};
  options.callbacks.onShareSelection = [](std::vector<FilesEntry>, std::vector<FolderItem>) {};
  FilesView& view = show(std::move(options), 900);
  view.setData(levelOf(0, 45, false));
  // 45 files at 40 a page leave 5 for the second page. Selecting everything must therefore give
  // 45; a count of 40 would mean that only the page shown was taken.
  ASSERT_EQ(view.listing().page.pageCount, 2);
  EXPECT_FALSE(has("files_selection_bar")) << "nothing ticked";
  test::findWidgetAs<Gtk::CheckButton>(*window_, "file_tile_check")->set_active(true);
  ASSERT_TRUE(test::runLoopUntil([&] { return has("files_selection_bar"); }));
  EXPECT_EQ(text("files_selection_text"), "1 of 45 selected");
  // Reads the name given to assistive tools, so the check holds whether a button shows a text or
  // only an icon.
  const auto labelOf = [this](const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    return button ? std::string(button->get_accessible()->get_name()) : std::string("<none>");
  };
  EXPECT_EQ(labelOf("files_select_all"), "Select all");
  EXPECT_EQ(labelOf("files_clear_selection"), "Clear");
  EXPECT_EQ(labelOf("files_batch_download_button"), "Download selected");
  EXPECT_EQ(labelOf("files_share_selection"), "Share selected");
  auto* listing = test::findWidgetByName(*window_, "files_listing");
  auto* bar = test::findWidgetByName(*window_, "files_selection_bar");
  EXPECT_TRUE(bar->is_ancestor(*listing)) << "the bar scrolls with the listing";
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_selection_bar_900"));

  test::findWidgetAs<Gtk::Button>(*window_, "files_select_all")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return text("files_selection_text") == "45 of 45 selected"; }));
  EXPECT_FALSE(has("files_select_all")) << "everything is selected";
  test::findWidgetAs<Gtk::Button>(*window_, "files_clear_selection")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !has("files_selection_bar"); }));
  EXPECT_EQ(view.state().selectedCount(), 0);
}

TEST_F(FilesViewTest, UnderFourHundredTwentyTheSelectionBarPutsItsButtonsUnderTheText) {
  for (const int width : {480, 360}) {
    SCOPED_TRACE(width);
    // Even without a single capability the files can be ticked and the bar appears.
    FilesView& view = show({.capabilities = {}}, width);
    view.setData(levelOf(0, 3, false));
    test::findWidgetAs<Gtk::CheckButton>(*window_, "file_tile_check")->set_active(true);
    ASSERT_TRUE(test::runLoopUntil([&] { return has("files_selection_bar"); }));
    test::pumpEvents();
    auto* bar = test::findWidgetAs<Gtk::Box>(*window_, "files_selection_bar");
    // The card's width: the view less the column's border and the card's margins.
    const bool wide = width - 24 - 32 >= 420;
    EXPECT_EQ(bar->get_orientation(), wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
    if (!wide) {
      EXPECT_TRUE(test::saveScreenshot(*window_, "files_selection_bar_360"));
    }
  }
}

TEST_F(FilesViewTest, ALevelWithoutDataYetShowsAProgressAndAReadOfAShownLevelKeepsIt) {
  FilesView& view = show({.capabilities = kBrowse, .emptyState = {.title = "No files or images"}}, 900);
  // Being told of a running read is what makes the difference here: a new view that isn't loading
  // shows its empty state, as the upload tests above use it.
  view.setLoading(true);
  ASSERT_TRUE(test::runLoopUntil([&] { return has("files_loading"); }));
  EXPECT_FALSE(has("files_empty_state")) << "nothing is known to be empty yet";
  EXPECT_FALSE(has("files_busy_overlay"));
  view.setData(levelOf(0, 3, false));
  view.setLoading(false);
  ASSERT_TRUE(test::runLoopUntil([&] { return !has("files_loading") && has("file_tile"); }));
  // Empty data is an answer, unlike no data yet. The tiles go, and the empty state may now say
  // that there is nothing.
  view.setData({});
  ASSERT_TRUE(test::runLoopUntil([&] { return has("files_empty_state"); }));
  EXPECT_EQ(text("files_empty_title"), "No files or images");
}

// Adds a file selector behind the same fixture, so that a download opens a real GTK save dialog
// which the test answers. The client is built from the host's transport, so `host_` must stay
// declared ahead of `selector_`. Both outlive the view that uses them, as the window is already
// dropped in TearDown().
class FilesViewDownloadTest : public FilesViewTest {
 protected:
  void SetUp() override {
    FilesViewTest::SetUp();
    host_.registerPlugin(file_selector_plugin_register_with_registrar);
  }
  test::PluginHost host_;
  platform::FileSelectorClient selector_{host_.transport()};
};

TEST_F(FilesViewDownloadTest, TheSelectionDownloadSaysWhatItDidAndNothingAfterACancelledSave) {
  const auto sharedFile = heldFile("s", "shared.pdf");
  const FilesEntry shared{.item = sharedFile};
  // The folder holds the very file that is also selected by itself. It must be downloaded once, so
  // 1 + 3 selected files come to 3 and not 4.
  const FolderItem folder{.name = "Invoices",
                          .fileCount = 3,
                          .files = {sharedFile, heldFile("i1", "april.pdf"), heldFile("i2", "march.pdf")}};
  // Has no stored object at all, so there is nothing to fetch. This differs from the lost file
  // below, which has an object whose load fails.
  const FilesEntry bare{.item = std::make_shared<AssessmentFile>(nullptr, "n", "nowhere.pdf")};
  // A stored file whose bytes cannot be fetched.
  auto lostObject = std::make_shared<S3Object>("o-lost", "bucket", "files/lost");
  lostObject->pendingLoad = platform::Future<std::shared_ptr<const S3Object::Bytes>>::failed(
      std::make_exception_ptr(std::runtime_error("The object is gone")));
  const FilesEntry lost{.item = std::make_shared<AssessmentFile>(lostObject, "l", "lost.pdf")};
  const FilesEntry third{.item = heldFile("t", "third.pdf")};
  struct Case {
    const char* what;
    FilesData data;
    std::optional<std::string> saveAs;  // none: no dialog; empty: cancelled
    std::vector<std::string> messages;
  };
  // A zip is made for several files and ends with a message that counts those written. One
  // unreadable file doesn't stop the others: of 3, 2 are saved and 1 is reported. A single file is
  // saved as itself with no closing message, and a cancelled dialog adds none either. With nothing
  // stored the view reports an error and no dialog is opened.
  const std::vector<Case> cases{
      {"a file and a folder holding it, saved",
       {.folders = {folder}, .sections = {{.entries = {shared}}}},
       "files.zip",
       {"Preparing 3 files for download\u2026", "Downloaded 3 files as a zip."}},
      {"the same, the save dialog cancelled",
       {.folders = {folder}, .sections = {{.entries = {shared}}}},
       "",
       {"Preparing 3 files for download\u2026"}},
      {"three files, one of which cannot be read",
       {.sections = {{.entries = {shared, lost, third}}}},
       "partial.zip",
       {"Preparing 3 files for download\u2026", "error: Downloaded 2 files as a zip; 1 could not be read."}},
      {"one file alone", {.sections = {{.entries = {shared}}}}, "shared.pdf", {"Preparing download\u2026"}},
      {"nothing stored",
       {.sections = {{.entries = {bare}}}},
       std::nullopt,
       {"error: Nothing in the selection can be downloaded."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list belongs to the fixture and would otherwise carry the messages of the case before
    // into this one.
    messages_.clear();
    // At 600 there is no folder panel, so folders are listed as tiles and can be selected along
    // with the files.
    FilesView& view = show({.capabilities = {.showFolders = true}, .selector = &selector_}, 600);
    view.setData(c.data);
    ASSERT_NO_FATAL_FAILURE(selectEverything());
    test::findWidgetAs<Gtk::Button>(*window_, "files_batch_download_button")->clicked();
    if (c.saveAs) {
      GtkFileChooserDialog* dialog = test::PluginHost::openDialog();
      ASSERT_NE(dialog, nullptr);
      test::PluginHost::answer(dialog, c.saveAs->empty() ? std::string() : (test::sandboxDir() / *c.saveAs).string());
    }
    // Waiting for the messages alone would not do for a cancelled save, whose one message comes
    // before the dialog is answered; the download must be over as well.
    EXPECT_TRUE(test::runLoopUntil(
        [&] { return messages_.size() >= c.messages.size() && !view.downloader().isDownloading(); }));
    // Gives a message too many the chance to arrive, so the comparison also proves that nothing
    // follows.
    test::pumpEvents();
    EXPECT_EQ(messages_, c.messages);
  }
}

}  // namespace
}  // namespace tessarel
