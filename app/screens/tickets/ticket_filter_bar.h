#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <optional>
#include <string>

#include "app/screens/tickets/ticket_list_rules.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

// What the filter bar tells the screen; each stores its value and rebuilds the screen.
struct TicketFilterCallbacks {
  std::function<void(std::string)> onSearchChanged;
  std::function<void(std::optional<std::string>)> onTypeChanged;
  std::function<void(std::optional<ProcessingStatus>)> onStatusChanged;
  std::function<void()> onClearFilters;
};

// The search field ("ticket_search_field", "Search tickets…", its "ticket_search_clear" while it holds text) with,
// from 768 wide, the type and status drop-downs ("ticket_type_filter", "ticket_status_filter") and "Clear"
// ("ticket_filters_clear") while any filter is set; below, a "Filter" button ("ticket_filter_button") with a dot
// for a type or status, which opens the filter sheet ("ticket_filter_sheet"). It holds no filter values: `show`
// puts the screen's into its controls. Main loop only.
class TicketFilterBar : public Gtk::Box {
 public:
  explicit TicketFilterBar(TicketFilterCallbacks callbacks);
  ~TicketFilterBar() override;

  void show(const TicketFilters& filters);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void openFilterSheet();
  void applyWidth(int width);

  TicketFilterCallbacks callbacks_;
  TicketFilters shown_;
  bool syncing_ = false;
  std::optional<bool> narrow_;
  Gtk::Entry search_;
  Gtk::Button* searchClear_ = nullptr;
  Gtk::ComboBoxText type_;
  Gtk::ComboBoxText status_;
  Gtk::Button* clear_ = nullptr;
  Gtk::Box desktop_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Overlay filterButtonHolder_;
  Gtk::Button* filterButton_ = nullptr;
  Gtk::Label dot_;
  platform::CancellationScope scope_;
};

// The drop-downs' entries, by the choice lists, and how their ids map back.
void fillTicketTypeChoices(Gtk::ComboBoxText& combo);
void fillTicketStatusChoices(Gtk::ComboBoxText& combo);
[[nodiscard]] std::optional<std::string> chosenTicketType(const Gtk::ComboBoxText& combo);
[[nodiscard]] std::optional<ProcessingStatus> chosenTicketStatus(const Gtk::ComboBoxText& combo);
void showTicketType(Gtk::ComboBoxText& combo, const std::optional<std::string>& type);
void showTicketStatus(Gtk::ComboBoxText& combo, std::optional<ProcessingStatus> status);

}  // namespace tessarel
