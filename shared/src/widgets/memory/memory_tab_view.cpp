/*
 * Shows a searchable grid of memories under a header with an add button or a read-only mark. New
 * inputs, an applied search and a theme change all end in a rebuild of the body, which picks one
 * state: error, loading, no matches, empty or grid. Width changes only rearrange: size handlers
 * record the new width and put the work off until after the frame. Deferred layouts and the delete
 * dialog run under one cancellation scope, which the destructor cancels first. The cards are owned
 * by this view, not by the grid, so they must leave the grid before it is discarded.
 */
#include "shared/src/widgets/memory/memory_tab_view.h"

#include <gtkmm/button.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <chrono>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/memory/memory_card.h"
#include "shared/src/widgets/memory/memory_tab_view_rules.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// How long typing must rest before the search runs.
constexpr std::chrono::milliseconds kMemorySearchPause{300};
constexpr int kMemoryStateMargin = 24;

// A weight of 0 means the text style's own weight.
Gtk::Label* memoryViewLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name,
                            int weight = 0) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(textSpan(
      text, SpanStyle{.color = color, .points = style.fontSize, .weight = weight ? weight : style.fontWeight}));
  label->set_name(name);
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  return label;
}

// A column centred in the body, 24 in from its edges.
Gtk::Box* memoryStateColumn(const std::string& name) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_name(name);
  column->property_margin() = kMemoryStateMargin;
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_vexpand(true);
  return column;
}

}  // namespace

MemoryTabView::MemoryTabView()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), header_(Gtk::ORIENTATION_VERTICAL), body_(Gtk::ORIENTATION_VERTICAL) {
  set_name("memory_tab_view");
  header_.property_margin() = 16;
  // Must follow the line above, which sets all four margins and would overwrite this one.
  header_.set_margin_bottom(8);
  pack_start(header_, false, false);
  search_.set_name("memory_tab_search");
  search_.set_placeholder_text("Search memories...");
  search_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_.set_margin_start(16);
  search_.set_margin_end(16);
  search_.set_margin_bottom(12);
  // This fires for changes made by code too, which is why clearing the search has to stop the
  // timer again afterwards.
  search_.signal_changed().connect([this] { typed(); });
  // The primary icon is only the magnifier; the secondary one, present while a query is applied,
  // clears it.
  search_.signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    if (position == Gtk::ENTRY_ICON_SECONDARY) clearSearch();
  });
  pack_start(search_, false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  pack_start(body_, true, true);
  // Layouts that follow a width change after the frame that brought it, never inside that allocation.
  header_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    headerWidth_ = allocation.get_width();
    // An unset headerRow_ equals neither true nor false, so a header that was never placed is
    // placed by its first allocation. After that only a change between row and column does any
    // work.
    if (headerRow_ == memoryHeaderSharesRow(headerWidth_)) return;
    platform::runAfterFrame(scope_, [this] { placeHeader(); });
  });
  body_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    bodyWidth_ = allocation.get_width();
    // Nothing is scheduled without a grid, while a layout is already waiting, or when the new
    // width gives the same number of columns. In the last case the cards keep the width they have.
    if (!grid_ || layoutPending_ || memoryGridLayout(memoryGridAvailableWidth(bodyWidth_)).columns == columns_) {
      return;
    }
    layoutPending_ = true;
    platform::runAfterFrame(scope_, [this] { layoutGrid(); });
  });
  // A theme change redraws the header and the cards in the new colours.
  followScreenTheme(*this, [this](const ThemeData&) {
    // An empty title, as before the first bind, means there is nothing to redraw yet.
    if (!inputs_.title.empty()) {
      showHeader();
      showBody();
    }
  });
  show_all();
}

MemoryTabView::~MemoryTabView() {
  // Cancelled first, so that waiting layouts and an open delete confirmation don't come back to a
  // view that is going. The cards are destroyed last here, while the containers around them still
  // exist.
  scope_.cancel();
  searchDebounce_.cancel();
  cards_.clear();
}

// Replaces all inputs at once and rebuilds both parts. The applied search query is not an input,
// so it survives and filters the new list as well.
void MemoryTabView::bind(MemoryTabViewInputs inputs) {
  inputs_ = std::move(inputs);
  showHeader();
  showBody();
}

