// The files page, opened from the shell's "Files" item as the demo account over the development backend's seeded
// library: its folders in the directory panel, its root files in a list and a gallery (a PDF's first page rendered and
// attached as the file's thumbnail), the details panel of a tapped file, and the narrower windows and the dark theme;
// sharing a file from its details panel; the files chat beside it, and the narrow window's Files and Chat tabs.

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/image_views/desktop_image_drop_router.h"
#include "app/screens/files/file_preview_screen.h"
#include "app/screens/files/global_files_screen.h"
#include "app/services/providers/files_folder_providers.h"
#include "app/widgets/layouts/shell_layout.h"
#include "platform/channels/file_selector_client.h"
#include "platform/state/container_ref_provider.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/supported_upload_types.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "shared/src/widgets/files/files_view.h"
#include "shared/src/widgets/files/state/files_entry.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/platform/channels/plugin_side_transport.h"
#include "tests/support/sandbox.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::files_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

using test::firstWidget;
using test::labelText;

class FilesRouteTest : public test::SignedInWindowTest {
 protected:
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    settle();
  }
  void settle() {
    (void)runLoopUntil([] { return !g_main_context_pending(nullptr); }, kBound);
  }
  FilesView& view() { return *findAs<FilesView>("files_view"); }
  // The tile (a row or a card) of the file of that name.
  Gtk::Widget* tileOf(const std::string& name) {
    return firstWidget(*window_, [&](Gtk::Widget& widget) {
      return widget.get_name() == "file_tile" && labelText(test::findWidgetByName(widget, "file_tile_name")) == name;
    });
  }
  Gtk::Widget* named(const std::string& prefix) {
    return firstWidget(*window_, [&](Gtk::Widget& widget) {
      return widget.get_mapped() && std::string(widget.get_name()).starts_with(prefix);
    });
  }
  // The directory panel's row of that name.
  Gtk::Widget* directoryRow(const std::string& name) {
    Gtk::Widget* panel = find("files_directory_panel");
    if (!panel) return nullptr;
    return firstWidget(*panel, [&](Gtk::Widget& widget) {
      return widget.get_name() == "files_directory_row" && widget.get_mapped() &&
             firstWidget(widget, [&](Gtk::Widget& part) { return labelText(&part) == name; }) != nullptr;
    });
  }
  bool clickRowUntil(const std::string& name, const std::function<bool()>& done) {
    if (!runLoopUntil([&] { return directoryRow(name) != nullptr; }, kBound)) return false;
    return clickOnScreenUntil([&]() -> Gtk::Widget& { return *directoryRow(name); }, done);
  }
  // The page at 1280 once the seeded library shows.
  void openLibrary() {
    show("/files");
    shown("global_files_screen");
    resizeTo(1280);
    ASSERT_TRUE(runLoopUntil([this] { return tileOf("Company capability statement.pdf") != nullptr; }, kBound))
        << "the seeded library";
    settle();
  }
  // Whether the widget of that name holds a label reading `text`.
  bool holdsLabel(const std::string& name, const std::string& text) {
    Gtk::Widget* holder = find(name);
    return holder && firstWidget(*holder, [&](Gtk::Widget& part) { return labelText(&part) == text; }) != nullptr;
  }
  FilesLibraryLevel level() { return findAs<GlobalFilesScreen>("global_files_screen")->navigation().level(); }
  std::optional<std::string> chatFolder() { return container_.read(currentFilesFolderProvider); }
  std::set<std::string> directoryRows() {
    std::set<std::string> rows;
    Gtk::Widget* panel = find("files_directory_panel");
    if (!panel) return rows;
    (void)firstWidget(*panel, [&](Gtk::Widget& widget) {
      if (widget.get_name() == "files_directory_row") {
        (void)firstWidget(widget, [&](Gtk::Widget& part) {
          // The row's name: its first label that is no glyph of the line-icon font (a private-use code point).
          if (auto* label = dynamic_cast<Gtk::Label*>(&part);
              label && !label->get_text().empty() && !std::string(label->get_text()).starts_with("\xEE")) {
            rows.insert(label->get_text());
            return true;
          }
          return false;
        });
      }
      return false;
    });
    return rows;
  }
};

constexpr const char* kRenderedPdf = "Company capability statement.pdf";

