#pragma once

#include <gtkmm/box.h>

#include <map>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct CadixFinanceReport;
class ReportIssueAction;

// Section 08 of the finance centre: the reports the backend drafted, drafts first, one card per report
// ("report_card_" + the id) with its figures; a draft is issued from its card's gesture row. A card keeps its running
// issue for as long as a report with that id is listed. Rebuilds once per turn however many of the list and the
// currency changed. Named "ReportsView". Main loop only; `container` outlives the view.
class ReportsView : public Gtk::Box {
 public:
  explicit ReportsView(tessarel::platform::ProviderContainer& container);
  ~ReportsView() override;

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* reportCard(const CadixFinanceReport& report, const std::string& currency);
  [[nodiscard]] std::shared_ptr<ReportIssueAction> actionFor(const std::string& reportId);

  tessarel::platform::ProviderContainer& container_;
  Gtk::Box* holder_ = nullptr;
  std::map<std::string, std::shared_ptr<ReportIssueAction>> actions_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
