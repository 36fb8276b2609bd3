#pragma once

#include <gtkmm/box.h>

#include "hub/utils/cashflow_periods.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class FinanceCashDatumCard;

// Section 01 of the finance centre: the cash datum with its window totals, the vital signs and what awaits the user,
// in the section frame. Reads the company finance holders and every project's proposals; writes nothing. The chosen
// window lives here and starts at "This month" each time the section is built. Named "FinanceOverviewView". Main
// loop only.
class FinanceOverviewView : public Gtk::Box {
 public:
  static constexpr const char* kLede =
      "Cash on one line. Left of the boundary is banked and certified; right of it is forecast from accepted POs, "
      "scheduled claims and anticipated payables \u2014 nothing there is committed.";

  explicit FinanceOverviewView(tessarel::platform::ProviderContainer& container);

  [[nodiscard]] OverviewCashWindow window() const { return window_; }

 private:
  void chooseWindow(OverviewCashWindow window);

  OverviewCashWindow window_ = OverviewCashWindow::thisMonth;
  FinanceCashDatumCard* cash_ = nullptr;
};

}  // namespace cadix
