/*
 * Builds a column that shows the open file, controls to switch, download and delete it, and below
 * them page tiles, a sheet list or a plain file description. Inputs, state changes, theme changes
 * and new column widths all end in one rebuild, which discards the widget tree and makes it again
 * from the inputs, the state object and the last applied width class. Rendered page images live
 * outside that tree and survive rebuilds as long as the document stays the same. Scrolling decides
 * which pages are requested from the thumbnail loader, and a delivered image only redraws its own
 * tile. Picks travel through the state object before they reach the owner's callback.
 */
#include "app/screens/assessments/tender/widgets/documents/page_navigator.h"

#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/screens/assessments/tender/widgets/documents/document_panel_parts.h"
#include "app/services/assessment_files/page_navigator_state.h"
#include "app/services/assessment_files/page_thumbnail_loader.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Used both to space the grid's rows and to compute tile positions in updateVisibleTiles(). If the
// row spacing in buildPageGrid() stops using it, the wrong thumbnails are requested.
constexpr int kGap = 8;
constexpr int kSelectorHeight = 36;

const ThemeData& theme() { return ThemeStyleProvider::currentTheme(); }

char32_t typeIcon(const AssessmentFile& file) {
  return FileTypeUtils::fileTypeIcon(PageNavigatorRules::kindOf(file).type);
}

Color typeColor(const AssessmentFile& file) {
  return FileTypeUtils::fileTypeColor(PageNavigatorRules::kindOf(file).type);
}

}  // namespace

// The listeners are attached before the first state update, so a change announced during that
// update already reaches rebuild(). The owner's page callback is read from inputs_ at the time of
// the pick, so a later update() can replace it without subscribing again.
PageNavigator::PageNavigator(PageNavigatorInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), inputs_(std::move(inputs)) {
  set_name("page_navigator");
  ensureIconFont();
  // The external horizontal policy shows no scrollbar and keeps the content's minimum width from
  // being forced on the column. Vertical scrolling is left to the scrollers inside the page grid
  // and the sheet list.
  frame_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  frame_.set_shadow_type(Gtk::SHADOW_NONE);
  frame_.add(holder_);
  pack_start(frame_, Gtk::PACK_EXPAND_WIDGET);
  state_ = std::make_unique<PageNavigatorState>();
  stateChanges_ = state_->addListener([this] { rebuild(); });
  statePicks_ = state_->addPickListener([this](int page) {
    if (inputs_.onPageSelected) inputs_.onPageSelected(page);
  });
  state_->update(inputs_.file, inputs_.selectedPage, inputs_.totalPages);
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
}

// Cancelling the scope comes first, so deferred work and a pending delete question see the
// cancellation before any member goes. The loader is dropped while the image map its callback
// writes to still exists, and the subscriptions are released before the state they listen to.
PageNavigator::~PageNavigator() {
  scope_.cancel();
  thumbnails_.reset();
  stateChanges_ = {};
  statePicks_ = {};
  state_.reset();
}

// The inputs are replaced before the state is updated because the listeners read inputs_. The
// explicit rebuild is needed since the state receives just the file, the selected page and the
// page count: a change to the file list, sheet names or callbacks would otherwise not show.
void PageNavigator::update(PageNavigatorInputs inputs) {
  inputs_ = std::move(inputs);
  state_->update(inputs_.file, inputs_.selectedPage, inputs_.totalPages);
  rebuild();
}

// Goes through the state and does not call onPageSelected directly; that callback is reached from
// the pick listener set up in the constructor.
void PageNavigator::pickPage(int index) { state_->pickPage(index); }

std::set<int> PageNavigator::renderedPages() const {
  std::set<int> pages;
  for (const auto& [page, image] : images_) pages.insert(page);
  return pages;
}

