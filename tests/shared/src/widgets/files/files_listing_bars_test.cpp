/*
 * Builds the bars and panels that stand around a file listing and checks them from outside: label
 * texts, row indents, button states and the callbacks they run. The helpers walk the widget tree
 * through the GTK C API and pick widgets out by name, so these names are part of what is tested.
 * Taps on rows are made by emitting the release signal by hand, which calls the handlers at once
 * and needs no window. Each test first asks for a display, and the last one puts the pieces
 * together in a window for a screenshot.
 */
#include "shared/src/widgets/files/files_listing_bars.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/widgets/segmented_choice.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

ThemeData barsTheme() { return AppTheme::build(std::nullopt, Brightness::light, kDefaultAppStyle, 1.0); }

// The widgets under `root` whose names start with `prefix`, depth first.
void collectNamed(GtkWidget* root, const std::string& prefix, std::vector<GtkWidget*>& found) {
  // A widget is added before its children, so a row comes ahead of its own label in the result.
  // GTK gives the class name for a widget that was never named, so the name can be read from all
  // of them, and an empty prefix matches the whole tree.
  if (std::string(gtk_widget_get_name(root)).starts_with(prefix)) found.push_back(root);
  if (GTK_IS_CONTAINER(root)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    for (GList* child = children; child; child = child->next) {
      collectNamed(GTK_WIDGET(child->data), prefix, found);
    }
    // The list is a copy made for the caller, while the widgets in it still belong to the
    // container, so only the list is freed.
    g_list_free(children);
  }
}

std::vector<GtkWidget*> named(Gtk::Widget& root, const std::string& prefix) {
  std::vector<GtkWidget*> found;
  collectNamed(root.gobj(), prefix, found);
  return found;
}

std::string labelText(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<none>";
}

// The texts of the labels under `root` in order, glyphs of the line-icon font (private-use code points) left out.
std::string labelsOf(Gtk::Widget& root) {
  std::string text;
  for (GtkWidget* widget : named(root, "")) {
    if (!GTK_IS_LABEL(widget)) continue;
    const std::string label = gtk_label_get_text(GTK_LABEL(widget));
    // Code points U+E000 to U+EFFF take three bytes in UTF-8, the first of them 0xEE, so one byte
    // is enough to tell an icon. The bar follows each text, the last one too: two labels A and B
    // read "A|B|".
    if (!label.starts_with("\xEE")) text += label + "|";
  }
  return text;
}

// The inner margin of a directory row: 12 plus its indent.
int rowIndent(GtkWidget* row) {
  // Expects a row to be a bin around one container, whose first child carries the margin. A margin
  // of 36 gives an indent of 24, the third level.
  GtkWidget* surface = gtk_bin_get_child(GTK_BIN(row));
  GList* children = gtk_container_get_children(GTK_CONTAINER(surface));
  const int margin = gtk_widget_get_margin_start(GTK_WIDGET(children->data));
  g_list_free(children);
  return margin - 12;
}

TEST(FilesListingBarsTest, ThreeBreadcrumbsIndentByTwelveAndTheLastIsInertThenNoSubfolders) {
  TESSAREL_REQUIRE_DISPLAY();
  std::vector<int> tapped;
  FilesDirectoryPanel panel(
      barsTheme(), {{.name = "Files"}, {.name = "Plans"}, {.name = "2024"}}, {},
      [&](int index) { tapped.push_back(index); }, nullptr);
  // The prefix also matches "files_directory_row_current" and the name labels inside the rows,
  // hence three crumbs give six widgets. The event boxes among them are the rows that can be
  // tapped.
  const std::vector<GtkWidget*> rows = named(panel, "files_directory_row");
  ASSERT_EQ(rows.size(), 6u) << "each row and its name label";
  std::vector<GtkWidget*> tappable;
  for (GtkWidget* row : rows) {
    if (GTK_IS_EVENT_BOX(row)) tappable.push_back(row);
  }
  ASSERT_EQ(tappable.size(), 3u);
  EXPECT_EQ(rowIndent(tappable[0]), 0);
  EXPECT_EQ(rowIndent(tappable[1]), 12);
  EXPECT_EQ(rowIndent(tappable[2]), 24);
  EXPECT_STREQ(gtk_widget_get_name(tappable[2]), "files_directory_row_current");
  EXPECT_EQ(labelsOf(panel), "LOCATION|Files|Plans|2024|FOLDERS|No subfolders|");

  for (GtkWidget* row : tappable) {
    // The fields not named here are zero, and button 1 is the primary one. The current row gets
    // the same event as the others, so its missing index in `tapped` shows that it is inert and
    // not that it was left out.
    GdkEventButton release{.type = GDK_BUTTON_RELEASE, .button = 1};
    gboolean handled = FALSE;
    g_signal_emit_by_name(row, "button-release-event", &release, &handled);
  }
  EXPECT_EQ(tapped, (std::vector<int>{0, 1}));
}

TEST(FilesListingBarsTest, WithoutBreadcrumbsThePanelStartsAtTheFoldersWithTheirCounts) {
  TESSAREL_REQUIRE_DISPLAY();
  std::vector<std::string> opened;
  FilesDirectoryPanel panel(barsTheme(), {}, {{.name = "Invoices", .fileCount = 4}, {.name = "Plans", .fileCount = 0}},
                            nullptr, [&](const FolderItem& folder) { opened.push_back(folder.name); });
  EXPECT_EQ(labelsOf(panel), "FOLDERS|Invoices|4|Plans|0|");
  // In tree order the matches are the Invoices row, its name label, the Plans row and its name
  // label, so Plans is at 2. The count labels don't carry the prefix and don't shift the index.
  GtkWidget* plans = named(panel, "files_directory_row").at(2);
  ASSERT_TRUE(GTK_IS_EVENT_BOX(plans));
  GdkEventButton release{.type = GDK_BUTTON_RELEASE, .button = 1};
  gboolean handled = FALSE;
  g_signal_emit_by_name(plans, "button-release-event", &release, &handled);
  EXPECT_EQ(opened, (std::vector<std::string>{"Plans"}));
}

