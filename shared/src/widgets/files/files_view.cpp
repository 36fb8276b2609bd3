/*
 * Shows a level of folders and files with a toolbar, an optional selection bar and side panels,
 * and redraws itself from the state its controller holds. A click, keystroke or setter goes to the
 * controller, whose bound callback runs rebuild(). That relists for the current width, then
 * replaces the add actions, the body and the busy layer. Changes of size, theme or download status
 * go through rebuildLater(), which folds several requests into one rebuild. The toolbar is built
 * once, before the first rebuild, and only its add actions are replaced. Widgets made with plain
 * new belong to the view, the managed ones to their parents.
 */
#include "shared/src/widgets/files/files_view.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/overlay.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/desktop_image_drop_target.h"
#include "shared/src/widgets/files/file_upload_surface.h"
#include "shared/src/widgets/files/files_details_panel.h"
#include "shared/src/widgets/files/files_downloader.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "shared/src/widgets/files/files_listing_bars.h"
#include "shared/src/widgets/files/files_tiles.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {
namespace {

// Widths at which the layout changes. Most are compared with the width of the whole view, but the
// 600 for rows and the 420 for the selection bar are compared with what is left for the listing
// once the side panels are taken off.
constexpr double kFilesToolbarOneRowWidth = 520;
constexpr double kFilesGalleryCellMaxWidth = 240;
constexpr double kFilesNarrowRowWidth = 600;
constexpr double kFilesInspectorMinWidth = 960;
constexpr double kFilesAddMenuWidth = 780;
constexpr double kFilesLabelledAddWidth = 220;
constexpr double kFilesCompactEmptyWidth = 320;
constexpr double kFilesWideSelectionBarWidth = 420;

// The fewest columns that keep each gallery cell at most 240 wide.
int filesGalleryColumns(double width) {
  // Rounding up keeps a cell within the limit: 720 gives 3 columns of 240, while 721 gives 4
  // narrower ones. The lower bound of 1 covers a zero or negative width, and buildListing divides
  // by the result.
  return std::max(1, static_cast<int>(std::ceil(width / kFilesGalleryCellMaxWidth)));
}

// What of the width changes the layout: a new key rebuilds, any other resize does not.
int filesLayoutKey(double width, FilesViewMode mode) {
  // One bit for each threshold reached, so two widths between the same thresholds give the same
  // key. Leaving out the bit for the directory panel, a list 800 wide gives 1 + 2 + 16 + 32 + 64 =
  // 115.
  int key = (width >= kFilesToolbarOneRowWidth ? 1 : 0) | (width >= kFilesNarrowRowWidth ? 2 : 0) |
            (width >= kFilesDirectoryPanelMinWidth ? 4 : 0) | (width >= kFilesInspectorMinWidth ? 8 : 0) |
            (width >= kFilesAddMenuWidth ? 16 : 0) | (width >= kFilesLabelledAddWidth ? 32 : 0) |
            (width >= kFilesCompactEmptyWidth ? 64 : 0);
  // The column count sits above the flag bits, so the two cannot mix: 4 columns add 4 << 8 = 1024.
  // In list mode it is left out, as columns do not matter there.
  if (mode == FilesViewMode::gallery) key |= filesGalleryColumns(width) << 8;
  return key;
}

Gtk::Label* filesViewLabel(const std::string& text, const char* name) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

Gtk::Button* filesViewButton(const std::string& text, const char* name) {
  auto* button = Gtk::make_managed<Gtk::Button>(text);
  button->set_name(name);
  return button;
}

// One way of adding files as the toolbar offers it: upload, or a host's source.
struct FilesAddAction {
  std::string name;
  std::string label;
  // May return null for an action without an icon; both places that use the glyph test for it.
  std::function<Gtk::Widget*(int size)> glyph;
  std::function<void()> run;
};

// The glyph (when there is one) and the label in one line.
Gtk::Box* filesAddActionRow(const FilesAddAction& action, int glyphSize, int spacing) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, spacing);
  if (Gtk::Widget* glyph = action.glyph(glyphSize)) row->pack_start(*glyph, Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::make_managed<Gtk::Label>(action.label), Gtk::PACK_SHRINK);
  return row;
}

// The listing of a level that takes files dragged from the desktop: the drop router hands it the drop's paths.
class DropListing final : public Gtk::ScrolledWindow, public DesktopImageDropTarget {
 public:
  explicit DropListing(std::function<void(std::vector<std::string>)> onDrop) : onDrop_(std::move(onDrop)) {}
  // Required by the drop target interface; this listing does not change its look while files are
  // dragged over it.
  void setDragging(bool) override {}
  void handleDroppedFiles(std::vector<std::string> paths) override { onDrop_(std::move(paths)); }

 private:
  std::function<void(std::vector<std::string>)> onDrop_;
};