TEST_F(FilesRouteTest, TheShellsFilesItemShowsTheLibrarysFoldersAndFilesAtEachWidthAndInTheDarkTheme) {
  show("/dashboard");
  ASSERT_TRUE(clickOnScreenUntil("navigation_sidebar_item_/files", [this] { return location() == "/files"; }))
      << location();
  shown("global_files_screen");
  resizeTo(1280);
  ASSERT_TRUE(runLoopUntil([this] { return tileOf(kRenderedPdf) != nullptr; }, kBound)) << "the seeded library";
  settle();

  // The library's top level: its path folders and the assessments' container beside the root files.
  EXPECT_TRUE(laidOut("files_directory_panel"));
  const std::set<std::string> rows = directoryRows();
  for (const char* folder : {"Invoices", "Plans/2024", "Plans/2024/", "Assessments"}) {
    EXPECT_TRUE(rows.count(folder)) << folder << " in " << testing::PrintToString(rows);
  }
  EXPECT_EQ(view().listing().page.folders.size(), 0u) << "the panel takes the folders";
  ASSERT_TRUE(view().data().allEntries);
  EXPECT_EQ(view().data().allEntries->size(), 65u);
  EXPECT_EQ(tileOf("Invoices"), nullptr);
  EXPECT_EQ(tileOf("INV-2025-118.pdf"), nullptr) << "a folder's files stay in it";
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_route_1280_list"));
  EXPECT_TRUE(test::saveScreenshot(shown("files_directory_panel"), "files_route_1280_panel"));

  // A tap shows the file in the details panel while the window has room for it.
  ASSERT_TRUE(clickOnScreenUntil([this]() -> Gtk::Widget& { return *tileOf(kRenderedPdf); },
                                 [this] { return laidOut("files_details_panel"); }));
  EXPECT_EQ(labelText(find("files_details_name")), kRenderedPdf);
  EXPECT_EQ(location(), "/files");
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_route_1280_inspector"));
  press("files_details_close");
  ASSERT_TRUE(runLoopUntil([this] { return !laidOut("files_details_panel"); }, kBound));

  // The search runs over every file of the library, folders' and assessments' too, in one section.
  auto* search = findAs<Gtk::Entry>("files_search");
  ASSERT_NE(search, nullptr);
  search->set_text("invoice");
  ASSERT_TRUE(runLoopUntil([this] { return labelText(find("files_section_title")) == "SEARCH RESULTS"; }, kBound));
  EXPECT_EQ(view().listing().page.total, 12);
  press("files_search_clear");
  ASSERT_TRUE(runLoopUntil([this] { return view().state().query().empty(); }, kBound));

  for (const int width : {900, 767, 639, 599}) {
    resizeTo(width);
    ASSERT_TRUE(runLoopUntil([this] { return tileOf(kRenderedPdf) != nullptr; }, kBound)) << width;
    settle();
    // Nothing runs past the window's edge: the toolbar stacks and the rows beside the directory take the narrow form.
    for (Gtk::Widget* part : {find("files_toolbar"), tileOf(kRenderedPdf)}) {
      int x = 0;
      int y = 0;
      ASSERT_TRUE(part && part->translate_coordinates(*window_, part->get_allocated_width(), 0, x, y)) << width;
      EXPECT_LE(x, width) << part->get_name() << " at " << width;
    }
    EXPECT_TRUE(test::saveScreenshot(*window_, "files_route_" + std::to_string(width))) << width;
  }

  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  const std::size_t before = view().rebuildCount();
  ASSERT_TRUE(runLoopUntil([&] { return view().rebuildCount() > before && tileOf(kRenderedPdf); }, kBound))
      << "the page is built again in the dark theme";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_route_599_dark"));
  (void)ThemeStyleProvider::applyToScreen({});

  // Back at 1280, the gallery: the PDF without a thumbnail has its first page rendered, stored and attached to it.
  resizeTo(1280);
  ASSERT_TRUE(clickOnScreenUntil("files_view_mode_gallery",
                                 [this] { return view().state().viewMode() == FilesViewMode::gallery; }));
  ASSERT_TRUE(runLoopUntil([this] { return named("file_grid_persisted_thumb_") != nullptr; }, kBound))
      << "a rendered page attached as the thumbnail";
  const Json* stored = backend_.store().find("userFiles", "ufile-001");
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(stored->contains("thumbnail")) << "the backend keeps the thumbnail on the file";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_route_1280_gallery"));
  // And back to the list.
  ASSERT_TRUE(
      clickOnScreenUntil("files_view_mode_list", [this] { return view().state().viewMode() == FilesViewMode::list; }));
  ASSERT_TRUE(clickOnScreenUntil("files_view_mode_gallery",
                                 [this] { return view().state().viewMode() == FilesViewMode::gallery; }));

  // The details panel opens the file's preview in a panel over the level.
  ASSERT_TRUE(clickOnScreenUntil(
      [this]() -> Gtk::Widget& { return *test::findWidgetByName(*tileOf(kRenderedPdf), "file_tile_name"); },
      [this] { return laidOut("files_details_open"); }));
  ASSERT_TRUE(clickOnScreenUntil("files_details_open", [this] { return laidOut("files_preview_panel"); }));
  EXPECT_EQ(location(), "/files");
  EXPECT_EQ(labelText(find("file_preview_title")), kRenderedPdf);
  EXPECT_TRUE(find("file_preview_download")->get_sensitive());
  EXPECT_FALSE(view().get_mapped()) << "the panel takes the level's place";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_preview_panel_1280"));

  // Another file (as a citation of the chat opens one, at its page) makes the panel anew at that page.
  std::shared_ptr<AssessmentFile> other;
  for (const FilesEntry& entry : *view().data().allEntries) {
    if (entry.name() != kRenderedPdf && entry.file()) other = std::get<std::shared_ptr<AssessmentFile>>(entry.item);
  }
  ASSERT_TRUE(other);
  container_.notifier(filesPreviewProvider).set(FilesPreviewState{.file = other, .pageIndex = 1});
  ASSERT_TRUE(runLoopUntil([&] { return labelText(find("file_preview_title")) == other->name.value_or(""); }, kBound));
  auto* panel = findAs<FilePreviewScreen>("files_preview_panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->item().id, other->id.value_or(""));
  EXPECT_EQ(panel->currentPage(), 1) << "the other file opens at its own page";

  ASSERT_TRUE(clickOnScreenUntil("file_preview_close", [this] { return !find("files_preview_panel"); }));
  EXPECT_FALSE(container_.read(filesPreviewProvider));
  ASSERT_TRUE(runLoopUntil([this] { return view().get_mapped(); }, kBound));
}

// The role of the seeded colleague on the rendered PDF, as the backend holds it.
std::string storedColleagueRole(devbackend::SeedStore& store) {
  const Json* file = store.find("userFiles", "ufile-001");
  if (!file || !file->contains("userRoles")) return "<none>";
  for (const Json& role : file->at("userRoles")) {
    if (role.value("id", "") == "urole-ufile-001-priya") return role.value("role", "");
  }
  return "<none>";
}

const AssessmentFile* shownFile(FilesView& view, const std::string& name) {
  if (!view.data().allEntries) return nullptr;
  for (const FilesEntry& entry : *view.data().allEntries) {
    if (entry.name() == name) return entry.file();
  }
  return nullptr;
}

TEST_F(FilesRouteTest, SharingAFileFromItsDetailsShowsItsPeopleAndAChangedRoleReachesTheBackendAndReloadsTheFiles) {
  ASSERT_NO_FATAL_FAILURE(openLibrary());
  ASSERT_TRUE(clickOnScreenUntil([this]() -> Gtk::Widget& { return *tileOf(kRenderedPdf); },
                                 [this] { return laidOut("files_details_share"); }));
  const AssessmentFile* before = shownFile(view(), kRenderedPdf);
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(storedColleagueRole(backend_.store()), "EDITOR");

  press("files_details_share");
  const std::string colleague = "user_role_team_panel_role_urole-ufile-001-priya";
  ASSERT_TRUE(runLoopUntil([&] { return laidOut(colleague); }, kBound)) << "the file's people";
  EXPECT_EQ(labelText(find("share_dialog_title")), std::string("Share \"") + kRenderedPdf + "\"");
  auto* role = findAs<Gtk::ComboBoxText>(colleague);
  ASSERT_NE(role, nullptr);
  EXPECT_TRUE(role->get_sensitive()) << "the demo account owns the file and manages its people";
  EXPECT_EQ(role->get_active_id(), "EDITOR");
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_share_from_page_1280"));

  role->set_active_id("VIEWER");
  ASSERT_TRUE(runLoopUntil([this] { return storedColleagueRole(backend_.store()) == "VIEWER"; }, kBound))
      << "the role change reached the backend";
  ASSERT_TRUE(runLoopUntil(
      [&] {
        const AssessmentFile* now = shownFile(view(), kRenderedPdf);
        return now && now != before;
      },
      kBound))
      << "the user's files read again";
}

// Until the library's first list comes there is nothing to call empty: a progress shows, then what came.
TEST_F(FilesRouteTest, TheLibraryShowsAProgressUntilItsFirstListComesThenItsEmptyState) {
  test::FakeHold hold;
  backend_.rest().on("GET", "/go-api/user/files", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"files":[]})", .hold = hold};
  });
  show("/files");
  shown("global_files_screen");
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("files_loading"); }, kBound));
  EXPECT_EQ(find("files_empty_state"), nullptr);
  EXPECT_EQ(find("files_busy_overlay"), nullptr);
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("files_empty_state"); }, kBound));
  EXPECT_EQ(labelText(find("files_empty_title")), "No files or images");
  EXPECT_EQ(find("files_loading"), nullptr);
}

