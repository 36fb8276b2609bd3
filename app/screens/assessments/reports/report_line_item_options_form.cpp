/*
 * Shows the schedule settings as tick rows and reports each change to its owner as a complete set
 * of options. A toggle makes a changed copy of options_ and hands it to onChanged_; options_
 * itself changes only when the owner answers through setOptions(). sync() then draws the rows from
 * options_, so a tick the owner did not accept goes back. While sync() runs, syncing_ silences the
 * toggle handlers.
 */
#include "app/screens/assessments/reports/report_line_item_options_form.h"

#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <string>
#include <utility>

#include "app/screens/assessments/reports/report_presentation_rules.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// `member` ends the row's widget name and `label` is the text shown.
struct ColumnRow {
  ReportLineItemField field;
  const char* member;
  const char* label;
};

// Rows appear in this order, and columns_ uses the same index, so columns_[i] is the tick for
// kColumns[i].
constexpr std::array<ColumnRow, kReportLineItemFields.size()> kColumns = {{
    {ReportLineItemField::level, "level", "Level"},
    {ReportLineItemField::name, "name", "Name"},
    {ReportLineItemField::type, "type", "Type"},
    {ReportLineItemField::quantity, "quantity", "Quantity"},
    {ReportLineItemField::unit, "unit", "Unit"},
    {ReportLineItemField::unitPrice, "unitPrice", "Unit Price"},
    {ReportLineItemField::discount, "discount", "Discount"},
    {ReportLineItemField::totalPrice, "totalPrice", "Total Cost"},
    {ReportLineItemField::source, "source", "Source"},
}};

// The columns that sync() locks under scope of works.
bool isPriceColumn(ReportLineItemField field) {
  return field == ReportLineItemField::unitPrice || field == ReportLineItemField::discount ||
         field == ReportLineItemField::totalPrice;
}