std::string upperCased(std::string text) {
  // Works byte by byte. The parameter is unsigned char because std::toupper is undefined for
  // negative values, which a plain char can hold for the bytes of non-ASCII text.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

namespace {

// A view without a host's key has a browser of its own.
std::string ownKey(const std::string& key) {
  // The counter lives as long as the process, so views without a key get "view:1", "view:2" and so
  // on, each a different provider argument. Views given the same key ask for the same provider.
  static std::uint64_t made = 0;
  return key.empty() ? "view:" + std::to_string(++made) : key;
}

}  // namespace

// The order matters. The controller is bound and opened first because buildToolbar and rebuild
// read it, and the toolbar must exist before rebuild, which packs the add actions into it and sets
// its orientation.
FilesView::FilesView(platform::ProviderContainer& container, FilesViewOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  set_name("files_view");
  // The callback can come before the constructor has made the column, for instance from open()
  // below. The test on column_ skips it then; the rebuild at the end of the constructor shows
  // whatever state was reached by that time.
  controller_ = &platform::bindController(*this, container, filesBrowserControllerProvider(ownKey(options_.key)),
                                          [this](FilesBrowserController&) {
                                            // What it replaces goes in a later turn: a tile may be what asked.
                                            if (column_) rebuild();
                                          });
  controller_->open(options_.initialMode);
  platform::FileSelectorClient* selector = options_.selector ? options_.selector : InstalledFileSelector::get();
  // With no selector from the options or the installed one, downloader_ stays null. The batch
  // download button is then disabled, and an entry gets a download action only if the host
  // supplies one.
  if (selector) {
    downloader_ = std::make_unique<FilesDownloader>(*selector, scope_.token(),
                                                    [this](const ScreenNotice& notice) { notify(notice); });
    // Starting and ending a download changes the selection bar: its button swaps the icon for a
    // spinner and cannot be pressed until the download is over.
    downloader_->setOnDownloadingChanged([this] { rebuildLater(); });
  }
  overlay_ = Gtk::make_managed<Gtk::Overlay>();
  column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column_->set_border_width(12);
  // The layout follows the size the view is given; what was built for a wider one may not hold the window wide.
  auto* frame = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With the external policy GTK shows no scrollbar and does not let the content dictate the
  // frame's size. With POLICY_NEVER the frame would ask for at least the content's minimum width,
  // and the window could not be made narrower than the last layout.
  frame->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
  frame->add(*column_);
  overlay_->add(*frame);
  frame->show();
  overlay_->show();
  pack_start(*overlay_, Gtk::PACK_EXPAND_WIDGET);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  buildToolbar(theme);
  // This runs inside GTK's layout pass, so the rebuild is put off to a later turn instead of
  // swapping children in the middle of an allocation. It settles because rebuild stores the values
  // compared here, and a further allocation at the same width then finds them equal.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const double width = allocation.get_width();
    const int key = filesLayoutKey(width, state().viewMode());
    // The key knows only the view's full width. The other three tests depend on more: the toolbar
    // on how wide its controls are, the rows and the selection bar on which side panels are open.
    // A view over 600 can still have a listing under 600.
    if (key != layoutKey_ || toolbarFitsOneRow(width) != toolbarOneRow_ ||
        (listingWidth(width) >= kFilesNarrowRowWidth) != wideRows_ ||
        (selectionBarWidth(width) >= kFilesWideSelectionBarWidth) != wideSelectionBar_) {
      rebuildLater();
    }
  });
  followScreenTheme(*this, [this](const ThemeData&) {
    // The first call is the theme it is built in.
    if (std::exchange(themeFollowed_, true)) rebuildLater();
  });
  rebuild();
}

FilesView::~FilesView() {
  // Unbinding comes first, since the bound callback runs rebuild() on this view and must not reach
  // it while its parts are being deleted. The three pointers may be null, which delete accepts.
  platform::unbindProviders(*this);
  // Unmanaged so that a rebuild can replace them: GTK only takes such children out when the view goes, and they would
  // live on unparented with every tile they hold.
  delete busyOverlay_;
  delete body_;
  delete addActions_;
}

// Shows the view alone. rebuild() shows the parts itself and may have hidden the toolbar or the
// clear button, and a host calling show_all on its window must not bring those back.
void FilesView::show_all_vfunc() { show(); }

// The view keeps no copy of the data. A rebuild reads it back from the controller, as it does the
// busy, loading and error states set below.
void FilesView::setData(FilesData data) { controller_->setData(std::move(data)); }

void FilesView::setBusy(bool busy) { controller_->setBusy(busy); }

void FilesView::setLoading(bool loading) { controller_->setLoading(loading); }

// Maps the state of a host's read onto the view and returns false only when the error takes the
// place of the files. An error after an earlier successful read is not shown here: the old files
// stay and the result is true. Likewise a reload with loading and read both true shows no progress
// view.
bool FilesView::showRead(const platform::AsyncError* error, bool loading, bool read, bool busy) {
  if (error && !read) {
    setBusy(false);
    setLoading(false);
    setError(error->message());
    return false;
  }
  setError(std::nullopt);
  // A read of files already shown keeps them shown.
  setLoading(loading && !read);
  setBusy(busy);
  return true;
}

void FilesView::setError(std::optional<std::string> error) { controller_->setError(std::move(error)); }

// Relies on the panel flags of the last relist, so in rebuild() it is called only after relist().
// The 12 added to each panel is the spacing of the row that buildBody puts panels and listing in.
double FilesView::listingWidth(double width) const {
  const FilesListing& shown = controller_->listing();
  if (shown.directoryPanelShown) width -= kFilesDirectoryPanelWidth + 12;
  if (shown.inspectorShown) width -= FilesDetailsPanel::kWidth + 12;
  return width;
}

double FilesView::selectionBarWidth(double width) const {
  // The card stands 16 in from the listing's sides, inside the column's border.
  return listingWidth(width) - 2 * static_cast<double>(column_->get_border_width()) - 32;
}

// Without a search field the 520 alone decides. With one, the measured minimum widths must fit as
// well, so the result can change at the same width when the add actions do.
bool FilesView::toolbarFitsOneRow(double width) const {
  if (width < kFilesToolbarOneRowWidth) return false;
  if (!search_ || !search_->get_parent()) return true;
  // The controls here are wider than the 520 the layout was drawn for: side by side below their own sum, the group
  // would run past the edge.
  int searchMinimum = 0;
  int searchNatural = 0;
  int groupMinimum = 0;
  int groupNatural = 0;
  search_->get_parent()->get_preferred_width(searchMinimum, searchNatural);
  toolbarGroup_->get_preferred_width(groupMinimum, groupNatural);
  // The 8 is the toolbar's spacing and the border counts on both sides. If the search part needs
  // 200 and the group 330, the sum is 200 + 8 + 330 + 24 = 562, so a view 540 wide stacks them
  // although it is past 520.
  return searchMinimum + 8 + groupMinimum + 2 * static_cast<int>(column_->get_border_width()) <= width;
}