void PageNavigator::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (allocation.get_width() == columnWidth_) return;
  columnWidth_ = allocation.get_width();
  // Several widths may arrive before the deferred call runs. Only the first schedules it and later
  // ones overwrite the pending value: 300 followed by 280 gives one rebuild, with the class for
  // 280. The rebuild happens even when the class stays the same, because the grid's cells are cut
  // from columnWidth_.
  const bool first = !pendingWidth_;
  pendingWidth_ = PageNavigatorRules::widthFor(columnWidth_);
  if (!first) return;
  // Laid out in the frame that measured the width: the new layout comes with the next one.
  platform::runAfterFrame(scope_, [this] {
    if (!pendingWidth_) return;
    width_ = *pendingWidth_;
    pendingWidth_.reset();
    rebuild();
  });
}

// Drops the widgets of the last build together with the raw pointers into them. grid_ and tiles_
// must be emptied here, because the old widgets outlive this call for a moment and then go, while
// scroll handlers and thumbnail deliveries still look through these members.
void PageNavigator::clear() {
  // A rebuild may come from a click or a menu choice inside what it replaces: the old widgets go after it.
  if (body_) {
    holder_.remove(*body_);
    platform::destroyLater(std::move(body_));
  }
  if (fileMenu_) platform::destroyLater(std::move(fileMenu_));
  if (actionsMenu_) platform::destroyLater(std::move(actionsMenu_));
  grid_ = nullptr;
  tiles_.clear();
}

// Replaces the whole content of the column. Without an open file it stops after clearing, so the
// column stays empty.
void PageNavigator::rebuild() {
  clear();
  if (!inputs_.file) return;
  const PageNavigatorFileKind kind = PageNavigatorRules::kindOf(*inputs_.file);

  // The state may still hold the document of the file that was open before. Comparing ids keeps
  // the old file's pages from being drawn under the new file's name; until they match, the tiles
  // show their placeholder.
  const std::shared_ptr<platform::PdfDocument> document =
      kind.renderable && state_->loadedFileId() == inputs_.file->id ? state_->document() : nullptr;
  // Images and visible pages are keyed by page index alone, so they must go when the document
  // changes, or page 0 of the old file would pass for page 0 of the new one. With the same
  // document they stay, and a theme or selection change needs no new rendering. Holding the
  // document in thumbnailDocument_ also keeps its address from being reused, which makes the
  // pointer comparison reliable.
  if (document != thumbnailDocument_) {
    thumbnails_.reset();
    images_.clear();
    inView_.clear();
    thumbnailDocument_ = document;
    if (document) {
      thumbnails_ = std::make_unique<PageThumbnailLoader>(
          document, [this](int page, platform::PdfPageImage image) { thumbnailDelivered(page, std::move(image)); });
    }
  }

  auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->pack_start(*buildHeader(), Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  if (kind.paged) {
    column->pack_start(*buildPagesHeader(kind), Gtk::PACK_SHRINK);
    column->pack_start(*buildPageArea(kind), Gtk::PACK_EXPAND_WIDGET);
  } else {
    column->pack_start(*buildFileInformation(kind), Gtk::PACK_EXPAND_WIDGET);
  }
  body_ = std::move(column);
  holder_.pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  body_->show_all();
  // The scroller has no real page size until it is laid out, so the first look for visible tiles
  // waits for the frame. grid_ is set only by buildPageGrid(); the other layouts have no
  // thumbnails to request.
  if (grid_) platform::runAfterFrame(scope_, [this] { updateVisibleTiles(); });
}

Gtk::Widget* PageNavigator::buildHeader() {
  const ThemeData& t = theme();
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kGap);
  header->set_margin_start(kGap);
  header->set_margin_end(kGap);
  header->set_margin_top(kGap);
  header->set_margin_bottom(kGap);
  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  Gtk::Label* filesIcon = makeColoredIcon("folder_open", 18, t.colorScheme.onSurfaceVariant);
  filesIcon->set_tooltip_text("Files");
  title->pack_start(*filesIcon, Gtk::PACK_SHRINK);
  if (width_.tiny) {
    title->set_halign(Gtk::ALIGN_CENTER);
  } else {
    title->pack_start(
        *makeSingleLineLabel("Files", t.textTheme.titleSmall, t.colorScheme.onSurface, "page_navigator_files_title"),
        Gtk::PACK_SHRINK);
  }
  header->pack_start(*title, Gtk::PACK_SHRINK);
  // Both menus are made anew with each header, whatever the width. The buttons built next look up
  // fileMenu_ and actionsMenu_ when clicked, so they open the menus of the current build.
  buildFileMenu();
  header->pack_start(width_.wide() ? *buildFullControls() : *buildCompactControls(), Gtk::PACK_SHRINK);
  return header;
}