TEST_F(FilesRouteTest, SharingASelectionOpensTheBatchDialogOverItsFiles) {
  ASSERT_NO_FATAL_FAILURE(openLibrary());
  // A tick shows the selection bar, whose "Select all" takes the rest.
  ASSERT_TRUE(clickOnScreenUntil(
      [this]() -> Gtk::Widget& { return *test::findWidgetByName(*tileOf(kRenderedPdf), "file_tile_check"); },
      [this] { return laidOut("files_select_all"); }));
  ASSERT_TRUE(clickOnScreenUntil("files_select_all", [this] { return view().state().selectedCount() > 1; }));
  press("files_share_selection");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("share_dialog_title"); }, kBound));
  const std::string title = labelText(find("share_dialog_title"));
  EXPECT_TRUE(title.starts_with("Share \"") && title.ends_with(" files\"")) << title;
  EXPECT_TRUE(runLoopUntil([this] { return named("user_role_team_panel_role_") != nullptr; }, kBound))
      << "the people of the selected files";
}

TEST_F(FilesRouteTest, TheLibrarysLevelsOpenFromTheDirectoryAndANewFolderIsGoneOnceLeftEmpty) {
  ASSERT_NO_FATAL_FAILURE(openLibrary());
  EXPECT_TRUE(laidOut("files_new_folder"));

  // A custom folder: its own header, its files only, and the chat's folder while it shows.
  ASSERT_TRUE(clickRowUntil("Plans/2024", [this] { return level() == FilesLibraryLevel::customFolder; }));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_folder_path"); }, kBound));
  EXPECT_EQ(labelText(find("files_folder_path")), "Plans/2024");
  EXPECT_EQ(std::string(find("files_folder_back")->get_tooltip_text()), "Back");
  EXPECT_EQ(std::string(find("files_folder_delete")->get_tooltip_text()), "Delete folder");
  EXPECT_EQ(chatFolder(), "Plans/2024");
  EXPECT_FALSE(laidOut("files_new_folder"));
  ASSERT_TRUE(runLoopUntil([this] { return view().data().sections.size() == 1; }, kBound));
  EXPECT_EQ(view().data().sections[0].entries.size(), 6u) << "\"Plans/2024/\" is another folder";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_custom_folder_1280"));
  resizeTo(767);
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_custom_folder_767"));
  resizeTo(1280);
  ASSERT_TRUE(clickOnScreenUntil("files_folder_back", [this] { return level() == FilesLibraryLevel::root; }));
  EXPECT_EQ(chatFolder(), std::nullopt);
  // Its breadcrumb "Files" does what Back does.
  ASSERT_TRUE(clickRowUntil("Invoices", [this] { return level() == FilesLibraryLevel::customFolder; }));
  EXPECT_EQ(chatFolder(), "Invoices");
  ASSERT_TRUE(clickRowUntil("Files", [this] { return level() == FilesLibraryLevel::root; }));
  EXPECT_EQ(chatFolder(), std::nullopt);

  // The assessments' container and one assessment's folder, left through the breadcrumbs.
  ASSERT_TRUE(clickRowUntil("Assessments", [this] { return level() == FilesLibraryLevel::assessments; }));
  ASSERT_TRUE(runLoopUntil([this] { return !view().data().folders.empty(); }, kBound));
  EXPECT_TRUE(view().data().sections.empty());
  const std::string assessment = view().data().folders.front().name;
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_assessments_container_1280"));
  ASSERT_TRUE(clickRowUntil(assessment, [this] { return level() == FilesLibraryLevel::assessmentFolder; }));
  ASSERT_TRUE(runLoopUntil([this] { return view().data().breadcrumbs.size() == 3; }, kBound));
  ASSERT_TRUE(clickRowUntil("Assessments", [this] { return level() == FilesLibraryLevel::assessments; }))
      << "breadcrumb 1 closes the assessment's folder";
  ASSERT_TRUE(clickRowUntil("Files", [this] { return level() == FilesLibraryLevel::root; }));

  // "New Folder" opens an empty folder of that name that nothing stores: back at the root it is gone.
  ASSERT_TRUE(clickOnScreenUntil("files_new_folder", [this] { return laidOut("files_new_folder_field"); }));
  EXPECT_EQ(labelText(find("files_new_folder_title")), "New Folder");
  EXPECT_TRUE(holdsLabel("files_new_folder_dialog", "Folder name"));
  EXPECT_EQ(std::string(findAs<Gtk::Entry>("files_new_folder_field")->get_placeholder_text()), "Enter folder name");
  EXPECT_EQ(std::string(findAs<Gtk::Button>("files_new_folder_confirm")->get_label()), "Create");
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_new_folder_1280"));
  findAs<Gtk::Entry>("files_new_folder_field")->set_text("  Receipts ");
  press("files_new_folder_confirm");
  ASSERT_TRUE(runLoopUntil([this] { return level() == FilesLibraryLevel::customFolder; }, kBound));
  EXPECT_EQ(labelText(find("files_folder_path")), "Receipts");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_empty_state"); }, kBound));
  press("files_folder_back");
  ASSERT_TRUE(runLoopUntil([this] { return tileOf(kRenderedPdf) != nullptr; }, kBound));
  settle();
  EXPECT_EQ(directoryRows().count("Receipts"), 0u);
}