double FilesView::layoutWidth() const {
  // GTK gives a widget a width of 1 until its first allocation, so 1 or less means that no size is
  // known yet.
  const int width = get_allocated_width();
  // Before the first allocation the window's width stands in.
  if (width > 1) return width;
  if (const Gtk::Window* window = dynamic_cast<const Gtk::Window*>(get_toplevel()); window && window->get_realized()) {
    return window->get_allocated_width();
  }
  // Used when neither the view nor its window has a size. A wrong guess does not last: the first
  // allocation compares the real width with the layout stored for 1280 and asks for a rebuild if
  // they differ.
  return 1280;
}

void FilesView::buildToolbar(const ThemeData& theme) {
  (void)theme;
  // Made once and kept through rebuilds, so the search entry keeps its focus and caret while the
  // listing under it is replaced at each change of the query.
  toolbar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  toolbar_->set_name("files_toolbar");
  const FilesCapabilities& caps = options_.capabilities;
  if (caps.canSearch) {
    auto* searchRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    search_ = Gtk::make_managed<Gtk::Entry>();
    search_->set_name("files_search");
    search_->set_placeholder_text("Search files");
    search_->set_hexpand(true);
    // Set before the changed signal is connected, so putting back text the controller already
    // holds does not count as typing.
    search_->set_text(controller_->typed());
    search_->signal_changed().connect([this] { searchChanged(); });
    searchRow->pack_start(*search_, Gtk::PACK_EXPAND_WIDGET);
    clearSearch_ = filesViewButton("Clear search", "files_search_clear");
    // Emptying the entry fires its changed signal, and searchChanged then hides this button and
    // passes the empty query on.
    clearSearch_->signal_clicked().connect([this] { search_->set_text(""); });
    // Keeps the show_all on the toolbar in rebuild() from revealing the button over an empty
    // entry. Its visibility is set explicitly there and in searchChanged.
    clearSearch_->set_no_show_all(true);
    searchRow->pack_start(*clearSearch_, Gtk::PACK_SHRINK);
    toolbar_->pack_start(*searchRow, Gtk::PACK_EXPAND_WIDGET);
  }
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Kept because buildAddActions packs into this group later and toolbarFitsOneRow measures it.
  toolbarGroup_ = actions;
  if (caps.canSort) {
    auto* sort = Gtk::make_managed<Gtk::MenuButton>();
    sort->set_name("files_sort_button");
    sort->set_label("Sort");
    nameControl(*sort, "Sort");
    auto* popover = Gtk::make_managed<Gtk::Popover>(*sort);
    auto* menu = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    menu->set_border_width(6);
    for (const FilesSortField field :
         {FilesSortField::name, FilesSortField::date, FilesSortField::size, FilesSortField::type}) {
      auto* item = Gtk::make_managed<Gtk::Button>(filesSortFieldLabel(field));
      item->set_relief(Gtk::RELIEF_NONE);
      std::string name = toString(field);
      // Keeps what follows the first dot, so "X.date" becomes "date". Without a dot, find gives
      // npos, npos + 1 wraps to 0 and the whole text stays.
      name = name.substr(name.find('.') + 1);
      item->set_name("files_sort_" + name);
      item->signal_clicked().connect([this, popover, field] {
        popover->popdown();
        controller_->update([field](FilesBrowserState& state) { state.chooseSort(field); });
      });
      menu->pack_start(*item, Gtk::PACK_SHRINK);
    }
    // A popover is not a child of its button, so the show_all on the toolbar does not reach the
    // menu; it has to be shown here.
    menu->show_all();
    popover->add(*menu);
    sort->set_popover(*popover);
    actions->pack_start(*sort, Gtk::PACK_SHRINK);
  }
  if (caps.canToggleViewMode) {
    auto* toggle = Gtk::make_managed<ViewModeToggle>(state().viewMode(), [this](FilesViewMode mode) {
      // Choosing the mode already in use is dropped, which spares an update and the rebuild that
      // follows it.
      if (mode == state().viewMode()) return;
      controller_->update([mode](FilesBrowserState& state) { state.setViewMode(mode); });
    });
    actions->pack_start(*toggle, Gtk::PACK_SHRINK);
  }
  if (options_.callbacks.onRefresh) {
    refresh_ = filesViewButton("Refresh", "files_refresh_button");
    auto* refreshButton = refresh_;
    refreshButton->signal_clicked().connect([this] { refresh(); });
    actions->pack_start(*refreshButton, Gtk::PACK_SHRINK);
  }
  toolbar_->pack_end(*actions, Gtk::PACK_SHRINK);
  column_->pack_start(*toolbar_, Gtk::PACK_SHRINK);
}