void PageNavigator::buildFileMenu() {
  const ThemeData& t = theme();
  fileMenu_ = std::make_unique<Gtk::Menu>();
  for (std::size_t i = 0; i < inputs_.files.size(); ++i) {
    const std::shared_ptr<AssessmentFile>& entry = inputs_.files[i];
    // Null entries are skipped but the numbering is not closed up: for a list of a file, a null
    // and a file, the items are named "page_navigator_file_0" and "page_navigator_file_2".
    if (!entry) continue;
    auto* item = Gtk::make_managed<Gtk::MenuItem>();
    item->set_name("page_navigator_file_" + std::to_string(i));
    nameControl(*item, PageNavigatorRules::displayName(*entry));
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*makeLineIcon(typeIcon(*entry), 18, typeColor(*entry)), Gtk::PACK_SHRINK);
    row->pack_start(
        *makeSingleLineLabel(PageNavigatorRules::displayName(*entry), t.textTheme.bodyMedium, t.colorScheme.onSurface),
        Gtk::PACK_EXPAND_WIDGET);
    item->add(*row);
    // The item remembers the file's id, not the file, and looks it up in the inputs current at the
    // time of the choice. The open file is handed to the lookup as well.
    item->signal_activate().connect([this, id = entry->id.value_or("")] {
      std::shared_ptr<AssessmentFile> chosen = PageNavigatorRules::fileWithId(inputs_.files, id, inputs_.file);
      if (inputs_.onFileSelected) inputs_.onFileSelected(std::move(chosen));
    });
    fileMenu_->append(*item);
  }
  fileMenu_->show_all();

  actionsMenu_ = std::make_unique<Gtk::Menu>();
  auto* download = Gtk::make_managed<Gtk::MenuItem>("Download");
  download->set_name("page_navigator_action_download");
  download->signal_activate().connect([this] {
    if (inputs_.onFileDownload) inputs_.onFileDownload(inputs_.file);
  });
  actionsMenu_->append(*download);
  // Deletion is offered only when the owner supplied a callback. Download is listed either way and
  // does nothing when its callback is absent.
  if (inputs_.onFileDelete) {
    auto* remove = Gtk::make_managed<Gtk::MenuItem>("Delete");
    remove->set_name("page_navigator_action_delete");
    remove->signal_activate().connect([this] { platform::spawn(scope_, confirmDelete(scope_.token(), this)); });
    actionsMenu_->append(*remove);
  }
  actionsMenu_->show_all();
}

void PageNavigator::popup(Gtk::Menu& menu, Gtk::Widget& at) {
  // GTK accepts only one attachment per menu, so a menu opened for the second time must not be
  // attached again. The navigator is used as the attach widget rather than the button that was
  // clicked.
  if (!menu.get_attach_widget()) menu.attach_to_widget(*this);
  popUpMenuAt(menu, at, Gdk::GRAVITY_SOUTH_WEST, Gdk::GRAVITY_NORTH_WEST);
}

