#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/files/state/files_sort_field.h"
#include "shared/src/widgets/files/state/folder_item.h"

namespace Gtk {
class ScrolledWindow;
}

namespace tessarel {

class AssessmentFile;
class AssessmentImage;
struct ThemeData;

// What the browser gives a file tile; an action's control is shown only when its callback is given.
struct FileTileOptions {
  FilesViewMode viewMode = FilesViewMode::list;
  bool selected = false;
  std::function<void(bool)> onSelectedChanged;
  std::function<void()> onTap;
  std::function<void()> onDownload;
  std::function<void()> onShare;
  std::function<void()> onDelete;
  std::function<void()> onReindex;
  std::optional<std::string> subtitle;
  std::optional<std::string> ownerLabel;
  bool ownerIsChild = false;
  // A generated preview (a PDF's first page, say), or null for none.
  std::function<Gtk::Widget*(const AssessmentFile&)> thumbnailBuilder;
  std::function<void(const std::string&)> onMessage;
  // The window's width: under 600 the row stacks size and date under the name.
  double windowWidth = 0;
};

// A stored document or recording as a list row or a gallery card. Immutable; the browser rebuilds it. Named
// "file_tile"; its parts are "file_tile_name", "file_tile_meta", "file_tile_kind", "file_tile_size",
// "file_tile_date", "file_tile_size_date", "file_tile_owner", "file_tile_menu", "file_tile_status".
class FileTile : public Gtk::Box {
 public:
  FileTile(const ThemeData& theme, std::shared_ptr<AssessmentFile> file, FileTileOptions options);
  ~FileTile() override;

  // The tooltip of a described file: its description as markdown, at most 360 by 320 and scrolling inside; made
  // when first asked for. Null for a file without a description or with a blank one.
  [[nodiscard]] Gtk::ScrolledWindow* descriptionTooltip();

 protected:
  // Its parts are shown when it is built: showing a listing's every widget stops at the tile.
  void show_all_vfunc() override;

 private:
  Gtk::Widget* buildRow(const ThemeData& theme);
  Gtk::Widget* buildCard(const ThemeData& theme);
  Gtk::Widget* buildMenu(const ThemeData& theme);
  Gtk::Widget* buildMetadata(const ThemeData& theme);
  Gtk::Widget* buildPreview(const ThemeData& theme);

  std::shared_ptr<AssessmentFile> file_;
  FileTileOptions options_;
  std::string description_;
  Color tooltipInk_;
  std::unique_ptr<Gtk::ScrolledWindow> descriptionTooltip_;
};

struct ImageTileOptions {
  FilesViewMode viewMode = FilesViewMode::list;
  bool selected = false;
  std::function<void(bool)> onSelectedChanged;
  std::function<void()> onTap;
  std::function<void()> onDownload;
  std::function<void()> onDelete;
  std::optional<std::string> ownerLabel;
  bool ownerIsChild = false;
  std::function<void(const std::string&)> onMessage;
  double windowWidth = 0;
};

// A photo as a row (purple image badge, the "UID: " line, "Image", download and delete in 36-wide boxes) or a card
// (the photo itself, keyed "grid_img_<object id>"). Named "image_tile"; parts "image_tile_name", "image_tile_kind",
// "image_tile_download", "image_tile_delete", "image_tile_placeholder".
class ImageTile : public Gtk::Box {
 public:
  ImageTile(const ThemeData& theme, std::shared_ptr<AssessmentImage> image, ImageTileOptions options);

 protected:
  void show_all_vfunc() override;
};

struct FolderTileOptions {
  FilesViewMode viewMode = FilesViewMode::list;
  bool selected = false;
  std::function<void(bool)> onSelectedChanged;
  std::function<void()> onTap;
  std::function<void()> onDelete;
  double windowWidth = 0;
};

// A virtual folder as a row or a card: badge, name, "Folder", "N files" and the date. Named "folder_tile"; parts
// "folder_tile_name", "folder_tile_kind", "folder_tile_count", "folder_tile_date", "folder_tile_count_date",
// "folder_tile_delete".
class FolderTile : public Gtk::Box {
 public:
  FolderTile(const ThemeData& theme, const FolderItem& folder, FolderTileOptions options);

 protected:
  void show_all_vfunc() override;
};

}  // namespace tessarel