void FilesView::buildAddActions(const ThemeData& theme, double width) {
  if (addActions_) {
    discardChild(*toolbarGroup_, *addActions_);
    // Cleared because the returns below may leave no actions at all. rebuild() reads a null here
    // as nothing to add when it decides whether a toolbar without other controls stays visible.
    addActions_ = nullptr;
  }
  // Only over content: an empty level offers its ways of adding in the empty state.
  if (!controller_->error() && !controller_->loading() && data().isEmpty()) return;
  const bool busy = controller_->busy();
  const Color ink = theme.colorScheme.onSurface;
  std::vector<FilesAddAction> actions;
  if (options_.capabilities.canUpload && options_.callbacks.onUpload) {
    actions.push_back({.name = "files_upload_button",
                       .label = "Upload files",
                       .glyph = [ink](int size) { return makeLineIcon(kFilesUploadGlyph, size, ink); },
                       .run = [this] { platform::spawn(scope_, options_.callbacks.onUpload(*this)); }});
  }
  for (std::size_t i = 0; i < options_.sourceActions.size(); ++i) {
    // The name carries the action's place in the list, from "files_source_0" on, so reordering the
    // host's actions renames their buttons. The closures copy the glyph and the callback instead
    // of holding this reference.
    const FilesSourceAction& source = options_.sourceActions[i];
    actions.push_back({.name = "files_source_" + std::to_string(i),
                       .label = source.label,
                       .glyph = [ink, glyph = source.glyph](int size) -> Gtk::Widget* {
                         return glyph ? makeLineIcon(glyph, size, ink) : nullptr;
                       },
                       .run =
                           [this, onSelected = source.onSelected] {
                             if (onSelected) onSelected(*this);
                           }});
  }
  if (actions.empty()) return;
  // Not managed, so taking it out of the group does not decide its lifetime; it is replaced
  // through discardChild or deleted in the destructor.
  addActions_ = new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8);
  const bool labelled = width >= kFilesLabelledAddWidth;
  // Two or more actions fold into one "Add" menu below 780, while a single action stays a direct
  // button at any width. At 700, two actions give a labelled menu button; at 200, one action gives
  // a 40 by 40 icon whose label serves only as its name.
  if (width < kFilesAddMenuWidth && actions.size() >= 2) {
    auto* button = Gtk::make_managed<Gtk::MenuButton>();
    button->set_name("files_add_button");
    button->set_size_request(labelled ? -1 : 40, 40);
    if (labelled) {
      auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      face->pack_start(*makeLineIcon(kFilesAddGlyph, 16, ink), Gtk::PACK_SHRINK);
      face->pack_start(*Gtk::make_managed<Gtk::Label>("Add"), Gtk::PACK_SHRINK);
      face->pack_start(*makeLineIcon(kFilesChevronDownGlyph, 16, ink), Gtk::PACK_SHRINK);
      button->add(*face);
      nameControl(*button, "Add");
    } else {
      button->add(*makeLineIcon(kFilesAddGlyph, 16, ink));
      nameIconControl(*button, "Add");
    }
    auto* popover = Gtk::make_managed<Gtk::Popover>(*button);
    auto* menu = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    menu->set_border_width(6);
    for (std::size_t i = 0; i < actions.size(); ++i) {
      auto* item = Gtk::make_managed<Gtk::Button>();
      item->set_name("files_add_" + std::to_string(i));
      item->set_relief(Gtk::RELIEF_NONE);
      item->add(*filesAddActionRow(actions[i], 16, 8));
      nameControl(*item, actions[i].label);
      item->set_sensitive(!busy);
      // The list of actions is local to this method, so the handler takes its own copy of the
      // function to run. The menu closes first, before the action can open anything of its own.
      item->signal_clicked().connect([popover, run = actions[i].run] {
        popover->popdown();
        run();
      });
      menu->pack_start(*item, Gtk::PACK_SHRINK);
    }
    menu->show_all();
    popover->add(*menu);
    button->set_popover(*popover);
    button->set_sensitive(!busy);
    addActions_->pack_start(*button, Gtk::PACK_SHRINK);
  } else {
    for (const FilesAddAction& action : actions) {
      auto* button = Gtk::make_managed<Gtk::Button>();
      button->set_name(action.name);
      if (labelled) {
        button->add(*filesAddActionRow(action, 14, 6));
        button->set_size_request(-1, 40);
        nameControl(*button, action.label);
      } else {
        if (Gtk::Widget* glyph = action.glyph(16)) button->add(*glyph);
        button->set_size_request(40, 40);
        nameIconControl(*button, action.label);
      }
      button->set_sensitive(!busy);
      // Busy is tested again at the click, since the sensitivity set above only reflects the state
      // when the button was built.
      button->signal_clicked().connect([this, run = action.run] {
        if (!controller_->busy()) run();
      });
      addActions_->pack_start(*button, Gtk::PACK_SHRINK);
    }
  }
  // Packed from the end, so the add actions come after sort, view mode and refresh even though
  // they are taken out and put back at each rebuild.
  toolbarGroup_->pack_end(*addActions_, Gtk::PACK_SHRINK);
}

void FilesView::searchChanged() {
  const std::string text = search_->get_text();
  if (clearSearch_) clearSearch_->set_visible(!text.empty());
  controller_->typeSearch(text);
}

// A host with a message callback takes over the showing completely and learns of the severity only
// whether it is an error. Without one, the notice becomes a toast on the view with its full
// severity.
void FilesView::notify(const ScreenNotice& notice) {
  if (options_.callbacks.onMessage) {
    options_.callbacks.onMessage(notice.text, notice.severity == UserNotificationSeverity::error);
    return;
  }
  showToast(*this, notice.text, {.severity = notice.severity, .name = "files_toast"});
}

void FilesView::rebuildLater() {
  // Further requests before the pending one runs are dropped, so a resize and a theme change in
  // the same turn cost one rebuild.
  if (rebuildDue_) return;
  rebuildDue_ = true;
  platform::runLater(scope_, [this] {
    // A rebuild made since has shown it.
    if (rebuildDue_) rebuild();
  });
}

