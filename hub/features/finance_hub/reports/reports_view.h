#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct CadixFinanceReport;

// Section 08 of the finance centre: the reports the backend drafted, drafts first, one card per report
// ("report_card_" + the id) with its figures; a draft is issued from its card's gesture row. A card keeps its running
// issue for as long as a report with that id is listed. Rebuilds once per turn however many of the list and the
// currency changed. Named "ReportsView". Main loop only; `container` outlives the view.
class ReportsView : public Gtk::Box {
 public:
  explicit ReportsView(tessarel::platform::ProviderContainer& container);

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* reportCard(const CadixFinanceReport& report, const std::string& currency);

  tessarel::platform::ProviderContainer& container_;
  Gtk::Box* holder_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
  // Kept while their reports are listed as drafts. Last, so that it goes first.
};

}  // namespace cadix
