#pragma once

#include <gtkmm/box.h>

#include <array>
#include <functional>

#include "shared/src/models/report_line_item_display_options.h"

namespace Gtk {
class CheckButton;
class Label;
}  // namespace Gtk

namespace tessarel {

// The schedule settings of a report ("report_line_item_options_form"), dense tick rows: the nine columns
// ("report_line_item_field_<member>": "Level", "Name" always ticked, "Type", "Quantity", "Unit", "Unit Price",
// "Discount", "Total Cost", "Source"; the three price rows fixed with `scopeOfWorks`), "Margin" ("Internal only",
// never ticked), a divider, "Hide leaf items" and, only with a tax rate, "Include total with " and the tax name or
// "GST" ("report_line_items_include_tax_total"; changeable only without `scopeOfWorks` and with the total cost
// shown). Every tick calls `onChanged` once with new options, a column or "Hide leaf items" constrained by
// constrainReportLineItemOptions; it never changes what it shows itself: the owner gives the options back through
// setOptions. Main loop only.
class ReportLineItemOptionsForm : public Gtk::Box {
 public:
  using OnChanged = std::function<void(const ReportLineItemDisplayOptions&)>;

  ReportLineItemOptionsForm(const ReportLineItemDisplayOptions& options, OnChanged onChanged, bool scopeOfWorks);

  // Shows `options` without reporting a change.
  void setOptions(const ReportLineItemDisplayOptions& options, bool scopeOfWorks);

 private:
  void changed(const ReportLineItemDisplayOptions& options);
  // Puts the shown ticks back to the options held, as the owner has not answered with others.
  void sync();

  ReportLineItemDisplayOptions options_;
  OnChanged onChanged_;
  bool scopeOfWorks_;
  bool syncing_ = false;
  std::array<Gtk::CheckButton*, kReportLineItemFields.size()> columns_{};
  Gtk::CheckButton* hideLeaves_ = nullptr;
  Gtk::CheckButton* taxTotal_ = nullptr;
  Gtk::Label* taxLabel_ = nullptr;
};

}  // namespace tessarel
