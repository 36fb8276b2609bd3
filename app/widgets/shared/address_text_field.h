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

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Address;

// A postal address field that searches the address index 500 ms after the last change of three or more
// characters and offers the matches in a panel under the field. A pick writes the full address and is handed to
// `onAddressPicked`; editing the text away from it hands over none. The entry is the host's to read and write.
// Widget names: "address_text_field_entry", "address_suggestions", "address_suggestion_<n>",
// "address_no_results", "address_picked_check", "address_searching". Main loop only.
class AddressTextField : public Gtk::Box {
 public:
  static constexpr int kMinQueryLength = 3;
  static constexpr int kPanelMaxHeight = 200;

  struct Options {
    std::string label = "Address";
    std::string hint;
    std::string icon = "location_on";
    bool required = false;
    std::function<void(std::shared_ptr<Address>)> onAddressPicked;
    // The host's text, when it keeps one; else the field's own.
    Glib::RefPtr<Gtk::EntryBuffer> text;
  };

  AddressTextField(platform::ProviderContainer& container, Options options);
  ~AddressTextField() override;

  [[nodiscard]] Gtk::Entry& entry() { return entry_; }
  [[nodiscard]] const std::shared_ptr<Address>& pickedAddress() const { return picked_; }
  [[nodiscard]] bool panelOpen() const { return panel_.get_visible(); }
  // The suggestion panel, which floats outside the field's widget tree.
  [[nodiscard]] Gtk::Widget& suggestionsPanel() { return panel_; }

 private:
  void onTextChanged();
  void closePanel();
  void showSuggestions();
  void selectAddress(const std::shared_ptr<Address>& address);
  void updateTrailing();
  static platform::Future<void> search(AddressTextField* self, platform::CancellationToken token, std::string query);

  platform::ProviderContainer& container_;
  Options options_;
  Gtk::Entry entry_;
  Gtk::Stack trailing_;
  Gtk::Spinner spinner_;
  Gtk::Label* check_ = nullptr;
  Gtk::Popover panel_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<std::shared_ptr<Address>> suggestions_;
  std::shared_ptr<Address> picked_;
  bool loading_ = false;
  platform::Timer debounce_;
  platform::Timer focusLoss_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