Gtk::Widget* PageNavigator::buildFullControls() {
  const ThemeData& t = theme();
  const AssessmentFile& file = *inputs_.file;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* dropdown = Gtk::make_managed<Gtk::Button>();
  dropdown->set_name("page_navigator_file_dropdown");
  nameControl(*dropdown, PageNavigatorRules::displayName(file));
  dropdown->get_style_context()->add_class("outlined");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  content->pack_start(*makeLineIcon(typeIcon(file), 18, typeColor(file)), Gtk::PACK_SHRINK);
  content->pack_start(
      *makeSingleLineLabel(PageNavigatorRules::displayName(file), t.textTheme.bodyMedium, t.colorScheme.onSurface),
      Gtk::PACK_EXPAND_WIDGET);
  content->pack_start(*makeColoredIcon("arrow_drop_down", 18, t.colorScheme.onSurfaceVariant), Gtk::PACK_SHRINK);
  dropdown->add(*content);
  dropdown->signal_clicked().connect([this, dropdown] { popup(*fileMenu_, *dropdown); });
  row->pack_start(*dropdown, Gtk::PACK_EXPAND_WIDGET);

  Gtk::Button* download =
      makeColoredIconButton("page_navigator_download", "download", t.colorScheme.onSurfaceVariant, "Download file");
  download->signal_clicked().connect([this] {
    if (inputs_.onFileDownload) inputs_.onFileDownload(inputs_.file);
  });
  row->pack_start(*download, Gtk::PACK_SHRINK);
  if (inputs_.onFileDelete) {
    Gtk::Button* remove = makeColoredIconButton("page_navigator_delete", "delete", t.colorScheme.error, "Delete file");
    remove->signal_clicked().connect([this] { platform::spawn(scope_, confirmDelete(scope_.token(), this)); });
    row->pack_start(*remove, Gtk::PACK_SHRINK);
  }
  return row;
}

// Controls for every width that is not wide. Download and delete move into the actions menu, the
// tiny class drops the file name and arrow and leaves the name to the tooltip, and the narrow
// class puts the actions button under the selector instead of beside it.
Gtk::Widget* PageNavigator::buildCompactControls() {
  const ThemeData& t = theme();
  const AssessmentFile& file = *inputs_.file;
  auto* selector = Gtk::make_managed<Gtk::Button>();
  selector->set_name("compact-file-selector");
  selector->get_style_context()->add_class("outlined");
  selector->set_size_request(-1, kSelectorHeight);
  nameIconControl(*selector, PageNavigatorRules::selectorTooltip(file));
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  content->pack_start(*makeLineIcon(typeIcon(file), 18, typeColor(file)), Gtk::PACK_SHRINK);
  if (!width_.tiny) {
    content->pack_start(
        *makeSingleLineLabel(PageNavigatorRules::displayName(file), t.textTheme.bodySmall, t.colorScheme.onSurface),
        Gtk::PACK_EXPAND_WIDGET);
    content->pack_start(*makeColoredIcon("arrow_drop_down", 16, t.colorScheme.onSurfaceVariant), Gtk::PACK_SHRINK);
  } else {
    content->set_halign(Gtk::ALIGN_CENTER);
  }
  selector->add(*content);
  selector->signal_clicked().connect([this, selector] { popup(*fileMenu_, *selector); });

  Gtk::Button* actions =
      makeColoredIconButton("compact-file-actions", "more_vert", t.colorScheme.onSurfaceVariant, "File actions");
  actions->signal_clicked().connect([this, actions] { popup(*actionsMenu_, *actions); });

  auto* controls =
      Gtk::make_managed<Gtk::Box>(width_.narrow ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 4);
  controls->pack_start(*selector, Gtk::PACK_EXPAND_WIDGET);
  if (width_.narrow) actions->set_halign(Gtk::ALIGN_CENTER);
  controls->pack_start(*actions, Gtk::PACK_SHRINK);
  return controls;
}

