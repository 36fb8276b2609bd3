#pragma once

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/searchable_dropdown_pager.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

template <class T>
struct SearchableDropdownConfig {
  typename SearchableDropdownPager<T>::Fetch fetchItems;
  std::function<std::string(const T&)> itemLabel;
  // One row of the list: a new managed widget, told whether the item equals the selected one.
  std::function<Gtk::Widget*(const T&, bool selected)> itemBuilder;
  std::optional<T> selectedItem;
  std::function<void(const T&)> onChanged;
  std::string hint;
  std::string label;
  bool enabled = true;
  // A shorter page ends the paging.
  std::size_t pageSize = 50;
};

namespace detail {

// The parts of the picker that do not depend on the item type.
struct SearchableDropdownLook {
  // The closed field: the label, a gap of 8, the tappable box with the text and the arrow.
  static Gtk::Widget* field(const std::string& label, const std::string& text, bool isHint, bool enabled,
                            std::function<void()> onTap);
  // The sheet's frame: handle, header with close button, search field, divider; `results` fills the rest.
  static Gtk::Widget* sheet(const std::string& label, Gtk::Entry& search, Gtk::Widget& results,
                            std::function<void()> onClose, int height);
  static Gtk::Widget* emptyState(bool failed, std::function<void()> onRetry);
  static Gtk::Widget* progressRow();
};

}  // namespace detail