void MemoryTabView::showHeader() {
  headerRow_.reset();
  placeHeader();
}

void MemoryTabView::placeHeader() {
  // Until the first allocation a width of 520 stands in; the size handler places the header again
  // if the real width decides otherwise.
  const bool row = memoryHeaderSharesRow(headerWidth_ > 0 ? headerWidth_ : 520);
  headerRow_ = row;
  discardChildren(header_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* line = Gtk::make_managed<Gtk::Box>(row ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 8);
  Gtk::Label* title =
      memoryViewLabel(inputs_.title, theme.textTheme.titleMedium, scheme.onSurface, "memory_tab_title", 600);
  title->set_xalign(0);
  title->set_halign(Gtk::ALIGN_START);
  // In a row the title takes the spare width and pushes the action to the far end; in a column it
  // keeps its natural height.
  line->pack_start(*title, row, row);
  Gtk::Widget* action = nullptr;
  // The button needs both the right to edit and a handler; with either absent the read-only mark
  // takes its place.
  if (inputs_.canEdit && inputs_.onAdd) {
    auto* add = Gtk::make_managed<Gtk::Button>();
    add->set_name("memory_tab_add");
    add->get_style_context()->add_class("suggested-action");
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    if (inputs_.creating) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("memory_tab_add_spinner");
      spinner->set_size_request(16, 16);
      spinner->start();
      face->pack_start(*spinner, false, false);
    } else {
      auto* icon = Gtk::make_managed<Gtk::Image>();
      icon->set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
      face->pack_start(*icon, false, false);
    }
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Add memory"), false, false);
    add->add(*face);
    add->set_sensitive(!inputs_.creating);
    add->signal_clicked().connect([this] {
      // The inputs are read at the click rather than captured, so the handler called is the one
      // from the latest bind.
      if (inputs_.onAdd && !inputs_.creating) inputs_.onAdd();
    });
    action = add;
  } else {
    const Color secondary = scheme.secondary;
    auto* chip = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = secondary.withOpacity(0.08),
                                                               .border = BoxBorder{.color = secondary.withOpacity(0.3)},
                                                               .radius = AppShape::smBorder});
    chip->set_name("memory_tab_read_only");
    chip->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    chip->set_spacing(6);
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    face->property_margin() = 6;
    face->set_margin_start(10);
    face->set_margin_end(10);
    face->pack_start(*makeSymbolicIcon("changes-prevent-symbolic", 14, secondary), false, false);
    face->pack_start(
        *memoryViewLabel("Read only", theme.textTheme.labelMedium, secondary, "memory_tab_read_only_text", 600), false,
        false);
    chip->pack_start(*face, false, false);
    action = chip;
  }
  action->set_valign(Gtk::ALIGN_CENTER);
  action->set_halign(Gtk::ALIGN_END);
  if (row) {
    line->pack_end(*action, false, false);
  } else {
    line->pack_start(*action, false, false);
  }
  header_.pack_start(*line, false, false);
  header_.show_all();
}

