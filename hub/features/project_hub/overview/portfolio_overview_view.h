#pragma once

#include <gtkmm/box.h>

#include "hub/models/cadix_section.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
class OverviewInterimColumn;

// Section 01 without a project: "Where every job stands", with "+ Project" ("portfolio_create_project") opening the
// create-project dialog and then the new project, over the portfolio datum ("portfolio_datum", its chip
// "portfolio_datum_chip", text "portfolio_datum_text", rows "portfolio_programme_<n>", tiles in
// "portfolio_metrics", "Retry" "portfolio_datum_retry"), the day rail and the attention strip of the portfolio, and
// the project register ("portfolio_register_count", the grid "portfolio_register", the empty sheet's
// "portfolio_create_first"). The datum follows the project list and the portfolio day-rail feed, the register the
// list, each rebuilt once per turn; "today" is read at each rebuild. Named "PortfolioOverviewView". Main loop only;
// `container` outlives it.
class PortfolioOverviewView : public Gtk::Box {
 public:
  PortfolioOverviewView(tessarel::platform::ProviderContainer& container, DayRailScope scope);

  // The URL's "who" changed: the datum's work tiles, the rail and the attention strip follow the other audience.
  void setScope(DayRailScope scope);

  [[nodiscard]] bool creating() const { return creating_; }

 private:
  void bindDatum();
  void showDatum();
  void showRegister();
  void createProject();
  void showCreating();

  tessarel::platform::ProviderContainer& container_;
  DayRailScope scope_;
  Gtk::Box datumHolder_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box registerHolder_{Gtk::ORIENTATION_VERTICAL, 0};
  OverviewInterimColumn* feeds_ = nullptr;
  CadixButton* create_ = nullptr;
  bool creating_ = false;
  tessarel::platform::CancellationScope lifetime_;
  tessarel::platform::CoalescedLater datumLater_{lifetime_, [this] { showDatum(); }};
  tessarel::platform::CoalescedLater registerLater_{lifetime_, [this] { showRegister(); }};
};

}  // namespace cadix
