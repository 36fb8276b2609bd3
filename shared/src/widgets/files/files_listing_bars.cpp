/*
 * Builds the parts around a file listing: page controls, a strip of totals, a folder panel and the
 * list or gallery switch. Each constructor assembles its widgets from the data it is given and
 * reports presses through callbacks; none of them loads files or changes the listing itself. The
 * small helpers at the top share label, button and row building, so text styles and tap handling
 * stay alike. An empty callback is accepted throughout and leaves the control without effect.
 */
#include "shared/src/widgets/files/files_listing_bars.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/file_icon_badge.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The text colour at `fraction`, laid over the surface, since a Pango span takes no opacity.
Color barsTextAt(const ThemeData& theme, double fraction) {
  return theme.colorScheme.onSurface.withOpacity(fraction).over(theme.colorScheme.surface);
}

// Goes through textSpan() because the style travels as Pango markup. An empty name leaves the
// widget's default name in place.
Gtk::Label* barsLabel(const std::string& text, const SpanStyle& style, const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(textSpan(text, style));
  label->set_xalign(0);
  if (!name.empty()) label->set_name(name);
  return label;
}

// Upper case, small label type, weight 600, 55 % of the text colour, spaced 1.2.
Gtk::Label* barsSectionLabel(const ThemeData& theme, const std::string& text) {
  std::string upper = text;
  // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
  // plain char can hold. It works byte by byte, which suits the fixed English headings used here
  // ("Location" becomes "LOCATION") but not accented letters.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  Gtk::Label* label = barsLabel(upper, {.color = barsTextAt(theme, 0.55),
                                        .points = theme.textTheme.labelSmall.fontSize,
                                        .weight = 600,
                                        .letterSpacingPoints = 1.2});
  setWidgetMargin(*label, {16, 8, 16, 4});
  return label;
}

Gtk::Button* barsIconButton(const ThemeData& theme, char32_t glyph, const std::string& action, bool enabled,
                            std::function<void()> onClicked) {
  Gtk::Button* button = makeIconButton(*makeLineIcon(glyph, 20, theme.colorScheme.onSurface), action);
  // An insensitive button cannot be pressed, so onClicked needs no range test of its own at the
  // first or last page.
  button->set_sensitive(enabled);
  if (onClicked) button->signal_clicked().connect(std::move(onClicked));
  return button;
}

// One row of the directory panel: badge, name and an optional trailing text; tappable when it has an action.
Gtk::Widget* directoryRow(const ThemeData& theme, const std::string& name, int indent, bool current,
                          const std::string& trailing, std::function<void()> onTap) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The indent is added to a base of 12, so an indent of 24 starts the row at 36. The margin lies
  // inside the tinted surface, so the highlight of a nested row keeps the full width and only its
  // contents shift.
  setWidgetMargin(*row, {12.0 + indent, 4, 12, 4});
  row->pack_start(*Gtk::make_managed<FileIconBadge>(kFilesFolderGlyph, theme.colorScheme.primary, 32),
                  Gtk::PACK_SHRINK);
  Gtk::Label* title = barsLabel(name,
                                {.color = current ? theme.colorScheme.primary : theme.colorScheme.onSurface,
                                 .points = theme.textTheme.bodySmall.fontSize,
                                 .weight = current ? 600 : 400},
                                "files_directory_row_name");
  // Lets the label shrink below the width of its text; without it a long folder name would push
  // the whole panel wider.
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_single_line_mode(true);
  row->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  if (!trailing.empty()) {
    Gtk::Label* count =
        barsLabel(trailing, {.color = barsTextAt(theme, 0.45), .points = theme.textTheme.labelSmall.fontSize});
    row->pack_start(*count, Gtk::PACK_SHRINK);
  }
  auto* surface = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = current ? theme.colorScheme.primary.withOpacity(0.1) : kTransparent,
                    .radius = BorderRadius::circular(6)});
  surface->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  // A plain box has no window to receive button events, so an event box wraps the row. Its name
  // tells the current row from the others.
  auto* tappable = Gtk::make_managed<Gtk::EventBox>();
  tappable->set_name(current ? "files_directory_row_current" : "files_directory_row");
  tappable->add(*surface);
  if (onTap) {
    tappable->add_events(Gdk::BUTTON_RELEASE_MASK);
    tappable->signal_button_release_event().connect([onTap = std::move(onTap)](GdkEventButton* event) {
      // Other buttons are passed on to parent widgets, and only a handled tap is consumed.
      if (event->button != 1) return false;
      onTap();
      return true;
    });
  }
  return tappable;
}

}  // namespace