// Rebuilds the body from scratch out of the inputs and the applied query. Old cards are released
// first, then the other children, and then exactly one state is built.
void MemoryTabView::showBody() {
  const platform::AsyncValue<std::vector<Memory>>& memories = inputs_.memories;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // A card may be rebuilt from inside its own handler. The grid goes below and would take its children with it.
  for (std::unique_ptr<MemoryCard>& card : cards_) {
    if (Gtk::Container* parent = card->get_parent()) parent->remove(*card);
    // Deletion is deferred because the call may come from a signal of this very card, whose
    // handler still has to return.
    platform::destroyLater(std::move(card));
  }
  cards_.clear();
  discardChildren(body_);
  // Both pointed into the children just discarded. The size handler and layoutGrid() take a null
  // grid_ to mean there is nothing to lay out.
  scroller_ = nullptr;
  grid_ = nullptr;
  columns_ = 0;
  // An error counts only once loading has ended, and then it hides even a list that is still held.
  // During a retry the branches below show the old list, or the spinner if there is none.
  if (const platform::AsyncError* error = memories.error(); error && !memories.isLoading()) {
    Gtk::Box* column = memoryStateColumn("memory_tab_error");
    column->pack_start(*makeSymbolicIcon("dialog-error-symbolic", 48, scheme.error), false, false);
    column->pack_start(*memoryViewLabel("Failed to load memories", theme.textTheme.titleSmall, scheme.onSurface,
                                        "memory_tab_error_title"),
                       false, false);
    column->pack_start(
        *memoryViewLabel(error->message(), theme.textTheme.bodySmall, scheme.error, "memory_tab_error_text"), false,
        false);
    auto* retry = Gtk::make_managed<Gtk::Button>();
    retry->set_name("memory_tab_retry");
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
    face->pack_start(*icon, false, false);
    face->pack_start(*Gtk::make_managed<Gtk::Label>("Retry"), false, false);
    retry->add(*face);
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([this] {
      if (inputs_.onRetry) inputs_.onRetry();
    });
    column->pack_start(*retry, false, false);
    body_.pack_start(*column, true, true);
  } else if (!memories.value()) {
    Gtk::Box* column = memoryStateColumn("memory_tab_loading");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(24, 24);
    spinner->start();
    column->pack_start(*spinner, false, false);
    body_.pack_start(*column, true, true);
  } else {
    // A reload keeps showing the list it replaces.
    shown_ = filterMemories(*memories.value(), inputs_.hiddenNames, searchQuery_);
    // An empty result has two meanings: with a query nothing matched it, without one there is
    // nothing to show at all.
    if (shown_.empty() && !searchQuery_.empty()) {
      Gtk::Box* column = memoryStateColumn("memory_tab_no_matches");
      column->pack_start(*memoryViewLabel(memoryNoMatchesText(searchQuery_), theme.textTheme.bodyMedium,
                                          scheme.onSurfaceVariant, "memory_tab_no_matches_text"),
                         false, false);
      body_.pack_start(*column, true, true);
    } else if (shown_.empty()) {
      Gtk::Box* column = memoryStateColumn("memory_tab_empty");
      column->pack_start(*makeSymbolicIcon("document-edit-symbolic", 48, scheme.outline), false, false);
      column->pack_start(
          *memoryViewLabel("No memories yet", theme.textTheme.titleMedium, scheme.onSurface, "memory_tab_empty_title"),
          false, false);
      column->pack_start(*memoryViewLabel("Add notes, preferences, or context that should be remembered.",
                                          theme.textTheme.bodyMedium, scheme.onSurfaceVariant, "memory_tab_empty_text"),
                         false, false);
      body_.pack_start(*column, true, true);
    } else {
      scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
      // The grid's width never widens the body: the columns follow the body instead.
      scroller_->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
      grid_ = Gtk::make_managed<Gtk::Grid>();
      grid_->set_name("memory_tab_grid");
      grid_->property_margin() = static_cast<int>(kMemoryGridMargin);
      grid_->set_row_spacing(static_cast<int>(kMemoryGridSpacing));
      grid_->set_column_spacing(static_cast<int>(kMemoryGridSpacing));
      grid_->set_halign(Gtk::ALIGN_START);
      grid_->set_valign(Gtk::ALIGN_START);
      for (const Memory& memory : shown_) {
        // Cards are marked busy by uid, so a change in the busy set becomes visible only when the
        // body is rebuilt.
        MemoryCardOptions options{.busy = inputs_.busyIds.contains(memory.uid)};
        if (inputs_.canEdit && inputs_.onDelete) {
          // The memory is captured by value, since the next rebuild replaces the list this
          // reference points into. No handler is set when deleting isn't allowed, and the card
          // then shows no button.
          options.onDelete = [this, memory] { askDelete(memory); };
        }
        options.onOpen = [this, memory] {
          if (inputs_.onOpen) inputs_.onOpen(memory);
        };
        cards_.push_back(std::make_unique<MemoryCard>(memory, theme, std::move(options)));
      }
      scroller_->add(*grid_);
      body_.pack_start(*scroller_, true, true);
      // The cards exist but have no parent until this call puts them in the grid.
      layoutGrid();
    }
  }
  body_.show_all();
}

