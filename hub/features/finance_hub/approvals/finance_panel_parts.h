#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hub/features/finance_hub/approvals/finance_panel_rules.h"
#include "shared/src/theme/color.h"

namespace Gtk {
class Widget;
}

namespace tessarel {
struct ThemeData;
}

namespace cadix {

// The pieces the invoice and contact inspectors are built of, each following the screen's theme. Managed; main
// loop only.

// The label in upper case, small, spaced and muted, in a column 108 wide; the value filling the rest, selectable
// when asked; the row's chip after it. `value` replaces the value text when given (a link).
[[nodiscard]] Gtk::Widget* financeDetailRow(const FinanceInspectorRow& row, bool selectable = false,
                                            Gtk::Widget* value = nullptr);
// The message muted and, with a retry, a "Retry" button ("finance_inspector_retry") below it.
[[nodiscard]] Gtk::Widget* financeInspectorNotice(const std::string& name, const std::string& message,
                                                  std::function<void()> retry = {});
// The label filling the row and the amount at its right in monospace, in `color` when given; emphasised rows are
// bolder and larger, the others smaller at 70 %.
[[nodiscard]] Gtk::Widget* financeMoneyRow(const std::string& label, std::int64_t cents, const std::string& currency,
                                           bool emphasised = false,
                                           std::function<tessarel::Color(const tessarel::ThemeData&)> color = {});
// A centred spinner in a band 160 high.
[[nodiscard]] Gtk::Widget* financeInspectorLoading(const std::string& name);

}  // namespace cadix