// A custom folder's file opens in a page of its own without an assessment; a recording kept in the library opens its
// record page with its record instead of a preview.
TEST_F(FilesRouteTest, AFoldersFileOpensItsOwnPreviewPageAndARecordingItsRecordPage) {
  // A recording as the recorder keeps it in the library: its audio under the user's "records/".
  Json recording = *backend_.store().find("userFiles", "ufile-005");
  recording["id"] = "ufile-recording";
  recording["name"] = "Gutter walk.m4a";
  recording["file"]["id"] = "s3-rec-3001";
  (void)backend_.store().create("userFiles", recording);
  ASSERT_NO_FATAL_FAILURE(openLibrary());

  const auto openFromDetails = [this](const std::string& name, const std::function<bool()>& opened) {
    SCOPED_TRACE(name);
    if (!runLoopUntil([&] { return tileOf(name) != nullptr; }, kBound)) return false;
    if (!clickOnScreenUntil([&]() -> Gtk::Widget& { return *tileOf(name); },
                            [this] { return laidOut("files_details_open"); })) {
      return false;
    }
    return clickOnScreenUntil("files_details_open", opened);
  };
  ASSERT_TRUE(clickRowUntil("Plans/2024", [this] { return level() == FilesLibraryLevel::customFolder; }));
  ASSERT_TRUE(openFromDetails("Site plan 2024.pdf", [this] { return laidOut("file_preview_page"); }));
  EXPECT_EQ(location(), "/file-preview");
  auto* preview = findAs<FilePreviewScreen>("file_preview_page");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->item().id, "ufile-033");
  EXPECT_EQ(preview->assessmentId(), "");
  EXPECT_FALSE(container_.read(filesPreviewProvider)) << "not the library's panel";
  ASSERT_TRUE(clickOnScreenUntil("file_preview_back", [this] { return location() == "/files"; }));
  ASSERT_TRUE(clickOnScreenUntil("files_folder_back", [this] { return level() == FilesLibraryLevel::root; }));

  findAs<Gtk::Entry>("files_search")->set_text("Gutter walk");
  ASSERT_TRUE(runLoopUntil([this] { return view().listing().page.total == 1; }, kBound)) << "found by the search";
  settle();
  ASSERT_TRUE(openFromDetails("Gutter walk.m4a", [this] { return laidOut("record_detail_screen"); }));
  EXPECT_EQ(location(), "/records/32a7cae9-df32-4560-8500-2635f5bffffb");
  EXPECT_FALSE(container_.read(filesPreviewProvider)) << "no preview of a recording";
}