// A dense tick row, the tick in front of its title ("<name>_title") and optional subtitle. Both keep their text and
// take the colours of the theme in force, also of one applied while they show.
Gtk::CheckButton* tickRow(const std::string& name, const std::string& title, const std::string& subtitle,
                          Gtk::Label** titleLabel = nullptr) {
  auto* row = Gtk::make_managed<Gtk::CheckButton>();
  row->set_name(name);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* heading = Gtk::make_managed<Gtk::Label>(title);
  heading->set_name(name + "_title");
  heading->set_xalign(0);
  text->pack_start(*heading, Gtk::PACK_SHRINK);
  Gtk::Label* below = nullptr;
  if (!subtitle.empty()) {
    below = Gtk::make_managed<Gtk::Label>(subtitle);
    below->set_xalign(0);
    below->set_line_wrap(true);
    text->pack_start(*below, Gtk::PACK_SHRINK);
  }
  followScreenTheme(*row, [heading, below](const ThemeData& theme) {
    // get_text() returns the text without markup, so recolouring keeps whatever title the label
    // has now, including a tax name set later by sync().
    heading->set_markup(styledText(heading->get_text(), theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
    if (below) {
      below->set_markup(styledText(below->get_text(), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
    }
  });
  row->add(*text);
  if (titleLabel) *titleLabel = heading;
  return row;
}

std::string taxTitle(const ReportLineItemDisplayOptions& options) {
  // A missing or empty name falls back to "GST"; "VAT" gives "Include total with VAT".
  const std::string name = options.taxName() && !options.taxName()->empty() ? *options.taxName() : "GST";
  return "Include total with " + name;
}

}  // namespace

ReportLineItemOptionsForm::ReportLineItemOptionsForm(const ReportLineItemDisplayOptions& options, OnChanged onChanged,
                                                     bool scopeOfWorks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2),
      options_(options),
      onChanged_(std::move(onChanged)),
      scopeOfWorks_(scopeOfWorks) {
  set_name("report_line_item_options_form");
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    const ColumnRow& column = kColumns[i];
    Gtk::CheckButton* row = tickRow(std::string("report_line_item_field_") + column.member, column.label, "");
    columns_[i] = row;
    // The name column gets no handler, and sync() keeps it insensitive, so it cannot be switched
    // from here.
    if (column.field != ReportLineItemField::name) {
      row->signal_toggled().connect([this, row, field = column.field] {
        if (syncing_) return;
        // Built from options_, not from the other ticks, so the copy differs only in this field
        // and in what the constraint changes.
        changed(constrainReportLineItemOptions(options_.withFieldVisibility(field, row->get_active()), scopeOfWorks_));
      });
    }
    pack_start(*row, Gtk::PACK_SHRINK);
  }
  // A fixed row: it has no handler and is not in columns_, so sync() never alters it.
  Gtk::CheckButton* margin = tickRow("report_line_item_field_margin", "Margin", "Internal only");
  margin->set_active(false);
  margin->set_sensitive(false);
  pack_start(*margin, Gtk::PACK_SHRINK);

  auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  divider->set_margin_top(6);
  divider->set_margin_bottom(6);
  pack_start(*divider, Gtk::PACK_SHRINK);

  hideLeaves_ = tickRow("report_line_items_hide_leaf_items", "Hide leaf items",
                        "Collapse sections whose children are all leaf items");
  hideLeaves_->signal_toggled().connect([this] {
    if (syncing_) return;
    changed(
        constrainReportLineItemOptions(options_.copyWith({.hideLeafItems = hideLeaves_->get_active()}), scopeOfWorks_));
  });
  pack_start(*hideLeaves_, Gtk::PACK_SHRINK);

  taxTotal_ = tickRow("report_line_items_include_tax_total", taxTitle(options_), "", &taxLabel_);
  taxTotal_->signal_toggled().connect([this] {
    if (syncing_) return;
    // Straight on: the copy keeps it only with a tax rate and the total price shown.
    changed(options_.copyWith({.includeTotalWithTax = taxTotal_->get_active()}));
  });
  // Its own parts shown now: the form's show_all passes a row kept out of it, and so would the row's.
  taxTotal_->show_all();
  taxTotal_->set_no_show_all(true);
  pack_start(*taxTotal_, Gtk::PACK_SHRINK);
  show_all();
  // Comes last because it touches the rows made above; it also decides whether the tax row shows.
  sync();
}

// Does not call onChanged_, so an owner can call it from inside that callback without starting a
// loop.
void ReportLineItemOptionsForm::setOptions(const ReportLineItemDisplayOptions& options, bool scopeOfWorks) {
  options_ = options;
  scopeOfWorks_ = scopeOfWorks;
  sync();
}

// `options` is the proposed copy and not options_, so it stays intact when the callback replaces
// options_ through setOptions().
void ReportLineItemOptionsForm::changed(const ReportLineItemDisplayOptions& options) {
  if (onChanged_) onChanged_(options);
  // An owner that answered through setOptions has synced already; one that did not keeps what it had.
  sync();
}

void ReportLineItemOptionsForm::sync() {
  // set_active() emits toggled when the tick changes, and without this flag each such change would
  // be reported as the user's.
  syncing_ = true;
  for (std::size_t i = 0; i < kColumns.size(); ++i) {
    const ReportLineItemField field = kColumns[i].field;
    columns_[i]->set_active(options_.isShown(field));
    // Under scope of works unit price, discount and total cost are locked, while quantity, for
    // example, can still be ticked.
    columns_[i]->set_sensitive(field != ReportLineItemField::name && !(scopeOfWorks_ && isPriceColumn(field)));
  }
  hideLeaves_->set_active(options_.hideLeafItems());
  // Without a tax rate the row is hidden, not just disabled. Rate and name can both arrive later
  // with the company's defaults, so the title is made again each time.
  const bool taxed = options_.taxRate().has_value();
  taxTotal_->set_visible(taxed);
  if (taxed) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    taxLabel_->set_markup(styledText(taxTitle(options_), theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
  }
  taxTotal_->set_active(options_.includeTotalWithTax());
  // A total with tax needs the total price column, so hiding that column locks this row too.
  taxTotal_->set_sensitive(!scopeOfWorks_ && options_.showTotalPrice());
  syncing_ = false;
}

}  // namespace tessarel
