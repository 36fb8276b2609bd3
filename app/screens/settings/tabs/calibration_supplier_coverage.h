#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/rate_book_supplier_summary.h"

namespace tessarel {

// The card over the rate book that tells how much of it names a supplier ("supplier_coverage"): the headline, the
// suppliers (preferred first, five until "Show all"), and where the rates came from. Empty without a summary or for
// an empty book. It loads nothing: the tab hands in the summary, its reload, and "Attribute them" when the user may
// edit. The show-all choice outlives new summaries. Main loop only.
class CalibrationSupplierCoverage : public Gtk::Box {
 public:
  explicit CalibrationSupplierCoverage(std::function<platform::Future<void>()> refresh);

  void show(const std::optional<RateBookSupplierSummary>& summary, std::function<void()> attribute);

 private:
  void rebuild();
  static platform::Future<void> runRefresh(platform::CancellationToken owner, CalibrationSupplierCoverage* self);

  std::function<platform::Future<void>()> refresh_;
  std::function<void()> attribute_;
  std::optional<RateBookSupplierSummary> summary_;
  bool showAll_ = false;
  // Whether "Attribute them" sits beside its line: from 480 wide, and before the first allocation.
  bool sameRow_ = true;
  bool refreshing_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