// A field that picks one item of a large remote list: tapped, it opens a sheet from the bottom of the nearest
// overlay (75 % of its height) with a search field ("searchable_dropdown_search") and a list
// ("searchable_dropdown_list") that loads page by page through the pager, searching on the server as the user types
// and loading the next page near the end of the list. Picking an item closes the sheet and calls onChanged; the close
// button or a tap above the sheet closes it without a change. A failed fetch shows the error toast "Error loading
// items: " followed by the error; a failed first page waits for "Try again" ("searchable_dropdown_retry") or a new
// search. Named "searchable_dropdown". Main loop only; the sheet goes with the field.
template <class T>
class SearchableDropdown : public Gtk::Box {
 public:
  explicit SearchableDropdown(SearchableDropdownConfig<T> config)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), config_(std::move(config)) {
    set_name("searchable_dropdown");
    pager_ = SearchableDropdownPager<T>::create(
        config_.fetchItems, config_.pageSize,
        {.onChanged = [this] { refreshSheet(); },
         .onFailure = [this](const std::string& error) { showErrorToast(*this, "Error loading items: " + error); }});
    buildField();
  }

  ~SearchableDropdown() override { closeSheet(); }

  void setSelectedItem(std::optional<T> item) {
    config_.selectedItem = std::move(item);
    buildField();
  }
  void setEnabled(bool enabled) {
    config_.enabled = enabled;
    buildField();
  }
  void setHint(std::string hint) {
    config_.hint = std::move(hint);
    buildField();
  }

  [[nodiscard]] bool sheetOpen() const { return sheet_.results != nullptr; }
  [[nodiscard]] const SearchableDropdownPager<T>& pager() const { return *pager_; }

  // Opens the sheet on a fresh search; nothing when disabled or already open.
  void open() {
    if (!config_.enabled || sheetOpen()) return;
    Gtk::Overlay* overlay = tessarel::detail::nearestOverlay(*this);
    if (!overlay) return;
    pager_->reset();
    platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(
        *overlay, [this, overlay](OverlayDialogComplete<bool> close) { return buildSheet(*overlay, close); },
        {.barrierColor = Color(0x52000000), .barrierDismissible = false});
    platform::spawn(scope_, std::move(shown));
    refreshSheet();
  }

 private:
  // The widgets of the open sheet, owned by its overlay entry; all null while it is closed.
  struct Sheet {
    OverlayDialogComplete<bool> close;
    Gtk::Entry* search = nullptr;
    Gtk::Box* results = nullptr;
    Gtk::ScrolledWindow* list = nullptr;
    Gtk::Box* rows = nullptr;
    Gtk::Box* empty = nullptr;
  };

  std::unique_ptr<Gtk::Widget> buildSheet(Gtk::Overlay& overlay, OverlayDialogComplete<bool> close) {
    const int height = overlay.get_allocated_height();
    auto frame = std::make_unique<Gtk::EventBox>();
    frame->set_visible_window(false);
    frame->set_size_request(overlay.get_allocated_width(), height);
    auto* search = Gtk::make_managed<Gtk::Entry>();
    search->set_name("searchable_dropdown_search");
    search->set_placeholder_text("Search...");
    search->set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
    search->signal_changed().connect([this, search] { pager_->searchChanged(search->get_text()); });
    search->signal_activate().connect([this, search] { pager_->searchSubmitted(search->get_text()); });
    auto* results = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    results->set_vexpand(true);
    auto* list = Gtk::make_managed<Gtk::ScrolledWindow>();
    list->set_name("searchable_dropdown_list");
    list->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    list->set_vexpand(true);
    list->get_vadjustment()->signal_value_changed().connect([this, list] {
      const auto adjustment = list->get_vadjustment();
      pager_->scrolled(adjustment->get_value(), adjustment->get_upper() - adjustment->get_page_size());
    });
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    list->add(*rows);
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    empty->set_vexpand(true);
    results->pack_start(*list, true, true);
    results->pack_start(*empty, true, true);
    Gtk::Widget* sheet = detail::SearchableDropdownLook::sheet(
        config_.label, *search, *results, [this] { closeSheet(); }, height * 3 / 4);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    column->pack_end(*sheet, Gtk::PACK_SHRINK);
    frame->add(*column);
    // A tap above the sheet closes it without a choice.
    frame->signal_button_release_event().connect([this](GdkEventButton*) {
      closeSheet();
      return true;
    });
    frame->signal_unmap().connect([this] { forgetSheet(); });
    frame->show_all();
    sheet_ = Sheet{
        .close = std::move(close), .search = search, .results = results, .list = list, .rows = rows, .empty = empty};
    return frame;
  }

  void buildField() {
    discardChildren(*this);
    const bool selected = config_.selectedItem.has_value();
    Gtk::Widget* field = detail::SearchableDropdownLook::field(
        config_.label, selected ? config_.itemLabel(*config_.selectedItem) : config_.hint, !selected, config_.enabled,
        [this] { open(); });
    pack_start(*field, Gtk::PACK_SHRINK);
    field->show_all();
  }

  void closeSheet() {
    OverlayDialogComplete<bool> close = sheet_.close;
    forgetSheet();
    if (close) close(std::nullopt);
  }

  void forgetSheet() { sheet_ = Sheet{}; }

  void pick(const T& item) {
    T picked = item;
    closeSheet();
    if (config_.onChanged) config_.onChanged(picked);
  }

  // Rebuilds what the sheet shows, then, after the frame, starts the first page when nothing is loaded.
  void refreshSheet() {
    if (!sheetOpen()) return;
    discardChildren(*sheet_.rows);
    discardChildren(*sheet_.empty);
    const bool listed = !pager_->items().empty() || pager_->loading();
    if (listed) {
      for (const T& item : pager_->items()) {
        const bool selected = config_.selectedItem && *config_.selectedItem == item;
        auto* row = Gtk::make_managed<Gtk::Button>();
        row->set_name("searchable_dropdown_item");
        row->set_relief(Gtk::RELIEF_NONE);
        row->add(*config_.itemBuilder(item, selected));
        row->signal_clicked().connect([this, item] { pick(item); });
        sheet_.rows->pack_start(*row, Gtk::PACK_SHRINK);
      }
      if (pager_->hasMore()) {
        sheet_.rows->pack_start(*detail::SearchableDropdownLook::progressRow(), Gtk::PACK_SHRINK);
      }
      sheet_.rows->show_all();
    } else {
      sheet_.empty->pack_start(
          *detail::SearchableDropdownLook::emptyState(pager_->failed(), [this] { pager_->retry(); }), true, true);
      sheet_.empty->show_all();
    }
    sheet_.list->set_visible(listed);
    sheet_.empty->set_visible(!listed);
    if (!firstPagePending_) {
      firstPagePending_ = true;
      platform::runLater(scope_, [this] {
        firstPagePending_ = false;
        if (sheetOpen()) pager_->loadFirstPageIfNeeded();
      });
    }
  }

  SearchableDropdownConfig<T> config_;
  std::shared_ptr<SearchableDropdownPager<T>> pager_;
  Sheet sheet_;
  bool firstPagePending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