Gtk::Widget* PageNavigator::buildPagesHeader(const PageNavigatorFileKind& kind) {
  const ThemeData& t = theme();
  const int count = PageNavigatorRules::displayedCount(kind, state_->pageCount(), inputs_.totalPages);
  const std::string label = PageNavigatorRules::pagesHeaderLabel(kind, count);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  header->set_name("page_navigator_pages_header");
  header->set_margin_start(kGap);
  header->set_margin_end(kGap);
  header->set_margin_top(kGap);
  header->set_margin_bottom(4);
  Gtk::Label* glyph =
      makeColoredIcon(kind.spreadsheet ? "table_chart" : "auto_stories", 18, t.colorScheme.onSurfaceVariant);
  header->pack_start(*glyph, Gtk::PACK_SHRINK);
  // The tiny case is tested before loading, so the narrowest header keeps just its icon and has
  // the label as tooltip even during a load. The page area below shows its own spinner then.
  if (width_.tiny) {
    header->set_halign(Gtk::ALIGN_CENTER);
    glyph->set_tooltip_text(label);
  } else if (state_->loading()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(14, 14);
    spinner->start();
    header->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else {
    TextStyle bold = t.textTheme.labelLarge;
    bold.fontWeight = 700;
    header->pack_start(*makeSingleLineLabel(label, bold, t.colorScheme.onSurface, "page_navigator_pages_label"),
                       Gtk::PACK_SHRINK);
  }
  return header;
}

// During a load neither grid_ nor tiles_ is filled, so no thumbnail is requested until a later
// rebuild finds the loading finished.
Gtk::Widget* PageNavigator::buildPageArea(const PageNavigatorFileKind& kind) {
  if (state_->loading()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("page_navigator_loading");
    spinner->set_size_request(32, 32);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    return spinner;
  }
  return kind.spreadsheet ? buildSheetList() : buildPageGrid(kind);
}

Gtk::Widget* PageNavigator::buildPageGrid(const PageNavigatorFileKind& kind) {
  columns_ = width_.compact ? 1 : 2;
  // Each tile's card draws its shadow around the cell, inside the column.
  const ThemeData& t = theme();
  // The larger of the two shadows is reserved for every tile, so selecting one does not shift the
  // grid.
  const int shadow = std::max(shadowExtent(dec(t).card()), shadowExtent(dec(t).cardSelected()));
  // Takes off the side margins, the gaps between columns and the shadows on both sides of each
  // tile. With a column of 200, two columns and a shadow of 4, this is 200 - 16 - 8 - 16 = 160, so
  // each cell is 80 wide. The lower bound of one pixel per column covers a column that is not
  // measured yet or is too narrow.
  const int usable = std::max(columnWidth_ - 2 * kGap - (columns_ - 1) * kGap - columns_ * 2 * shadow, columns_);
  cellWidth_ = std::max(usable / columns_, 1);
  cellHeight_ = static_cast<int>(std::lround(cellWidth_ / PageNavigatorRules::kTileAspectRatio));
  tileShadow_ = shadow;
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kGap);
  rows->set_margin_start(kGap);
  rows->set_margin_end(kGap);
  rows->set_margin_bottom(kGap);
  Gtk::Box* row = nullptr;
  for (int i = 0; i < state_->pageCount(); ++i) {
    // Index 0 always opens a row, so row is set before it is used. Five pages in two columns open
    // rows at 0, 2 and 4, the last one holding a single tile.
    if (i % columns_ == 0) {
      row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, kGap);
      rows->pack_start(*row, Gtk::PACK_SHRINK);
    }
    row->pack_start(*buildTile(i, kind), Gtk::PACK_SHRINK);
  }
  scroller->add(*rows);
  // A value change means scrolling; the adjustment's changed signal reports a new page size or
  // content height. Both can bring tiles into view, so both are needed.
  scroller->get_vadjustment()->signal_value_changed().connect([this] { updateVisibleTiles(); });
  scroller->get_vadjustment()->signal_changed().connect([this] { updateVisibleTiles(); });
  grid_ = scroller;
  return scroller;
}

