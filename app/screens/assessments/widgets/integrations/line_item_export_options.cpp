/*
 * Builds a panel of check boxes for a line item export and reports the chosen options as one Json
 * value. The constructor creates the boxes to match the starting state in the members; the toggle
 * handlers write back to those members and then call report(). Since report() sends the whole
 * current state, a receiver can use the latest value alone. One more report is queued at the end
 * of construction, so the starting choices arrive without a click.
 */
#include "app/screens/assessments/widgets/integrations/line_item_export_options.h"

#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <utility>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "platform/async/owned_work.h"
#include "shared/src/providers/integrations/export_flow.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"

namespace tessarel {

namespace {

Gtk::CheckButton* makeOptionCheck(const std::string& name, const std::string& label, bool active) {
  auto* check = Gtk::make_managed<Gtk::CheckButton>(label);
  check->set_name(name);
  check->set_active(active);
  return check;
}

}  // namespace

// Only the presence of taxRate counts here; the rate itself is not read. taxAvailable_ is declared
// before includeTotalWithTax_, which is initialised from it, so that member order must stay.
LineItemExportOptions::LineItemExportOptions(std::string formatLabel, std::optional<double> taxRate,
                                             std::string taxName, std::function<void(const Json&)> onOptionsChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      taxAvailable_(taxRate.has_value()),
      selected_(defaultLineItemExportColumns()),
      includeTotalWithTax_(taxAvailable_),
      onOptionsChanged_(std::move(onOptionsChanged)) {
  set_name("line_item_export_options");
  pack_start(*makeExportText("Columns", ExportTextRole::heading), false, false);
  for (std::string_view column : kLineItemExportColumns) {
    const std::string name(column);
    // "Name" is ticked whether or not the default columns contain it.
    Gtk::CheckButton* check =
        makeOptionCheck("line_item_export_column_" + name, name, name == "Name" || selected_.contains(name));
    if (name == "Name") {
      check->set_sensitive(false);
    } else {
      // Connected after set_active, so the starting tick causes no report. check and name are
      // captured by value because both locals end with this pass of the loop.
      check->signal_toggled().connect([this, check, name] {
        if (check->get_active()) {
          selected_.insert(name);
        } else {
          selected_.erase(name);
        }
        report();
      });
    }
    pack_start(*check, false, false);
  }
  pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 8);
  Gtk::CheckButton* hide = makeOptionCheck("line_item_export_hide_leaf_items", "Hide leaf items", false);
  hide->signal_toggled().connect([this, hide] {
    hideLeafItems_ = hide->get_active();
    report();
  });
  pack_start(*hide, false, false);
  pack_start(*makeExportText("Collapse sections that only contain leaf items into a single row", ExportTextRole::muted),
             false, false);
  // Without a rate there is no box and includeTotalWithTax_ stays false; with one, the box starts
  // ticked to match the member.
  if (taxAvailable_) {
    Gtk::CheckButton* tax =
        makeOptionCheck("line_item_export_include_total_with_tax", "Include total with " + taxName, true);
    tax->signal_toggled().connect([this, tax] {
      includeTotalWithTax_ = tax->get_active();
      report();
    });
    pack_start(*tax, false, false);
  }
  pack_start(*makeExportText("Export all line items from this assessment as " + formatLabel + ".",
                             ExportTextRole::muted, "line_item_export_note"),
             false, false, 8);
  show_all();
  // The first report follows the first frame, and never after the panel went.
  platform::runLater(scope_, [this] { report(); });
}

void LineItemExportOptions::report() {
  if (onOptionsChanged_) {
    onOptionsChanged_(lineItemExportReport(selected_, hideLeafItems_, includeTotalWithTax_, taxAvailable_));
  }
}

}  // namespace tessarel
