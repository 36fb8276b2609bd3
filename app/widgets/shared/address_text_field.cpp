/*
 * Shows a labelled entry with a popover of matching addresses below it. Focus and text events go
 * to the AddressSearchController, which decides what is loading, picked or open, and each
 * notification from it leads to redraw(). Picking a row goes back through the controller, which
 * supplies the text for the entry, and then to the owner's callback. The widget keeps just a copy
 * of the list on display, to tell whether the popover needs rebuilding.
 */
#include "app/widgets/shared/address_text_field.h"

#include <cstdint>
#include "platform/state/widget_binding.h"

#include <gtkmm/button.h>
#include <gtkmm/separator.h>
#include <gtkmm/window.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/models/address.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

namespace {

// A field without a record searches on its own.
std::string fieldKey(const std::string& key) {
  // The counter lasts as long as the process, so fields without a key get "field-1", "field-2" and
  // so on and don't share a search. A given key is returned as it is, so fields built with the
  // same key ask for the same controller.
  static std::uint64_t made = 0;
  return key.empty() ? "field-" + std::to_string(++made) : key;
}

}  // namespace

AddressTextField::AddressTextField(platform::ProviderContainer& container, Options options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), options_(std::move(options)) {
  auto* labelRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  labelRow->pack_start(*makeMaterialIcon(options_.icon, 18), Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The label is escaped because it is set as markup: a plain "&" or "<" in it would otherwise
  // break the parsing.
  label->set_markup("<span weight=\"600\">" + Glib::Markup::escape_text(options_.label) + "</span>" +
                    (options_.required ? "<span foreground=\"#d32f2f\"> *</span>" : ""));
  labelRow->pack_start(*label, Gtk::PACK_SHRINK);
  pack_start(*labelRow, Gtk::PACK_SHRINK);

  auto* inputRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // The entry takes over the owner's buffer, so both sides see the same text. This happens before
  // the change handler is connected, so text already in the buffer isn't taken for typing.
  if (options_.text) entry_.set_buffer(options_.text);
  entry_.set_name("address_text_field_entry");
  entry_.set_placeholder_text(options_.hint);
  inputRow->pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  spinner_.set_name("address_searching");
  check_ = makeMaterialIcon("check_circle", 18);
  check_->set_name("address_picked_check");
  trailing_.add(*Gtk::make_managed<Gtk::Box>(), "none");
  trailing_.add(spinner_, "loading");
  trailing_.add(*check_, "picked");
  inputRow->pack_start(trailing_, Gtk::PACK_SHRINK);
  pack_start(*inputRow, Gtk::PACK_SHRINK);

  // GTK 3 has no anchored overlay: a non-modal popover under the entry follows it and leaves typing to it.
  panel_.set_relative_to(entry_);
  panel_.set_position(Gtk::POS_BOTTOM);
  panel_.set_modal(false);
  panel_.set_name("address_suggestions");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The panel grows with its rows up to kPanelMaxHeight and scrolls beyond that.
  scroller_.set_propagate_natural_height(true);
  scroller_.set_max_content_height(kPanelMaxHeight);
  scroller_.add(rows_);
  panel_.add(scroller_);

  // The handlers below and the redraw() that ends the constructor use search_ without a null
  // check, so the binding has to come first and deliver the controller at once.
  platform::bindController(*this, container, addressSearchControllerProvider(fieldKey(options_.key)),
                           [this](AddressSearchController& search) {
                             search_ = &search;
                             redraw();
                           });
  entry_.signal_changed().connect([this] {
    // Focus is reported before the text, so the controller knows that the field is in use when it
    // judges the change. Text set from code while the entry is unfocused skips this step.
    if (entry_.is_focus()) search_->focusGained();
    // When the controller answers true, the owner is told with a null address that its earlier
    // pick no longer holds.
    if (search_->textChanged(entry_.get_text().raw()) && options_.onAddressPicked) options_.onAddressPicked(nullptr);
  });
  // The field's own focus within its window, whether or not the window has the keyboard.
  entry_.signal_grab_focus().connect([this] { search_->focusGained(); });
  // Connected ahead of GTK's default handler, and returning false lets that handler run too, so
  // the entry still draws its cursor and focus. The focus-out handler below works the same way.
  entry_.signal_focus_in_event().connect(
      [this](GdkEventFocus*) {
        search_->focusGained();
        return false;
      },
      false);
  entry_.signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        search_->focusLost();
        return false;
      },
      false);
  show_all_children();
  redraw();
}

