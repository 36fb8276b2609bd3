#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/entrybuffer.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/address_search_controller.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Address;

// A postal address field that offers the address index's matches in a panel under the field; the rules and the
// search are the field's AddressSearchController's, keyed by `key` (the host's record; a field of its own without
// one). A pick writes the full address and is handed to `onAddressPicked`; editing the text away from it hands over
// none. The entry is the host's to read and write.
// Widget names: "address_text_field_entry", "address_suggestions", "address_suggestion_<n>",
// "address_no_results", "address_picked_check", "address_searching". Main loop only.
class AddressTextField : public Gtk::Box {
 public:
  static constexpr int kPanelMaxHeight = 200;

  struct Options {
    std::string label = "Address";
    std::string hint;
    std::string icon = "location_on";
    bool required = false;
    std::function<void(std::shared_ptr<Address>)> onAddressPicked;
    // The host's text, when it keeps one; else the field's own.
    Glib::RefPtr<Gtk::EntryBuffer> text;
    // The search's key, so that a field built again for the same record finds its matches and its pick; none gives
    // the field a search of its own.
    std::string key;
  };

  AddressTextField(platform::ProviderContainer& container, Options options);
  ~AddressTextField() override;

  [[nodiscard]] Gtk::Entry& entry() { return entry_; }
  [[nodiscard]] const std::shared_ptr<Address>& pickedAddress() const { return search_->picked(); }
  [[nodiscard]] bool panelOpen() const { return panel_.get_visible(); }
  // The suggestion panel, which floats outside the field's widget tree.
  [[nodiscard]] Gtk::Widget& suggestionsPanel() { return panel_; }

 private:
  void redraw();
  void closePanel();
  void showSuggestions();
  void selectAddress(const std::shared_ptr<Address>& address);

  Options options_;
  Gtk::Entry entry_;
  Gtk::Stack trailing_;
  Gtk::Spinner spinner_;
  Gtk::Label* check_ = nullptr;
  Gtk::Popover panel_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 0};
  // The list the open panel shows, so that a redraw rebuilds it only when it changed.
  std::vector<std::shared_ptr<Address>> shown_;
  AddressSearchController* search_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