std::size_t storedFilesUnder(devbackend::SeedStore& store, const std::string& path) {
  return store.select("userFiles", {{"path", Json(path)}}).size();
}

TEST_F(FilesRouteTest, AFileAndThenAWholeFolderAreDeletedAfterAskingAndTheOpenFolderReturnsToTheRoot) {
  test::ToastWatch toasts;
  ASSERT_NO_FATAL_FAILURE(openLibrary());

  // One root file, from its details panel.
  ASSERT_TRUE(clickOnScreenUntil([this]() -> Gtk::Widget& { return *tileOf(kRenderedPdf); },
                                 [this] { return laidOut("files_details_delete"); }));
  press("files_details_delete");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_delete_file_confirm"); }, kBound));
  EXPECT_EQ(labelText(find("files_delete_file_message")),
            std::string("Are you sure you want to delete \"") + kRenderedPdf + "\"?");
  press("files_delete_file_confirm");
  ASSERT_TRUE(toasts.saw("File deleted.", kBound));
  ASSERT_TRUE(runLoopUntil([this] { return tileOf(kRenderedPdf) == nullptr; }, kBound));
  EXPECT_EQ(backend_.store().find("userFiles", "ufile-001"), nullptr);

  // A whole folder, from its own header: its files go one by one and the root shows again.
  ASSERT_GT(storedFilesUnder(backend_.store(), "Invoices"), 1u);
  ASSERT_TRUE(clickRowUntil("Invoices", [this] { return level() == FilesLibraryLevel::customFolder; }));
  press("files_folder_delete");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_delete_folder_confirm"); }, kBound));
  EXPECT_EQ(labelText(find("files_delete_folder_message")),
            "Are you sure you want to delete \"Invoices\" and all its contents? This cannot be undone.");
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_delete_folder_1280"));
  press("files_delete_folder_confirm");
  ASSERT_TRUE(toasts.saw("Folder \"Invoices\" deleted.", kBound));
  EXPECT_EQ(level(), FilesLibraryLevel::root);
  EXPECT_EQ(chatFolder(), std::nullopt);
  EXPECT_EQ(storedFilesUnder(backend_.store(), "Invoices"), 0u);
  EXPECT_GT(storedFilesUnder(backend_.store(), "Plans/2024"), 0u) << "only that folder's files";
  // The folders follow the deletes as the library is read again.
  EXPECT_TRUE(runLoopUntil([this] { return directoryRows().count("Invoices") == 0; }, kBound));
  EXPECT_EQ(directoryRows().count("Plans/2024"), 1u);
}