AddressTextField::~AddressTextField() {
  // Cancelling first drops a text update still waiting in selectAddress(), which would otherwise
  // run on a destroyed field. The popover is hidden while its widgets still exist.
  scope_.cancel();
  panel_.hide();
}

// Loading takes precedence over the picked mark, so the check icon returns only once a search has
// ended.
void AddressTextField::redraw() {
  if (search_->loading()) {
    spinner_.start();
    trailing_.set_visible_child("loading");
  } else {
    spinner_.stop();
    trailing_.set_visible_child(search_->picked() ? "picked" : "none");
  }
  if (!search_->panelOpen()) {
    closePanel();
  } else if (!panel_.get_visible() || shown_ != search_->suggestions()) {
    closePanel();
    showSuggestions();
  }
}

void AddressTextField::showSuggestions() {
  discardChildren(rows_);
  shown_ = search_->suggestions();
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    // The click handler holds this pointer by value, so the address stays alive even after
    // closePanel() has cleared shown_.
    const std::shared_ptr<Address> address = shown_[i];
    if (i > 0) rows_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name("address_suggestion_" + std::to_string(i));
    row->set_relief(Gtk::RELIEF_NONE);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_markup("<span weight=\"500\">" + Glib::Markup::escape_text(AddressSearchController::titleOf(*address)) +
                      "</span>");
    title->set_xalign(0);
    lines->pack_start(*title, Gtk::PACK_SHRINK);
    if (const std::string detail = AddressSearchController::detailOf(*address); !detail.empty()) {
      auto* second = Gtk::make_managed<Gtk::Label>(detail);
      second->set_xalign(0);
      second->set_opacity(0.6);
      lines->pack_start(*second, Gtk::PACK_SHRINK);
    }
    row->add(*lines);
    row->signal_clicked().connect([this, address] { selectAddress(address); });
    rows_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  if (shown_.empty()) {
    auto* none = Gtk::make_managed<Gtk::Label>("No addresses found");
    none->set_name("address_no_results");
    rows_.pack_start(*none, Gtk::PACK_SHRINK);
  }
  const int width = entry_.get_allocated_width();
  // GTK reports a width of 1 until a widget has been laid out, so 300 stands in until then. A
  // laid-out entry of 420 pixels gives a panel at least 420 wide.
  scroller_.set_size_request(width > 1 ? width : 300, -1);
  rows_.show_all();
  scroller_.show();
  panel_.popup();
}

void AddressTextField::closePanel() {
  if (panel_.get_visible()) panel_.popdown();
  // popdown() may leave the popover visible while it fades out. Hiding it ends that at once, so
  // the next visibility test in redraw() sees it as closed.
  panel_.hide();
  shown_.clear();
}

void AddressTextField::selectAddress(const std::shared_ptr<Address>& address) {
  // The controller passes back the text to show. Setting it fires the change handler, which calls
  // textChanged() in turn, so the controller must be the one to tell this text from typing.
  search_->pick(address, [this](const std::string& text) {
    entry_.set_text(text);
    // The text is checked again after the frame and restored if something replaced it meanwhile.
    // Comparing first avoids a needless second change signal.
    platform::runAfterFrame(scope_, [this, text] {
      if (entry_.get_text() != text) entry_.set_text(text);
    });
  });
  if (options_.onAddressPicked) options_.onAddressPicked(address);
  // Giving up the focus sends focus-out, and so focusLost(), to the controller. The cast yields
  // null when the field isn't inside a window, and the step is then skipped.
  if (auto* top = dynamic_cast<Gtk::Window*>(entry_.get_toplevel())) top->unset_focus();
}

}  // namespace tessarel
