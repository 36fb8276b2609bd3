#pragma once

#include <optional>
#include <string>

#include "app/widgets/shared/supplier_picker_rules.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// A modal card 460 wide over the window of `context` ("supplier_picker_dialog") that attributes something priced
// to one of the company's suppliers or subcontractors: the search ("supplier-picker-search"), "No supplier"
// ("supplier-picker-none"), and the contacts of contactsProvider(supplierPickerFilters()), preferred ones first,
// the one with `currentSupplierId` marked. A contact closes with its id and name, "No supplier" with the empty
// selection; "Cancel", a barrier tap or the calling view going give none. Main loop only; `container` outlives it.
class SupplierPickerDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<SupplierSelection>> show(
      Gtk::Widget& context, platform::ProviderContainer& container, std::optional<std::string> currentSupplierId,
      std::string title);
};

}  // namespace tessarel