TEST(FilesListingBarsTest, ThePageBarOfTheLastPageDisablesNext) {
  TESSAREL_REQUIRE_DISPLAY();
  int previous = 0;
  // The page index counts from zero while the texts count from one. With 40 to a page, index 1
  // starts at 1 * 40 + 1 = 41, and its end is cut from 80 to the total of 55.
  PaginationBar bar(
      barsTheme(), 1, 2, 55, kFilesPageSize, [&] { ++previous; }, [] {});
  EXPECT_EQ(std::string(bar.range().get_text()), "Showing 41\u201355 of 55");
  EXPECT_EQ(std::string(bar.pageNumber().get_text()), "Page 2 of 2");
  EXPECT_TRUE(bar.previous().get_sensitive());
  EXPECT_FALSE(bar.next().get_sensitive());
  EXPECT_EQ(std::string(bar.next().get_tooltip_text()), "Next");
  bar.previous().clicked();
  EXPECT_EQ(previous, 1);

  PaginationBar first(
      barsTheme(), 0, 2, 55, kFilesPageSize, [] {}, [] {});
  EXPECT_FALSE(first.previous().get_sensitive());
  EXPECT_TRUE(first.next().get_sensitive());
}

TEST(FilesListingBarsTest, TheStatsCountAPngFileRecordAsAnImageAndAnEmptyLevelReadsZeroBytes) {
  TESSAREL_REQUIRE_DISPLAY();
  auto png = std::make_shared<S3Object>(std::nullopt, "bucket", "user/u1/site.png");
  png->size = 2048;
  // The second file has no stored object: it counts as a file but adds no bytes, so the total is
  // the 2048 of the png, 2048 / 1024 = 2.0 KB. No content type is set on the png, which leaves its
  // name and key to show that it is an image, and it is then not counted under files.
  FilesStatsStrip strip(barsTheme(), {{.name = "Plans"}},
                        {{.entries = {FilesEntry{.item = std::make_shared<AssessmentFile>(png, "p", "site.png")},
                                      FilesEntry{.item = std::make_shared<AssessmentFile>(nullptr, "d", "a.dxf")}}}});
  EXPECT_EQ(labelText(strip, "files_stat_folders"), "1");
  EXPECT_EQ(labelText(strip, "files_stat_files"), "1");
  EXPECT_EQ(labelText(strip, "files_stat_images"), "1");
  EXPECT_EQ(labelText(strip, "files_stat_total_size"), "2.0 KB");

  FilesStatsStrip empty(barsTheme(), {}, {});
  EXPECT_EQ(labelText(empty, "files_stat_total_size"), "0.0 B");
}

TEST(FilesListingBarsTest, TheToggleShowsTheGivenModeAndReportsTheOther) {
  TESSAREL_REQUIRE_DISPLAY();
  std::vector<FilesViewMode> chosen;
  ViewModeToggle toggle(FilesViewMode::gallery, [&](FilesViewMode mode) { chosen.push_back(mode); });
  EXPECT_EQ(toggle.choice().selected(), 1);
  // Kept by its host across the change, it shows each choice itself: the mode shown again reports nothing.
  for (const char* pressed : {"files_view_mode_list", "files_view_mode_list", "files_view_mode_gallery"}) {
    test::findWidgetAs<Gtk::Button>(toggle, pressed)->clicked();
  }
  // Of the three presses the first goes from gallery to list and reports, the second finds list
  // already shown and is silent, and the third goes back to gallery and reports.
  EXPECT_EQ(chosen, (std::vector<FilesViewMode>{FilesViewMode::list, FilesViewMode::gallery}));
  EXPECT_EQ(toggle.choice().selected(), 1);
}

TEST(FilesListingBarsTest, ThePiecesAroundTheListingDrawInAWindow) {
  TESSAREL_REQUIRE_DISPLAY();
  const ThemeData theme = barsTheme();
  // The widgets live on the stack and go in reverse order, so the pieces are destroyed before the
  // column and the column before the window.
  Gtk::Window window;
  window.set_default_size(640, 420);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  FilesStatsStrip strip(theme, {{.name = "Invoices"}}, {});
  FilesDirectoryPanel panel(theme, {{.name = "Files"}, {.name = "Plans"}, {.name = "2024"}},
                            {{.name = "Invoices", .fileCount = 4}, {.name = "Site photos", .fileCount = 12}}, nullptr,
                            nullptr);
  panel.set_size_request(240, 300);
  // Without this alignment the column would stretch the panel over its full width, and the 240
  // asked for above would be only a minimum.
  panel.set_halign(Gtk::ALIGN_START);
  PaginationBar bar(
      theme, 0, 2, 55, kFilesPageSize, [] {}, [] {});
  ViewModeToggle toggle(FilesViewMode::list, nullptr);
  toggle.set_halign(Gtk::ALIGN_END);
  column.pack_start(toggle, Gtk::PACK_SHRINK);
  column.pack_start(strip, Gtk::PACK_SHRINK);
  column.pack_start(panel, Gtk::PACK_EXPAND_WIDGET);
  column.pack_start(bar, Gtk::PACK_SHRINK);
  window.add(column);
  window.show_all();
  EXPECT_TRUE(test::saveScreenshot(column, "files_listing_bars"));
}

}  // namespace
}  // namespace tessarel
