#include "app/widgets/shared/address_text_field.h"

#include <gtkmm/button.h>
#include <gtkmm/separator.h>
#include <gtkmm/window.h>

#include <chrono>
#include <exception>
#include <utility>

#include "app/services/providers/go_api_controller.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/address.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {
namespace {

constexpr auto kSearchPause = std::chrono::milliseconds(500);
constexpr auto kFocusLossGrace = std::chrono::milliseconds(150);

std::string pickedText(const Address& address) {
  if (address.fullAddress) return *address.fullAddress;
  return address.displayAddress.value_or("");
}

}  // namespace

AddressTextField::AddressTextField(platform::ProviderContainer& container, Options options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), container_(container), options_(std::move(options)) {
  auto* labelRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  labelRow->pack_start(*makeMaterialIcon(options_.icon, 18), Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<span weight=\"600\">" + Glib::Markup::escape_text(options_.label) + "</span>" +
                    (options_.required ? "<span foreground=\"#d32f2f\"> *</span>" : ""));
  labelRow->pack_start(*label, Gtk::PACK_SHRINK);
  pack_start(*labelRow, Gtk::PACK_SHRINK);

  auto* inputRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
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
  scroller_.set_propagate_natural_height(true);
  scroller_.set_max_content_height(kPanelMaxHeight);
  scroller_.add(rows_);
  panel_.add(scroller_);

  entry_.signal_changed().connect([this] { onTextChanged(); });
  entry_.signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        focusLoss_ = platform::Clock::current().timer(kFocusLossGrace, [this] {
          if (!entry_.is_focus()) closePanel();
        });
        return false;
      },
      false);
  show_all_children();
  updateTrailing();
  // The controller loads its search client when it is first built: build it now, before the first search.
  (void)container_.read(goApiControllerProvider);
}

AddressTextField::~AddressTextField() {
  scope_.cancel();
  panel_.hide();
}

void AddressTextField::onTextChanged() {
  const Glib::ustring typed = entry_.get_text();
  const std::string text(trimText(typed.raw()));
  if (picked_ && text != picked_->fullAddress.value_or("") && text != picked_->displayAddress.value_or("")) {
    picked_.reset();
    updateTrailing();
    if (options_.onAddressPicked) options_.onAddressPicked(nullptr);
  }
  debounce_ = platform::Timer();
  if (text.empty()) {
    suggestions_.clear();
    closePanel();
    return;
  }
  if (static_cast<int>(g_utf8_strlen(text.c_str(), -1)) < kMinQueryLength) return;
  debounce_ = platform::Clock::current().timer(
      kSearchPause, [this, text] { platform::spawn(scope_, search(this, scope_.token(), text)); });
}

platform::Future<void> AddressTextField::search(AddressTextField* self, platform::CancellationToken token,
                                                std::string query) {
  self->loading_ = true;
  self->updateTrailing();
  std::vector<std::shared_ptr<Address>> found;
  bool failed = false;
  try {
    platform::Future<std::vector<std::shared_ptr<Address>>> searching =
        self->container_.notifier(goApiControllerProvider).searchAddresses(std::move(query));
    found = co_await searching;
  } catch (...) {
    // The controller logged and recorded it; the panel just closes.
    failed = true;
  }
  if (token.isCancelled()) co_return;
  self->loading_ = false;
  self->updateTrailing();
  self->suggestions_ = failed ? std::vector<std::shared_ptr<Address>>{} : std::move(found);
  self->closePanel();
  if (!self->suggestions_.empty() && self->entry_.is_focus()) self->showSuggestions();
}

void AddressTextField::showSuggestions() {
  discardChildren(rows_);
  for (std::size_t i = 0; i < suggestions_.size(); ++i) {
    const std::shared_ptr<Address> address = suggestions_[i];
    if (i > 0) rows_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name("address_suggestion_" + std::to_string(i));
    row->set_relief(Gtk::RELIEF_NONE);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    const std::string first = address->displayAddress ? *address->displayAddress
                              : address->fullAddress  ? *address->fullAddress
                                                      : "Unknown Address";
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_markup("<span weight=\"500\">" + Glib::Markup::escape_text(first) + "</span>");
    title->set_xalign(0);
    lines->pack_start(*title, Gtk::PACK_SHRINK);
    if (address->fullAddress && address->fullAddress != address->displayAddress) {
      auto* second = Gtk::make_managed<Gtk::Label>(*address->fullAddress);
      second->set_xalign(0);
      second->set_opacity(0.6);
      lines->pack_start(*second, Gtk::PACK_SHRINK);
    }
    row->add(*lines);
    row->signal_clicked().connect([this, address] { selectAddress(address); });
    rows_.pack_start(*row, Gtk::PACK_SHRINK);
  }
  if (suggestions_.empty()) {
    auto* none = Gtk::make_managed<Gtk::Label>("No addresses found");
    none->set_name("address_no_results");
    rows_.pack_start(*none, Gtk::PACK_SHRINK);
  }
  const int width = entry_.get_allocated_width();
  scroller_.set_size_request(width > 1 ? width : 300, -1);
  rows_.show_all();
  scroller_.show();
  panel_.popup();
}

void AddressTextField::closePanel() {
  if (panel_.get_visible()) panel_.popdown();
  panel_.hide();
}

void AddressTextField::selectAddress(const std::shared_ptr<Address>& address) {
  closePanel();
  picked_ = address;
  const std::string text = pickedText(*address);
  entry_.set_text(text);
  updateTrailing();
  platform::runAfterFrame(scope_, [this, text] {
    if (entry_.get_text() != text) entry_.set_text(text);
  });
  if (options_.onAddressPicked) options_.onAddressPicked(address);
  if (auto* top = dynamic_cast<Gtk::Window*>(entry_.get_toplevel())) top->unset_focus();
}

void AddressTextField::updateTrailing() {
  if (loading_) {
    spinner_.start();
    trailing_.set_visible_child("loading");
  } else {
    spinner_.stop();
    trailing_.set_visible_child(picked_ ? "picked" : "none");
  }
}

}  // namespace tessarel