// On a window too narrow for the directory panel the folders are tiles: the assessments' container has no delete,
// and a folder one of whose files the backend keeps stays, saying how many of its files went.
TEST_F(FilesRouteTest, TheAssessmentsContainerOffersNoDeleteAndAFolderWithAFileLeftStays) {
  test::ToastWatch toasts;
  backend_.rest().respond("DELETE", "/go-api/user/files/ufile-022", 403, R"({"error":"Forbidden"})");
  const std::size_t invoices = storedFilesUnder(backend_.store(), "Invoices");
  ASSERT_NO_FATAL_FAILURE(openLibrary());
  // Narrower step by step, as the shell gives up its rail.
  for (const int width : {900, 639}) ASSERT_NO_FATAL_FAILURE(resizeTo(width));
  const auto folderTile = [this](const std::string& name) {
    return firstWidget(*window_, [&](Gtk::Widget& widget) {
      return widget.get_name() == "folder_tile" && widget.get_mapped() &&
             labelText(test::findWidgetByName(widget, "folder_tile_name")) == name;
    });
  };
  ASSERT_TRUE(runLoopUntil([&] { return folderTile("Assessments") && folderTile("Invoices"); }, kBound));
  EXPECT_EQ(test::findWidgetByName(*folderTile("Assessments"), "folder_tile_delete"), nullptr);
  ASSERT_NE(test::findWidgetByName(*folderTile("Invoices"), "folder_tile_delete"), nullptr);
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_folder_tiles_639"));

  ASSERT_TRUE(clickOnScreenUntil(
      [&]() -> Gtk::Widget& { return *test::findWidgetByName(*folderTile("Invoices"), "folder_tile_delete"); },
      [this] { return laidOut("files_delete_folder_confirm"); }));
  press("files_delete_folder_confirm");
  EXPECT_TRUE(toasts.saw(
      "Deleted " + std::to_string(invoices - 1) + " of " + std::to_string(invoices) + " files in folder \"Invoices\".",
      kBound));
  EXPECT_EQ(storedFilesUnder(backend_.store(), "Invoices"), 1u);
  ASSERT_TRUE(runLoopUntil([&] { return folderTile("Invoices") != nullptr; }, kBound)) << "the folder stays";
  EXPECT_FALSE(toasts.saw("Folder \"Invoices\" deleted.", std::chrono::milliseconds(0)));

  // The file left, deleted alone, says what the backend answered and stays.
  resizeTo(1280);
  ASSERT_TRUE(clickRowUntil("Invoices", [this] { return level() == FilesLibraryLevel::customFolder; }));
  ASSERT_TRUE(runLoopUntil([this] { return tileOf("INV-2025-117.pdf") != nullptr; }, kBound));
  ASSERT_TRUE(clickOnScreenUntil([this]() -> Gtk::Widget& { return *tileOf("INV-2025-117.pdf"); },
                                 [this] { return laidOut("files_details_delete"); }));
  press("files_details_delete");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_delete_file_confirm"); }, kBound));
  press("files_delete_file_confirm");
  EXPECT_TRUE(toasts.saw("Failed to delete file: Exception: Server returned 403", kBound));
  EXPECT_NE(backend_.store().find("userFiles", "ufile-022"), nullptr);
}

std::string sandboxFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = test::sandboxDir() / "files_upload" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