// Puts every card in its cell for the current width. It runs directly after a rebuild, or after a
// frame in which the number of columns changed.
void MemoryTabView::layoutGrid() {
  // Cleared before the check for a grid: if the grid went while the layout was waiting, a flag
  // left set would block all later ones.
  layoutPending_ = false;
  if (!grid_) return;
  // Before the first layout the body's width is not known; the window's stands in for it.
  const int bodyWidth = bodyWidth_ > 0 ? bodyWidth_ : (get_toplevel() ? get_toplevel()->get_allocated_width() : 0);
  const MemoryGridLayout layout = memoryGridLayout(memoryGridAvailableWidth(bodyWidth));
  for (const std::unique_ptr<MemoryCard>& card : cards_) {
    // Cards from an earlier layout are taken out so that they can be attached at new cells; new
    // ones have no parent yet.
    if (card->get_parent()) grid_->remove(*card);
  }
  // Remembered so that the size handler can tell whether a later width needs another layout.
  columns_ = layout.columns;
  for (std::size_t index = 0; index < cards_.size(); ++index) {
    MemoryCard& card = *cards_[index];
    card.set_size_request(static_cast<int>(layout.cardWidth), -1);
    // Fills row by row: with 3 columns, the card at index 4 goes to column 1 of row 1. The
    // division relies on the layout giving at least one column.
    grid_->attach(card, static_cast<int>(index) % layout.columns, static_cast<int>(index) / layout.columns);
  }
  grid_->show_all();
}

void MemoryTabView::typed() {
  // Each keystroke drops the waiting timer and starts a new one. The text is read when the timer
  // fires, so the search uses what the entry holds then.
  searchDebounce_.cancel();
  searchDebounce_ = platform::Clock::current().timer(kMemorySearchPause,
                                                     [this] { applySearch(memorySearchQuery(search_.get_text())); });
}

void MemoryTabView::clearSearch() {
  searchDebounce_.cancel();
  search_.set_text("");
  // The set_text above restarted the pause; the clear applies at once.
  searchDebounce_.cancel();
  applySearch("");
}

void MemoryTabView::applySearch(std::string query) {
  searchQuery_ = std::move(query);
  // The clear icon follows the applied query, not the typed text, so it appears only after the
  // pause.
  if (searchQuery_.empty()) {
    search_.unset_icon(Gtk::ENTRY_ICON_SECONDARY);
  } else {
    search_.set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
    search_.set_icon_tooltip_text("Clear search", Gtk::ENTRY_ICON_SECONDARY);
  }
  // The whole body is rebuilt, because a new query can move it between grid, no matches and empty.
  showBody();
}

void MemoryTabView::askDelete(const Memory& memory) {
  // Started in the view's scope and given its token, so that the coroutine can tell after its wait
  // whether the view is still there.
  platform::spawn(scope_, confirmDelete(this, scope_.token(), memory));
}

// A coroutine that waits for the user's answer and then for the deletion. It takes the memory by
// value because the argument it comes from lives in a card's handler, and that card may be rebuilt
// while the dialog is open.
platform::Future<void> MemoryTabView::confirmDelete(MemoryTabView* self, platform::CancellationToken token,
                                                    Memory memory) {
  platform::Future<bool> asked =
      confirm(*self, ConfirmOptions{.title = "Delete memory",
                                    .message = "Delete \"" + memory.name + "\"? This action cannot be undone.",
                                    .icon = "user-trash-symbolic",
                                    .confirmLabel = "Delete",
                                    .filledConfirm = true,
                                    .name = "memory_delete_confirmation"});
  const bool yes = co_await asked;
  // The order matters: the token is checked before self is used, since the view may have been
  // destroyed during the wait. The handler is looked up only now, because a bind in the meantime
  // may have replaced or removed it.
  if (!yes || token.isCancelled() || !self->inputs_.onDelete) co_return;
  platform::Future<void> deleting = self->inputs_.onDelete(std::move(memory));
  // Nothing uses self after this wait, so the token needs no second check.
  co_await deleting;
}

}  // namespace tessarel