// Pages count from zero. With three pages, page 0 can only go forward and page 2 only back. With a
// page count of 0 or 1, page 0 has both buttons off, since 0 is not below -1 or 0.
PaginationBar::PaginationBar(const ThemeData& theme, int page, int pageCount, int total, int pageSize,
                             std::function<void()> onPrevious, std::function<void()> onNext)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  set_name("files_pagination_bar");
  set_halign(Gtk::ALIGN_CENTER);
  setWidgetMargin(*this, {16, 8, 16, 8});
  const SpanStyle muted{.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.bodySmall.fontSize};
  range_ = barsLabel(filesPageRangeText(page, pageSize, total), muted, "files_pagination_range");
  pageNumber_ = barsLabel(filesPageNumberText(page, pageCount), muted, "files_pagination_page");
  previous_ = barsIconButton(theme, kFilesPreviousGlyph, "Previous", page > 0, std::move(onPrevious));
  next_ = barsIconButton(theme, kFilesNextGlyph, "Next", page < pageCount - 1, std::move(onNext));
  pack_start(*range_, Gtk::PACK_SHRINK);
  pack_start(*previous_, Gtk::PACK_SHRINK, 8);
  pack_start(*pageNumber_, Gtk::PACK_SHRINK);
  pack_start(*next_, Gtk::PACK_SHRINK);
  show_all();
}

FilesStatsStrip::FilesStatsStrip(const ThemeData& theme, const std::vector<FolderItem>& folders,
                                 const std::vector<FilesSection>& sections)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("files_stats_strip");
  const FilesStats stats = countFiles(folders, sections);
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(8);
  flow->set_row_spacing(8);
  // Chips keep their own widths; a homogeneous flow box would stretch each to the widest one.
  flow->set_homogeneous(false);
  flow->set_max_children_per_line(4);
  setWidgetMargin(*flow, {16, 4, 16, 4});
  struct Pill {
    char32_t glyph;
    std::string value;
    std::string label;
  };
  // The order here is the order on screen. A total for which the formatter returns nothing is
  // shown as "0.0 B", so the last pill always has a value.
  const Pill pills[] = {{kFilesFolderGlyph, std::to_string(stats.folders), "Folders"},
                        {kFilesFileGlyph, std::to_string(stats.files), "Files"},
                        {kFilesImageGlyph, std::to_string(stats.images), "Images"},
                        {kFilesSizeGlyph, formatFileSize(stats.totalBytes).value_or("0.0 B"), "Total size"}};
  for (const Pill& pill : pills) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    setWidgetMargin(*row, {10, 6, 10, 6});
    row->pack_start(*makeLineIcon(pill.glyph, 14, theme.colorScheme.onSurfaceVariant), Gtk::PACK_SHRINK, 3);
    // The widget name comes from the visible label, lower-cased with spaces turned into
    // underscores: "Total size" gives "files_stat_total_size". Rewording a label therefore also
    // renames its value widget, and any style or lookup by that name has to follow.
    std::string name = pill.label;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return c == ' ' ? '_' : static_cast<char>(std::tolower(c)); });
    row->pack_start(
        *barsLabel(
            pill.value,
            {.color = theme.colorScheme.onSurface, .points = theme.textTheme.labelMedium.fontSize, .weight = 600},
            "files_stat_" + name),
        Gtk::PACK_SHRINK, 2);
    row->pack_start(
        *barsLabel(pill.label, {.color = barsTextAt(theme, 0.6), .points = theme.textTheme.labelSmall.fontSize}),
        Gtk::PACK_SHRINK);
    auto* chip = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.surfaceContainerHigh, .radius = BorderRadius::circular(8)});
    chip->pack_start(*row, Gtk::PACK_SHRINK);
    flow->add(*chip);
  }
  pack_start(*flow, Gtk::PACK_SHRINK);
  show_all();
}