// Builds one page tile: the drawing area at the bottom, the page number and, where there is room,
// the label laid over it. Size and shadow come from the members buildPageGrid() has just computed,
// so it must run after them.
Gtk::Widget* PageNavigator::buildTile(int index, const PageNavigatorFileKind& kind) {
  const ThemeData& t = theme();
  const bool selected = index == state_->effectiveSelectedPage();
  const std::optional<std::string> label = PageNavigatorRules::thumbnailLabel(inputs_.sheetNames, index);
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name("page_navigator_tile_" + std::to_string(index));
  if (label) tap->set_tooltip_text(*label);
  tap->signal_button_release_event().connect([this, index](GdkEventButton* event) {
    if (event->button != 1) return false;
    pickPage(index);
    return true;
  });
  auto* frame = Gtk::make_managed<DecoratedBox>(selected ? dec(t).cardSelected() : dec(t).card());
  auto* layers = Gtk::make_managed<Gtk::Overlay>();
  auto* page = Gtk::make_managed<Gtk::DrawingArea>();
  page->set_size_request(cellWidth_, cellHeight_);
  const bool compact = width_.compact;
  const bool thumbnails = kind.renderable && thumbnails_ != nullptr;
  // The image is looked up at each draw, not when the tile is built, so a thumbnail that arrives
  // later needs only a redraw. An entry without a surface falls through to the placeholder.
  page->signal_draw().connect([this, index, page, thumbnails, compact](const Cairo::RefPtr<Cairo::Context>& cr) {
    const int w = page->get_allocated_width();
    const int h = page->get_allocated_height();
    const auto found = thumbnails ? images_.find(index) : images_.end();
    if (found != images_.end() && found->second.surface) {
      // The image is measured in device pixels and the tile in logical ones. At scale factor 2, an
      // image 150 pixels wide covers 75 units, so in a cell of 80 it starts at (80 - 75) / 2 =
      // 2.5. The context is then scaled down so that each image pixel meets one device pixel.
      const double scale = page->get_scale_factor();
      cr->save();
      cr->translate((w - found->second.width / scale) / 2, (h - found->second.height / scale) / 2);
      cr->scale(1 / scale, 1 / scale);
      cairo_set_source_surface(cr->cobj(), found->second.surface.get(), 0, 0);
      cr->paint();
      cr->restore();
      return true;
    }
    // Lines of text, as a stand-in for the page.
    const Color bar = theme().colorScheme.onSurfaceVariant.withOpacity(0.18);
    cr->set_source_rgba(bar.red() / 255.0, bar.green() / 255.0, bar.blue() / 255.0, bar.opacity());
    const int bars = compact ? 2 : 4;
    for (int i = 0; i < bars; ++i) {
      // The bars start at 15% of the width, so a 70% bar leaves the same margin on the right; the
      // last is shorter, like the end of a paragraph.
      const double width = w * (i == bars - 1 ? 0.45 : 0.7);
      cr->rectangle(w * 0.15, h * 0.2 + i * 12.0, width, 5);
    }
    cr->fill();
    return true;
  });
  tiles_[index] = page;
  layers->add(*page);

  auto* badge = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = selected ? t.colorScheme.primary : t.colorScheme.surfaceContainerHighest,
                    .radius = BorderRadius::circular(8)});
  badge->set_halign(Gtk::ALIGN_END);
  badge->set_valign(Gtk::ALIGN_END);
  badge->set_margin_end(6);
  badge->set_margin_bottom(6);
  // Pages are counted from 0 in the code and from 1 on screen, so index 0 reads "1".
  Gtk::Label* number = makeSingleLineLabel(std::to_string(index + 1), t.textTheme.labelSmall,
                                           selected ? t.colorScheme.onPrimary : t.colorScheme.onSurfaceVariant);
  number->set_margin_start(6);
  number->set_margin_end(6);
  badge->pack_start(*number, Gtk::PACK_SHRINK);
  layers->add_overlay(*badge);
  if (label && !width_.compact) {
    Gtk::Label* name = makeSingleLineLabel(*label, t.textTheme.labelSmall, t.colorScheme.onSurfaceVariant);
    name->set_halign(Gtk::ALIGN_START);
    name->set_valign(Gtk::ALIGN_END);
    name->set_margin_start(6);
    name->set_margin_bottom(6);
    // Keeps a long label clear of the number badge in the opposite corner.
    name->set_margin_end(40);
    layers->add_overlay(*name);
  }
  frame->pack_start(*layers, Gtk::PACK_SHRINK);
  tap->add(*frame);
  return tap;
}

