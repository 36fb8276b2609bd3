#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <vector>

#include "shared/src/widgets/files/state/files_browser_state.h"

namespace Gtk {
class Button;
class Label;
}  // namespace Gtk

namespace tessarel {

struct ThemeData;
class SegmentedChoice;

// The small stateless views around the files browser's listing. Each renders its inputs and reports taps through
// the actions it was given; the browser decides when each is shown. Main loop only.

// The page bar: "Showing 41–55 of 55", Previous, "Page 2 of 2", Next. Named "files_pagination_bar".
class PaginationBar : public Gtk::Box {
 public:
  PaginationBar(const ThemeData& theme, int page, int pageCount, int total, int pageSize,
                std::function<void()> onPrevious, std::function<void()> onNext);

  [[nodiscard]] const Gtk::Label& range() const { return *range_; }
  [[nodiscard]] const Gtk::Label& pageNumber() const { return *pageNumber_; }
  [[nodiscard]] Gtk::Button& previous() { return *previous_; }
  [[nodiscard]] Gtk::Button& next() { return *next_; }

 private:
  Gtk::Label* range_;
  Gtk::Label* pageNumber_;
  Gtk::Button* previous_;
  Gtk::Button* next_;
};

// The counters above the listing: folders, files, images and the total size of the data as given. Named
// "files_stats_strip"; each counter's value label is named "files_stat_<label>".
class FilesStatsStrip : public Gtk::Box {
 public:
  FilesStatsStrip(const ThemeData& theme, const std::vector<FolderItem>& folders,
                  const std::vector<FilesSection>& sections);
};

// The left-hand panel: the location's breadcrumbs, indented 12 a step, the last one the current level and inert,
// then the sub-folders with their file counts. Named "files_directory_panel"; rows are "files_directory_row".
class FilesDirectoryPanel : public Gtk::Box {
 public:
  FilesDirectoryPanel(const ThemeData& theme, const std::vector<FolderItem>& breadcrumbs,
                      const std::vector<FolderItem>& folders, std::function<void(int)> onBreadcrumb,
                      std::function<void(const FolderItem&)> onOpenFolder);
};

// The list / gallery switch of the toolbar; it keeps no state of its own. Named "files_view_mode_toggle".
class ViewModeToggle : public Gtk::Box {
 public:
  ViewModeToggle(FilesViewMode mode, std::function<void(FilesViewMode)> onChanged);

  [[nodiscard]] SegmentedChoice& choice() { return *choice_; }

 private:
  SegmentedChoice* choice_;
};

}  // namespace tessarel