TEST_F(FilesRouteTest, AnUploadFromTheRootAsksItsFolderAndStoresThePickedFilesThereOneAtATime) {
  test::ToastWatch toasts;
  test::ChosenFilesTransport transport;
  platform::FileSelectorClient selector(transport);
  InstalledFileSelector::install(&selector);
  transport.chosen = {sandboxFile("Receipt 1.pdf", "%PDF-1.4 one"), sandboxFile("Receipt 2.pdf", "%PDF-1.4 two"),
                      sandboxFile("notes.xyz", "notes")};
  const std::size_t before = storedFilesUnder(backend_.store(), "Invoices");
  backend_.rest().setRecording(true);
  ASSERT_NO_FATAL_FAILURE(openLibrary());

  ASSERT_TRUE(clickOnScreenUntil("files_upload_button", [this] { return laidOut("files_upload_field"); }));
  auto* field = findAs<Gtk::Entry>("files_upload_field");
  const auto suggestions = [this] {
    std::set<std::string> names;
    (void)firstWidget(*window_, [&](Gtk::Widget& widget) {
      if (widget.get_name() == "files_upload_suggestion" && widget.get_mapped()) {
        (void)firstWidget(widget, [&](Gtk::Widget& part) {
          const std::string text = labelText(&part);
          if (!text.empty() && !text.starts_with("\xEE")) names.insert(text);
          return false;
        });
      }
      return false;
    });
    return names;
  };
  ASSERT_TRUE(runLoopUntil([&] { return suggestions().count("Assessments") == 1; }, kBound))
      << "every folder while the field is empty";
  EXPECT_EQ(suggestions().size(), 6u) << testing::PrintToString(suggestions());
  settle();
  EXPECT_LE(find("files_upload_suggestions")->get_allocated_height(), 150) << "five folders scroll within 150 px";
  EXPECT_EQ(labelText(find("files_upload_title")), "Upload File");
  EXPECT_TRUE(holdsLabel("files_upload_dialog", "Destination folder"));
  EXPECT_EQ(std::string(field->get_placeholder_text()), "e.g. invoices");
  EXPECT_EQ(std::string(findAs<Gtk::Button>("files_upload_confirm")->get_label()), "Choose File");
  field->set_text("   ");
  press("files_upload_confirm");
  settle();
  EXPECT_TRUE(laidOut("files_upload_field")) << "Choose File does nothing while the folder is blank";
  field->set_text(" INVOI");
  ASSERT_TRUE(runLoopUntil([&] { return suggestions() == std::set<std::string>{"Invoices"}; }, kBound))
      << testing::PrintToString(suggestions());
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_upload_dialog_1280"));
  EXPECT_LT(find("files_upload_dialog")->get_allocated_width(), 1280) << "wide, a card over the library";
  // Narrow, the question asked again is a page of its own over the library.
  resizeTo(767);
  press("files_upload_cancel");
  ASSERT_TRUE(runLoopUntil([this] { return !find("files_upload_field"); }, kBound));
  ASSERT_TRUE(clickOnScreenUntil("files_upload_button", [this] { return laidOut("files_upload_suggestion"); }));
  EXPECT_EQ(find("files_upload_dialog")->get_allocated_width(), 767);
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_upload_dialog_767"));
  field = findAs<Gtk::Entry>("files_upload_field");
  field->set_text(" INVOI");
  ASSERT_TRUE(runLoopUntil([&] { return suggestions() == std::set<std::string>{"Invoices"}; }, kBound));
  press("files_upload_suggestion");
  EXPECT_EQ(std::string(field->get_text()), "Invoices");
  press("files_upload_confirm");

  ASSERT_TRUE(toasts.saw("Uploaded 2 files successfully.", kBound));
  EXPECT_TRUE(
      toasts.saw(SupportedUploadTypes::rejectionMessage({"notes.xyz"}, SupportedUploadTypes::kDefaultSummary), kBound))
      << "the rejected file is named in a warning";
  EXPECT_EQ(storedFilesUnder(backend_.store(), "Invoices"), before + 2);
  // One file at a time: registered under the folder, then indexed, before the next.
  std::vector<std::string> writes;
  for (const test::RecordedRequest& request : backend_.rest().requests()) {
    if (request.method != "POST") continue;
    if (request.path == "/go-api/user/files") {
      writes.push_back("register " + Json::parse(request.body).value("folder", ""));
    } else if (request.path.starts_with("/go-api/files/") && request.path.ends_with("/index")) {
      writes.push_back("index");
    }
  }
  EXPECT_EQ(writes, (std::vector<std::string>{"register Invoices", "index", "register Invoices", "index"}));
  InstalledFileSelector::install(nullptr);

  // Each registered file names the object its bytes went to, which gives them back.
  for (const auto& [name, bytes] : {std::pair{"Receipt 1.pdf", "%PDF-1.4 one"}, {"Receipt 2.pdf", "%PDF-1.4 two"}}) {
    const std::vector<const Json*> registered = backend_.store().select("userFiles", {{"name", Json(name)}});
    ASSERT_EQ(registered.size(), 1u) << name;
    const Json* stored = devbackend::SeedStore::at(*registered.front(), "file.id");
    ASSERT_NE(stored, nullptr) << name << " has no stored object";
    const Json* object = backend_.store().find("s3Objects", stored->get<std::string>());
    ASSERT_NE(object, nullptr) << name;
    const std::optional<test::FakeStoredObject> content =
        backend_.objectStore().object(object->value("bucket", ""), object->value("key", ""));
    ASSERT_TRUE(content.has_value()) << name;
    EXPECT_EQ(content->body, bytes) << name;
  }
  // The folder's listing shows the file's size from its stored object.
  resizeTo(1280);
  ASSERT_TRUE(clickRowUntil("Invoices", [this] { return level() == FilesLibraryLevel::customFolder; }));
  ASSERT_TRUE(runLoopUntil([this] { return tileOf("Receipt 1.pdf") != nullptr; }, kBound));
  const std::string size = labelText(test::findWidgetByName(*tileOf("Receipt 1.pdf"), "file_tile_size"));
  EXPECT_FALSE(size.empty()) << "the size is known";
  EXPECT_EQ(size, formatFileSize(12).value_or(""));

  // The uploader owns the file: its share dialog adds people rather than showing a read-only roster.
  const auto tileMenu = [this] {
    return dynamic_cast<Gtk::MenuButton*>(test::findWidgetByName(*tileOf("Receipt 1.pdf"), "file_tile_menu"));
  };
  // The tile's own "Share".
  const auto share = [&]() -> Gtk::Widget* {
    Gtk::MenuButton* menu = tileMenu();
    return menu && menu->get_popover() ? test::findWidgetByName(*menu->get_popover(), "file_tile_menu_share") : nullptr;
  };
  ASSERT_NE(tileMenu(), nullptr);
  ASSERT_NE(share(), nullptr);
  dynamic_cast<Gtk::Button&>(*share()).clicked();
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("share_dialog_title"); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("add_people_field_input"); }, kBound)) << "the add field";
  EXPECT_EQ(find("user_role_team_panel_read_only_badge"), nullptr);
  auto* input = findAs<Gtk::Entry>("add_people_field_input");
  input->set_text("tom.baxter@harbourline.example.com");
  input->activate();
  EXPECT_TRUE(runLoopUntil([this] { return laidOut("add_people_field_user_user-tom"); }, kBound))
      << "the colleague is found";
}