Gtk::Widget* PageNavigator::buildSheetList() {
  const ThemeData& t = theme();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  rows->set_margin_start(kGap);
  rows->set_margin_end(kGap);
  // The rows follow the owner's page count, not the state's, while the highlighted row does come
  // from the state. The tiny class shows only the icon, whose tooltip then carries the sheet name.
  for (int i = 0; i < inputs_.totalPages; ++i) {
    const bool selected = i == state_->effectiveSelectedPage();
    const std::string name = PageNavigatorRules::sheetRowName(inputs_.sheetNames, i);
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name("page_navigator_sheet_" + std::to_string(i));
    tap->signal_button_release_event().connect([this, i](GdkEventButton* event) {
      if (event->button != 1) return false;
      pickPage(i);
      return true;
    });
    auto* frame = Gtk::make_managed<DecoratedBox>(selected ? dec(t).cardSelected() : dec(t).card());
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->set_margin_start(8);
    row->set_margin_end(8);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    Gtk::Label* glyph =
        makeColoredIcon("table_chart", 16, selected ? t.colorScheme.primary : t.colorScheme.onSurfaceVariant);
    glyph->set_tooltip_text(name);
    row->pack_start(*glyph, Gtk::PACK_SHRINK);
    if (width_.tiny) {
      row->set_halign(Gtk::ALIGN_CENTER);
    } else {
      TextStyle style = t.textTheme.bodySmall;
      if (selected) style.fontWeight = 700;
      row->pack_start(*makeSingleLineLabel(name, style, t.colorScheme.onSurface), Gtk::PACK_EXPAND_WIDGET);
    }
    frame->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
    tap->add(*frame);
    rows->pack_start(*tap, Gtk::PACK_SHRINK);
  }
  scroller->add(*rows);
  return scroller;
}

// Shown for files that have no pages to list. A compact column gets only the type icon with the
// details in its tooltip; otherwise a tinted tile, the type's label and the file name are stacked
// in the centre.
Gtk::Widget* PageNavigator::buildFileInformation(const PageNavigatorFileKind& kind) {
  const ThemeData& t = theme();
  const AssessmentFile& file = *inputs_.file;
  const Color color = FileTypeUtils::fileTypeColor(kind.type);
  const char32_t glyph = FileTypeUtils::fileTypeIcon(kind.type);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, kGap);
  column->set_name("page_navigator_file_information");
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  if (width_.compact) {
    Gtk::Label* only = makeLineIcon(glyph, 28, color);
    only->set_tooltip_text(PageNavigatorRules::fileInformationTooltip(kind, file));
    column->pack_start(*only, Gtk::PACK_SHRINK);
    return column;
  }
  auto* tile = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = color.withOpacity(0.12), .radius = BorderRadius::circular(12)});
  tile->set_halign(Gtk::ALIGN_CENTER);
  Gtk::Label* big = makeLineIcon(glyph, 32, color);
  big->set_size_request(64, 64);
  tile->pack_start(*big, Gtk::PACK_SHRINK);
  column->pack_start(*tile, Gtk::PACK_SHRINK);
  TextStyle bold = t.textTheme.labelLarge;
  bold.fontWeight = 700;
  Gtk::Label* type = makeSingleLineLabel(FileTypeUtils::fileTypeLabel(kind.type), bold, t.colorScheme.onSurface);
  type->set_xalign(0.5);
  column->pack_start(*type, Gtk::PACK_SHRINK);
  Gtk::Label* name = makeSingleLineLabel(PageNavigatorRules::displayName(file), t.textTheme.bodySmall,
                                         t.colorScheme.onSurfaceVariant, "page_navigator_file_name");
  name->set_xalign(0.5);
  name->set_justify(Gtk::JUSTIFY_CENTER);
  // The label comes from the single-line helper, so wrapping has to be turned on here. The limit
  // of 18 characters keeps a long file name from asking for the width of its full text.
  name->set_line_wrap(true);
  name->set_lines(2);
  name->set_max_width_chars(18);
  column->pack_start(*name, Gtk::PACK_SHRINK);
  return column;
}

