// The files page, opened from the shell's "Files" item as the demo account over the development backend's seeded
// library: its folders in the directory panel, its root files in a list and a gallery (a PDF's first page rendered and
// attached as the file's thumbnail), the details panel of a tapped file, and the narrower windows and the dark theme;
// sharing a file from its details panel.

#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>
#include <set>
#include <string>

#include "app/screens/files/global_files_screen.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/files/files_view.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::files_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Depth-first, the first widget under `root` (itself included) that `matches`.
Gtk::Widget* firstWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& matches) {
  if (matches(root)) return &root;
  auto* container = dynamic_cast<Gtk::Container*>(&root);
  if (!container) return nullptr;
  for (Gtk::Widget* child : container->get_children()) {
    if (Gtk::Widget* found = firstWidget(*child, matches)) return found;
  }
  return nullptr;
}

std::string labelText(Gtk::Widget* widget) {
  auto* label = dynamic_cast<Gtk::Label*>(widget);
  return label ? std::string(label->get_text()) : std::string();
}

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
  EXPECT_EQ(view().data().allEntries->size(), 50u);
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

  for (const int width : {900, 639, 599}) {
    resizeTo(width);
    ASSERT_TRUE(runLoopUntil([this] { return tileOf(kRenderedPdf) != nullptr; }, kBound)) << width;
    settle();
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

  // The details panel opens the file's preview.
  ASSERT_TRUE(clickOnScreenUntil(
      [this]() -> Gtk::Widget& { return *test::findWidgetByName(*tileOf(kRenderedPdf), "file_tile_name"); },
      [this] { return laidOut("files_details_open"); }));
  ASSERT_TRUE(clickOnScreenUntil("files_details_open", [this] { return location() == "/file-preview"; })) << location();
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
  show("/files");
  shown("global_files_screen");
  resizeTo(1280);
  ASSERT_TRUE(runLoopUntil([this] { return tileOf(kRenderedPdf) != nullptr; }, kBound)) << "the seeded library";
  settle();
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

TEST_F(FilesRouteTest, SharingASelectionOpensTheBatchDialogOverItsFiles) {
  show("/files");
  shown("global_files_screen");
  resizeTo(1280);
  ASSERT_TRUE(runLoopUntil([this] { return tileOf(kRenderedPdf) != nullptr; }, kBound)) << "the seeded library";
  settle();
  ASSERT_TRUE(clickOnScreenUntil("files_select_all", [this] { return view().state().selectedCount() > 1; }));
  press("files_share_selection");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("share_dialog_title"); }, kBound));
  const std::string title = labelText(find("share_dialog_title"));
  EXPECT_TRUE(title.starts_with("Share \"") && title.ends_with(" files\"")) << title;
  EXPECT_TRUE(runLoopUntil([this] { return named("user_role_team_panel_role_") != nullptr; }, kBound))
      << "the people of the selected files";
}

}  // namespace
}  // namespace tessarel::files_route_test