// Brings the widgets in line with the controller and records the layout they were built for.
// Clearing the flag first cancels a rebuild still waiting from rebuildLater(), and a request made
// during this one is queued again.
void FilesView::rebuild() {
  rebuildDue_ = false;
  ++rebuilds_;
  // The outcomes of the browser's work show in the view there when they come.
  for (const ScreenNotice& notice : controller_->takeNotices()) notify(notice);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const double width = layoutWidth();
  layoutKey_ = filesLayoutKey(width, state().viewMode());
  // Has to come before listingWidth, selectionBarWidth and buildBody, which read the listing made
  // here. Run earlier, they would still reckon with the panels of the previous layout.
  controller_->relist(options_.capabilities, width);
  wideRows_ = listingWidth(width) >= kFilesNarrowRowWidth;
  wideSelectionBar_ = selectionBarWidth(width) >= kFilesWideSelectionBarWidth;
  buildAddActions(theme, width);
  if (body_) {
    discardChild(*column_, *body_);
  }
  body_ = buildBody(theme);
  column_->pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  body_->show_all();
  // The old layer is removed even if the view is still busy, and a new one is made below. That way
  // it takes the current theme and lies over the new body.
  if (busyOverlay_) {
    discardChild(*overlay_, *busyOverlay_);
    busyOverlay_ = nullptr;
  }
  if (refresh_) refresh_->set_sensitive(!controller_->refreshing());
  if (controller_->busy()) {
    // The overlay holds the frame around the whole column, so the layer covers toolbar and body
    // alike. At an opacity of 0.3 the files stay visible under the spinner.
    auto* dim = new DecoratedBox(BoxDecoration{.color = theme.colorScheme.surface.withOpacity(0.3)});
    dim->set_name("files_busy_overlay");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    dim->pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
    overlay_->add_overlay(*dim);
    dim->show_all();
    busyOverlay_ = dim;
  }
  column_->show();
  // The toolbar must be shown before it is measured in the next step, because GTK reports a width
  // of 0 for hidden widgets and the controls would then seem to fit. The add actions are in place
  // by now and count too.
  toolbar_->show_all();
  toolbarOneRow_ = toolbarFitsOneRow(width);
  // Only the orientation changes, so the controls stay the same widgets when the toolbar goes from
  // one row to two.
  toolbar_->set_orientation(toolbarOneRow_ ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  if (clearSearch_) clearSearch_->set_visible(search_ && !search_->get_text().empty());
  // Without a control of its own the toolbar holds only the add actions, which are left out over no content.
  const FilesCapabilities& caps = options_.capabilities;
  if (!caps.canSearch && !caps.canToggleViewMode && !caps.canSort && !options_.callbacks.onRefresh) {
    toolbar_->set_visible(addActions_ != nullptr);
  }
}

// Picks the first state that applies: error, loading, empty, then content. An error therefore
// hides a progress view when both are set. The result is not managed, since the view keeps it in
// body_ and replaces it at the next rebuild.
Gtk::Widget* FilesView::buildBody(const ThemeData& theme) {
  const FilesListing& shown = controller_->listing();
  const FilesData& files = controller_->data();
  const std::optional<std::string>& failure = controller_->error();
  auto* body = new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8);
  body->set_name("files_body");
  if (failure) {
    body->pack_start(*filesViewLabel("Failed to load files: " + *failure, "files_error"), Gtk::PACK_SHRINK);
    return body;
  }
  if (controller_->loading()) {
    body->pack_start(*makeCentredProgress("files_loading"), Gtk::PACK_EXPAND_WIDGET);
    return body;
  }
  // An empty level under a scope search goes on to the listing, which says that nothing matched;
  // the empty state would wrongly suggest that there are no files yet.
  if (files.isEmpty() && !shown.searchingScope) {
    body->pack_start(*buildEmptyState(theme), Gtk::PACK_EXPAND_WIDGET);
    return body;
  }
  if (options_.capabilities.showStats) {
    // Counts the whole of the data, not the page or the matches that the listing shows.
    body->pack_start(*Gtk::make_managed<FilesStatsStrip>(theme, files.folders, files.sections), Gtk::PACK_SHRINK);
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  if (shown.directoryPanelShown) {
    auto* panel = Gtk::make_managed<FilesDirectoryPanel>(
        theme, files.breadcrumbs, shown.sortedFolders,
        [this](int index) {
          if (options_.callbacks.onBreadcrumb) options_.callbacks.onBreadcrumb(index);
        },
        [this](const FolderItem& folder) {
          if (options_.callbacks.onOpenFolder) options_.callbacks.onOpenFolder(folder);
        });
    panel->set_size_request(static_cast<int>(kFilesDirectoryPanelWidth), -1);
    row->pack_start(*panel, Gtk::PACK_SHRINK);
  }
  auto* listingColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  listingColumn->pack_start(*buildListing(theme), Gtk::PACK_EXPAND_WIDGET);
  // A single page gets no bar. The buttons ask for the listing when pressed, so the step is taken
  // from the state of that moment.
  if (shown.page.pageCount > 1) {
    listingColumn->pack_start(
        *Gtk::make_managed<PaginationBar>(
            theme, shown.page.page, shown.page.pageCount, shown.page.total, kFilesPageSize,
            [this] { controller_->update([this](FilesBrowserState& state) { state.showPreviousPage(listing()); }); },
            [this] { controller_->update([this](FilesBrowserState& state) { state.showNextPage(listing()); }); }),
        Gtk::PACK_SHRINK);
  }
  row->pack_start(*listingColumn, Gtk::PACK_EXPAND_WIDGET);
  // The focused entry is tested apart from the flag because it is dereferenced below. Closing the
  // panel clears the focus in the state, and the next relist decides anew how the width is shared.
  if (shown.inspectorShown && shown.focusedEntry) {
    auto* details = Gtk::make_managed<FilesDetailsPanel>(
        theme, *shown.focusedEntry, options_.capabilities, options_.callbacks,
        [this] { controller_->update([](FilesBrowserState& state) { state.clearFocus(); }); });
    row->pack_start(*details, Gtk::PACK_SHRINK);
  }
  body->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  return body;
}

Gtk::Widget* FilesView::buildSelectionBar(const ThemeData& theme) {
  const FilesListing& shown = controller_->listing();
  const FilesBrowserState& browser = controller_->state();
  const int selected = browser.selectedCount();
  // Null tells buildListing to leave the bar out, so no empty card stands above the files.
  if (selected == 0) return nullptr;
  const Color ink = theme.colorScheme.onSurface;
  auto* actions = Gtk::make_managed<WrapBox>(8, 8);
  actions->set_name("files_selection_actions");
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_valign(Gtk::ALIGN_CENTER);
  // Ids of entries gone from the data still count, so the count may reach the selectable ones without them all.
  if (selected < shown.selectableCount) {
    auto* selectAll = filesViewButton("Select all", "files_select_all");
    selectAll->set_relief(Gtk::RELIEF_NONE);
    selectAll->signal_clicked().connect(
        [this] { controller_->update([this](FilesBrowserState& state) { state.selectAll(listing()); }); });
    actions->add(*selectAll);
  }
  auto* clear = filesViewButton("Clear", "files_clear_selection");
  clear->set_relief(Gtk::RELIEF_NONE);
  clear->signal_clicked().connect(
      [this] { controller_->update([](FilesBrowserState& state) { state.clearSelection(); }); });
  actions->add(*clear);
  const bool downloading = downloader_ && downloader_->isDownloading();
  auto* download = Gtk::make_managed<Gtk::Button>();
  download->set_name("files_batch_download_button");
  auto* downloadFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  if (downloading) {
    auto* ring = Gtk::make_managed<Gtk::Spinner>();
    ring->set_name("files_batch_download_progress");
    ring->set_size_request(16, 16);
    ring->start();
    downloadFace->pack_start(*ring, Gtk::PACK_SHRINK);
  } else {
    downloadFace->pack_start(*makeLineIcon(kFilesDownloadGlyph, 16, ink), Gtk::PACK_SHRINK);
  }
  downloadFace->pack_start(*Gtk::make_managed<Gtk::Label>("Download selected"), Gtk::PACK_SHRINK);
  download->add(*downloadFace);
  nameControl(*download, "Download selected");
  // Disabled without a downloader and while a download runs, so a second batch cannot be started
  // from here before the first has ended.
  download->set_sensitive(downloader_ && !downloading);
  download->signal_clicked().connect([this] { downloadSelection(); });
  actions->add(*download);
  // A control needs both the capability and the host's callback. The capability alone would give a
  // button whose click calls an empty std::function, which throws.
  if (options_.capabilities.canShare && options_.callbacks.onShareSelection) {
    auto* share = Gtk::make_managed<Gtk::Button>();
    share->set_name("files_share_selection");
    share->get_style_context()->add_class("suggested-action");
    auto* shareFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    shareFace->pack_start(*makeLineIcon(kFilesShareGlyph, 16, theme.colorScheme.onPrimary), Gtk::PACK_SHRINK);
    shareFace->pack_start(*Gtk::make_managed<Gtk::Label>("Share selected"), Gtk::PACK_SHRINK);
    share->add(*shareFace);
    nameControl(*share, "Share selected");
    share->signal_clicked().connect([this] {
      // The selection is resolved against the data at the click, not when the bar was built; files
      // and folders go to the host as two separate lists.
      options_.callbacks.onShareSelection(state().selectedEntries(data()), state().selectedFolders(data()));
    });
    actions->add(*share);
  }
  Gtk::Label* text = filesViewLabel(filesSelectionText(selected, shown.selectableCount), "files_selection_text");
  text->get_style_context()->add_class("body-small");
  // Side by side from 420, else the buttons under the text.
  auto* bar =
      Gtk::make_managed<Gtk::Box>(wideSelectionBar_ ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 8);
  bar->set_name("files_selection_bar");
  // In one row the text takes the spare width and pushes the buttons to the far end; stacked, it
  // takes only its own height.
  bar->pack_start(*text, wideSelectionBar_ ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  bar->pack_start(*actions, Gtk::PACK_SHRINK);
  return Gtk::make_managed<AppCard>(
      *bar, theme, AppCardOptions{.padding = EdgeInsets::symmetric(12, 8), .margin = EdgeInsets{16, 8, 16, 4}});
}

Gtk::Widget* FilesView::buildListing(const ThemeData& theme) {
  const FilesListing& shown = controller_->listing();
  const FilesBrowserState& browser = controller_->state();
  Gtk::ScrolledWindow* scrolled = nullptr;
  // Drops are accepted only where uploading is allowed and the host handles dropped paths.
  // Otherwise the listing is a plain scrolled window, which the drop router has no target in.
  if (options_.capabilities.canUpload && options_.callbacks.onFilesDropped) {
    // Nothing is taken while busy.
    scrolled = Gtk::make_managed<DropListing>([this](std::vector<std::string> paths) {
      if (!controller_->busy()) options_.callbacks.onFilesDropped(std::move(paths));
    });
  } else {
    scrolled = Gtk::make_managed<Gtk::ScrolledWindow>();
  }
  scrolled->set_name("files_listing");
  // Scrolls only up and down. The tiles get the width there is, and changes of that width are met
  // by a rebuild with other columns or row forms.
  scrolled->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scrolled->set_vexpand(true);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  const bool gallery = browser.viewMode() == FilesViewMode::gallery;
  const double width = listingWidth(layoutWidth());
  // The 24 is the column's border on both sides. A listing 800 wide leaves 776, and 776 / 240
  // rounds up to 4 columns.
  const int columns = filesGalleryColumns(std::max(1.0, width - 24));
  // Tiles of one run (the folders, then each section) in rows, or in a grid of equal cells.
  const auto place = [&](const std::vector<Gtk::Widget*>& tiles) {
    // A run without tiles adds nothing, not even a grid, which would still take up the spacing of
    // the content box.
    if (tiles.empty()) return;
    if (!gallery) {
      for (Gtk::Widget* tile : tiles) content->pack_start(*tile, Gtk::PACK_SHRINK);
      return;
    }
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_column_homogeneous(true);
    grid->set_column_spacing(8);
    grid->set_row_spacing(8);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      tiles[i]->set_hexpand(true);
      // Sets a minimum height of 200 and leaves the width to the grid, whose homogeneous columns
      // share it equally.
      tiles[i]->set_size_request(-1, 200);
      // Fills row by row: with 4 columns the tile at index 5 lands in column 1 of row 1, both
      // counted from 0.
      grid->attach(*tiles[i], static_cast<int>(i) % columns, static_cast<int>(i) / columns);
    }
    content->pack_start(*grid, Gtk::PACK_SHRINK);
  };
  if (Gtk::Widget* bar = buildSelectionBar(theme)) content->pack_start(*bar, Gtk::PACK_SHRINK);
  std::vector<Gtk::Widget*> folderTiles;
  for (const FolderItem& folder : shown.page.folders) folderTiles.push_back(buildFolderTile(theme, folder));
  place(folderTiles);
  for (const FilesSection& section : shown.page.sections) {
    // Skipped before its title is made, so a section with no entries on this page leaves no lone
    // heading.
    if (section.entries.empty()) continue;
    if (section.title) {
      Gtk::Label* title = filesViewLabel(upperCased(*section.title), "files_section_title");
      title->set_margin_top(8);
      content->pack_start(*title, Gtk::PACK_SHRINK);
    }
    std::vector<Gtk::Widget*> tiles;
    for (const FilesEntry& entry : section.entries) tiles.push_back(buildEntryTile(theme, entry));
    place(tiles);
  }
  // The text tells a search without matches from a place without files. It is added below the
  // selection bar, which can still be there for things selected before the search.
  if (shown.page.total == 0) {
    content->pack_start(*filesViewLabel(shown.searchingScope || !browser.query().empty() ? "No files match your search"
                                                                                         : "No files here",
                                        "files_no_matches"),
                        Gtk::PACK_SHRINK);
  }
  scrolled->add(*content);
  return scrolled;
}

Gtk::Widget* FilesView::buildFolderTile(const ThemeData& theme, const FolderItem& folder) {
  FolderTileOptions tile{.viewMode = state().viewMode(),
                         .selected = state().isFolderSelected(folder.name),
                         .windowWidth = listingWidth(layoutWidth())};
  // Folders are selected by name, entries by id. The name is copied because the tile lives on
  // after this call, and the bool is ignored because the state toggles by itself.
  tile.onSelectedChanged = [this, name = folder.name](bool) {
    controller_->update([&name](FilesBrowserState& state) { state.toggleFolder(name); });
  };
  tile.onTap = [this, folder] {
    if (options_.callbacks.onOpenFolder) options_.callbacks.onOpenFolder(folder);
  };
  // The assessments' container is made of the assessments' files: it is no folder to delete.
  if (options_.capabilities.canDelete && options_.callbacks.onDeleteFolder && !folder.isAssessmentsContainer) {
    tile.onDelete = [this, folder] { options_.callbacks.onDeleteFolder(folder); };
  }
  return Gtk::make_managed<FolderTile>(theme, folder, std::move(tile));
}

// Turns an entry into an image tile or a file tile and wires its actions. An action that does not
// apply is left as an empty function, and the tile leaves out its control.
Gtk::Widget* FilesView::buildEntryTile(const ThemeData& theme, const FilesEntry& entry) {
  const FilesCallbacks& callbacks = options_.callbacks;
  const FilesCapabilities& caps = options_.capabilities;
  const std::string id = entry.id();
  const auto onSelected = [this, id](bool) {
    controller_->update([&id](FilesBrowserState& state) { state.toggleEntry(id); });
  };
  // With room for the details panel a tap focuses the entry there; without, it opens the entry.
  const auto onTap = [this, entry, id] {
    // Read at the tap, so it follows the latest listing and not the width at the time the tile was
    // built.
    if (options_.capabilities.showInspector && listing().wideEnoughForInspector) {
      controller_->update([&id](FilesBrowserState& state) { state.focus(id); });
      return;
    }
    if (options_.callbacks.onOpenEntry) options_.callbacks.onOpenEntry(*this, entry);
  };
  std::function<void()> onDownload;
  // The host's own download comes first, then the view's downloader for entries with a stored
  // object. With neither, the function stays empty.
  if (callbacks.onDownloadEntry) {
    onDownload = [this, entry] { options_.callbacks.onDownloadEntry(*this, entry); };
  } else if (entry.storedObject() && downloader_) {
    // An entry holds either a file or an image, so when it has no file the object comes from the
    // image. The closure shares ownership, which keeps the object alive until the click and
    // beyond.
    std::shared_ptr<S3Object> object = entry.file() ? entry.file()->file : entry.image()->image;
    onDownload = [this, object] { platform::spawn(scope_, downloader_->downloadObject(object)); };
  }
  std::function<void()> onDelete;
  // Deleting takes three consents: the capability, the host's callback and mayDelete for this very
  // entry, so neighbouring tiles can differ.
  if (caps.canDelete && callbacks.onDeleteEntry && caps.mayDelete(entry)) {
    onDelete = [this, entry] { options_.callbacks.onDeleteEntry(*this, entry); };
  }
  // The rows take the wide form only where the listing itself has the room for it, beside any panel.
  const double width = listingWidth(layoutWidth());
  if (const auto* image = std::get_if<std::shared_ptr<AssessmentImage>>(&entry.item)) {
    return Gtk::make_managed<ImageTile>(
        theme, *image,
        ImageTileOptions{.viewMode = state().viewMode(),
                         .selected = state().isEntrySelected(id),
                         .onSelectedChanged = onSelected,
                         .onTap = onTap,
                         .onDownload = onDownload,
                         .onDelete = onDelete,
                         .ownerLabel = entry.ownerLabel,
                         .ownerIsChild = entry.ownerIsChild,
                         .onMessage = [this](const std::string& text) { notify({.text = text}); },
                         .windowWidth = width});
  }
  // The image case has returned above, so the variant must hold a file here; std::get would throw
  // on anything else.
  const std::shared_ptr<AssessmentFile> file = std::get<std::shared_ptr<AssessmentFile>>(entry.item);
  FileTileOptions tile{.viewMode = state().viewMode(),
                       .selected = state().isEntrySelected(id),
                       .onSelectedChanged = onSelected,
                       .onTap = onTap,
                       .onDownload = onDownload,
                       .onDelete = onDelete,
                       .ownerLabel = entry.ownerLabel,
                       .ownerIsChild = entry.ownerIsChild,
                       .windowWidth = width};
  if (caps.canShare && callbacks.onShareFile) {
    tile.onShare = [this, file] { options_.callbacks.onShareFile(*this, file); };
  }
  if (caps.canReindex && callbacks.onReindexFile) {
    // The work goes to the controller and not to the view's scope_, where uploads and downloads
    // run. Its outcome can thus reach the notices that rebuild() takes from the controller.
    tile.onReindex = [this, file] { controller_->reindex(options_.callbacks.onReindexFile(*this, *file)); };
  }
  if (options_.thumbnailBuilder) {
    // Wrapped only when the host gave a builder: a wrapper is never empty itself, so the tile
    // could not tell that there is no preview to be had.
    tile.thumbnailBuilder = [this](const AssessmentFile& shown) { return options_.thumbnailBuilder(*this, shown); };
  }
  tile.onMessage = [this](const std::string& text) { notify({.text = text}); };
  return Gtk::make_managed<FileTile>(theme, file, std::move(tile));
}

Gtk::Widget* FilesView::buildEmptyState(const ThemeData& theme) {
  (void)theme;
  const FilesEmptyStateConfig& config = options_.emptyState;
  // Below 320 the message is dropped and the spacing and margins shrink, so that the title and the
  // ways of adding still have room.
  const bool compact = layoutWidth() < kFilesCompactEmptyWidth;
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, compact ? 6 : 12);
  box->set_name("files_empty_state");
  box->set_halign(Gtk::ALIGN_CENTER);
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_border_width(compact ? 12 : static_cast<unsigned>(config.padding));
  // Bounded by its texts' width, not by a size request: a request made from a width the view has not been given
  // yet would keep the window from narrowing.
  const int maxChars = static_cast<int>(config.maxWidth / 8);
  auto* title = filesViewLabel(config.title.empty() ? "No files yet" : config.title, "files_empty_title");
  title->set_xalign(0.5);
  title->set_max_width_chars(maxChars);
  box->pack_start(*title, Gtk::PACK_SHRINK);
  if (!compact && !config.message.empty()) {
    auto* message = filesViewLabel(config.message, "files_empty_message");
    message->set_xalign(0.5);
    message->set_max_width_chars(maxChars);
    box->pack_start(*message, Gtk::PACK_SHRINK);
  }
  // The upload surface carries the hint itself, so the hint gets a label of its own only where
  // uploading is not offered.
  if (options_.capabilities.canUpload && options_.callbacks.onUpload) {
    FileUploadSurfaceOptions surface{.title = config.uploadLabel,
                                     .subtitle = config.dropHint,
                                     .hint = config.hint,
                                     .enabled = !controller_->busy(),
                                     .compact = compact,
                                     .onPick = [this] { platform::spawn(scope_, options_.callbacks.onUpload(*this)); }};
    if (options_.callbacks.onFilesDropped) surface.onDrop = options_.callbacks.onFilesDropped;
    auto* upload = Gtk::make_managed<FileUploadSurface>(std::move(surface));
    upload->set_margin_top(compact ? 16 : 24);
    box->pack_start(*upload, Gtk::PACK_SHRINK);
  } else if (config.hint) {
    auto* hint = filesViewLabel(*config.hint, "files_empty_hint");
    hint->set_xalign(0.5);
    box->pack_start(*hint, Gtk::PACK_SHRINK);
  }
  if (options_.sourceViews.buttons) {
    // The host builds these buttons and may return null, in which case nothing is added. While the
    // view is busy they are disabled as a group.
    if (Gtk::Widget* sources = options_.sourceViews.buttons(options_.sourceActions, "files_empty_sources", compact)) {
      sources->set_margin_top(compact ? 14 : 20);
      sources->set_sensitive(!controller_->busy());
      box->pack_start(*sources, Gtk::PACK_SHRINK);
    }
  }
  return box;
}

void FilesView::downloadSelection() {
  if (!downloader_) return;
  // The plan is drawn up at the call, from the selection and the data as they stand then, before
  // the download work begins.
  platform::spawn(scope_, downloader_->downloadSelection(state().downloadPlan(data())));
}

// The controller runs the host's refresh and keeps track of it; rebuild() asks it whether one is
// under way and disables the button meanwhile.
void FilesView::refresh() { controller_->refresh(options_.callbacks.onRefresh); }

}  // namespace tessarel