// Compares the tiles with the scrolled range and tells the loader only what changed. If pages 0 to
// 3 were in view and now 2 to 5 are, 0 and 1 are hidden, 4 and 5 are requested, and 2 and 3 are
// left alone. Images already delivered are kept when their tile scrolls away, so scrolling back
// requests nothing.
void PageNavigator::updateVisibleTiles() {
  if (!grid_ || !thumbnails_) return;
  const Glib::RefPtr<Gtk::Adjustment> vertical = grid_->get_vadjustment();
  const double top = vertical->get_value();
  // Before layout the page size can be 0; a range of at least one unit still catches the first
  // row.
  const double bottom = top + std::max(vertical->get_page_size(), 1.0);
  const int scale = get_scale_factor();
  std::set<int> visible;
  for (const auto& [index, tile] : tiles_) {
    // Positions are computed, not read from the widgets, so this must match the spacing in
    // buildPageGrid(). With two columns, a cell height of 100 and a shadow of 4, a row takes 100 +
    // 8 + 8 = 116, and tile 5, in the third row, starts at 232.
    const double y = static_cast<double>(index / columns_) * (cellHeight_ + kGap + 2 * tileShadow_);
    if (y < bottom && y + cellHeight_ > top) visible.insert(index);
  }
  for (const int page : inView_) {
    if (!visible.contains(page)) thumbnails_->hide(page);
  }
  for (const int page : visible) {
    if (!inView_.contains(page) && !images_.contains(page))
      thumbnails_->show(page, cellWidth_ * scale, cellHeight_ * scale);
  }
  inView_ = std::move(visible);
}

// The image is stored even when no tile exists for the page at the moment; the next grid built for
// the same document then draws it at once.
void PageNavigator::thumbnailDelivered(int pageIndex, platform::PdfPageImage image) {
  images_[pageIndex] = std::move(image);
  const auto tile = tiles_.find(pageIndex);
  if (tile != tiles_.end()) tile->second->queue_draw();
}

platform::Future<void> PageNavigator::showDeleteConfirmation() { return confirmDelete(scope_.token(), this); }

// Static, with the token held by the coroutine itself, because the navigator may be gone when the
// answer comes. After the wait the token must be checked before self is touched. The deletion
// callback is read only then, so it is the owner's latest one.
platform::Future<void> PageNavigator::confirmDelete(platform::CancellationToken token, PageNavigator* self) {
  std::shared_ptr<AssessmentFile> file = self->inputs_.file;
  if (!file) co_return;
  platform::Future<bool> asking =
      confirmFileDeletion(*self, PageNavigatorRules::deleteQuestion(*file), "page_navigator_delete_question",
                          "This will also remove all related indexes and cannot be undone.");
  const bool yes = co_await asking;
  if (token.isCancelled() || !yes) co_return;
  // The file asked about, whichever is open by the answer.
  if (self->inputs_.onFileDelete) self->inputs_.onFileDelete(file);
}

}  // namespace tessarel