// The files chat: the shell's panel beside the library holds the page's conversation and names the open folder; a
// citation of a library file opens its preview at the page before the cited one; below 768 px the bottom tabs switch
// between the library and the page's own panel, and the shell's panel gives the conversation back meanwhile.
TEST_F(FilesRouteTest, TheFilesChatStandsBesideTheLibraryAndANarrowWindowReachesItThroughTheBottomTabs) {
  ASSERT_NO_FATAL_FAILURE(openLibrary());
  const auto announced = [this](bool shellShows) {
    const std::optional<GlobalChatContextState>& state = container_.read(globalChatContextProvider);
    return state && state->sessionKey == "user-files" && state->shellHosted && state->active == shellShows;
  };
  ASSERT_TRUE(runLoopUntil([&] { return announced(true); }, kBound)) << "the page's conversation is announced";
  auto* shell = findAs<ShellLayout>("shell_layout");
  ASSERT_NE(shell, nullptr);
  EXPECT_TRUE(runLoopUntil([&] { return shell->chatHosted(); }, kBound)) << "the shell's panel beside the library";
  EXPECT_FALSE(find("files_bottom_tabs"));
  EXPECT_FALSE(find("files_chat_panel"));

  // The open folder is the chat's, its chip the folder's path.
  ASSERT_TRUE(clickRowUntil("Plans/2024", [this] { return level() == FilesLibraryLevel::customFolder; }));
  EXPECT_TRUE(runLoopUntil([this] { return labelText(find("files_folder_label")) == "Plans/2024"; }, kBound))
      << "the chip of the open folder";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_chat_1280"));
  ASSERT_TRUE(clickOnScreenUntil("files_folder_back", [this] { return level() == FilesLibraryLevel::root; }));

  // A citation of a library file opens it in the page's preview, at the page before the cited one.
  const std::shared_ptr<const ChatDomainAdapter> adapter = container_.read(globalChatContextProvider)->adapter;
  ASSERT_NE(adapter, nullptr);
  adapter->handleCitationLink(container_.read(platform::containerRefProvider), *window_,
                              "citation://file?file=ufile-001&page=3", "p. 3");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_preview_panel"); }, kBound));
  ASSERT_TRUE(container_.read(filesPreviewProvider));
  EXPECT_EQ(container_.read(filesPreviewProvider)->pageIndex, 2);
  container_.notifier(filesPreviewProvider).set(std::nullopt);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_view"); }, kBound));

  // Narrow: the page's own tabs, the library first and the shell's panel without the conversation.
  resizeTo(767);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("files_bottom_tabs"); }, kBound));
  EXPECT_TRUE(runLoopUntil([&] { return announced(false); }, kBound)) << "given back to the page's own panel";
  EXPECT_TRUE(laidOut("files_view"));
  ASSERT_TRUE(clickOnScreenUntil("files_tab_chat", [this] { return laidOut("files_chat_panel"); }));
  EXPECT_FALSE(laidOut("files_view"));
  auto* panel = findAs<FloatingChatPanel>("files_chat_panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(firstWidget(*panel, [](Gtk::Widget& part) {
    return part.get_mapped() && labelText(&part) == FloatingChatPanel::kTitle;
  })) << "the embedded panel's header";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "files_chat_767"));
  ASSERT_TRUE(clickOnScreenUntil("files_tab_files", [this] { return laidOut("files_view"); }));
  EXPECT_FALSE(laidOut("files_chat_panel"));

  // Wide again: no tabs, and the shell's panel holds the conversation again.
  resizeTo(1280);
  ASSERT_TRUE(runLoopUntil([this] { return !find("files_bottom_tabs") && !find("files_chat_panel"); }, kBound));
  EXPECT_TRUE(runLoopUntil([&] { return announced(true); }, kBound));
}

// Files dragged from the desktop onto a custom folder's listing, as the drag-and-drop plugin reports them, go up into
// that folder, a dropped folder giving its files and an unsupported file named in a warning.
TEST_F(FilesRouteTest, FilesDroppedOnAFoldersListingGoUpIntoThatFolder) {
  test::ToastWatch toasts;
  const std::string first = sandboxFile("Dropped/Sketch A.pdf", "%PDF-1.4 a");
  (void)sandboxFile("Dropped/Sketch B.pdf", "%PDF-1.4 b");
  const std::string odd = sandboxFile("notes.xyz", "notes");
  const std::size_t before = storedFilesUnder(backend_.store(), "Invoices");
  ASSERT_NO_FATAL_FAILURE(openLibrary());
  ASSERT_TRUE(clickRowUntil("Invoices", [this] { return level() == FilesLibraryLevel::customFolder; }));
  Gtk::Widget& listing = shown("files_listing");
  ASSERT_TRUE(test::waitForPaintedFrame(listing));
  int x = 0;
  int y = 0;
  ASSERT_TRUE(listing.translate_coordinates(*window_, listing.get_allocated_width() / 2, 40, x, y));

  test::PluginSideTransport transport;
  platform::DesktopDropClient client(transport);
  DesktopImageDropRouter router(client, GTK_WIDGET(window_->gobj()));
  transport.call("entered", {{"x", x}, {"y", y}});
  transport.call("dropped",
                 {{"x", x}, {"y", y}, {"paths", {std::filesystem::path(first).parent_path().string(), odd}}});
  ASSERT_TRUE(toasts.saw("Uploaded 2 files successfully.", kBound));
  EXPECT_TRUE(
      toasts.saw(SupportedUploadTypes::rejectionMessage({"notes.xyz"}, SupportedUploadTypes::kDefaultSummary), kBound));
  EXPECT_EQ(storedFilesUnder(backend_.store(), "Invoices"), before + 2);
}

}  // namespace
}  // namespace tessarel::files_route_test