// The vectors are only read during construction. What a tap needs later is copied into its
// handler: the callback with an index for a breadcrumb, the callback with the whole folder for a
// subfolder.
FilesDirectoryPanel::FilesDirectoryPanel(const ThemeData& theme, const std::vector<FolderItem>& breadcrumbs,
                                         const std::vector<FolderItem>& folders, std::function<void(int)> onBreadcrumb,
                                         std::function<void(const FolderItem&)> onOpenFolder)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("files_directory_panel");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Without breadcrumbs the heading and the divider go too, and the panel starts with the folder
  // list.
  if (!breadcrumbs.empty()) {
    column->pack_start(*barsSectionLabel(theme, "Location"), Gtk::PACK_SHRINK);
    for (std::size_t i = 0; i < breadcrumbs.size(); ++i) {
      // The last breadcrumb is the folder being shown. For three of them the indents are 0, 12 and
      // 24, the third is highlighted, and a tap on the second reports index 1.
      const bool current = i + 1 == breadcrumbs.size();
      std::function<void()> tap;
      // Left empty for the current folder, so directoryRow() connects nothing and a press there
      // does not reopen it.
      if (!current && onBreadcrumb) tap = [onBreadcrumb, i] { onBreadcrumb(static_cast<int>(i)); };
      column->pack_start(*directoryRow(theme, breadcrumbs[i].name, 12 * static_cast<int>(i), current, {}, tap),
                         Gtk::PACK_SHRINK);
    }
    auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
    setWidgetMargin(*divider, {0, 8, 0, 7});
    column->pack_start(*divider, Gtk::PACK_SHRINK);
  }
  column->pack_start(*barsSectionLabel(theme, "Folders"), Gtk::PACK_SHRINK);
  // The heading stays and a short note stands in for the rows, so an empty folder is not mistaken
  // for a panel still to be filled.
  if (folders.empty()) {
    Gtk::Label* none =
        barsLabel("No subfolders", {.color = barsTextAt(theme, 0.5), .points = theme.textTheme.bodySmall.fontSize},
                  "files_directory_empty");
    setWidgetMargin(*none, {16, 4, 16, 4});
    column->pack_start(*none, Gtk::PACK_SHRINK);
  }
  for (const FolderItem& folder : folders) {
    std::function<void()> tap;
    // Captures the folder by value: the loop variable refers to the caller's vector, which may be
    // gone when the tap comes.
    if (onOpenFolder) tap = [onOpenFolder, folder] { onOpenFolder(folder); };
    // The count is turned into text, which is never empty, so a folder without files shows "0"
    // instead of nothing.
    column->pack_start(*directoryRow(theme, folder.name, 0, false, std::to_string(folder.fileCount), tap),
                       Gtk::PACK_SHRINK);
  }
  auto* scrolled = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Rows have to fit the panel's width, which the ellipsized names allow; only a long list
  // scrolls.
  scrolled->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scrolled->add(*column);
  scrolled->set_vexpand(true);
  setWidgetMargin(*scrolled, {0, 8, 0, 8});
  auto* card = Gtk::make_managed<AppCard>(
      *scrolled, theme, AppCardOptions{.padding = EdgeInsets{0, 0, 0, 0}, .margin = EdgeInsets{8, 8, 0, 8}});
  pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// The handler reaches choice_ through this, so it depends on the member having been set by the
// time a press arrives. It belongs to a child of this box and goes with it.
ViewModeToggle::ViewModeToggle(FilesViewMode mode, std::function<void(FilesViewMode)> onChanged)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  set_name("files_view_mode_toggle");
  choice_ = Gtk::make_managed<SegmentedChoice>(
      std::vector<SegmentedChoice::Segment>{
          {.name = "files_view_mode_list", .glyph = lineIconText(kFilesListGlyph), .tooltip = "List"},
          {.name = "files_view_mode_gallery", .glyph = lineIconText(kFilesGridGlyph), .tooltip = "Gallery"}},
      false, [this, onChanged = std::move(onChanged)](int index) {
        // The host keeps this toggle across the change: it shows the choice itself, or the other mode's press would
        // count as choosing the one shown already.
        choice_->setSelected(index);
        // The index follows the order of the segments above, list first and gallery second.
        // Reordering them means changing this test and the initial selection below together.
        if (onChanged) onChanged(index == 0 ? FilesViewMode::list : FilesViewMode::gallery);
      });
  choice_->setSelected(mode == FilesViewMode::list ? 0 : 1);
  pack_start(*choice_, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace tessarel
