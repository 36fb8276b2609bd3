/*
 * Puts the tax name and rate entries straight on the text buffers passed in the options, so the
 * host reads edits from those buffers and onChanged carries no text. Text inserted into the rate
 * entry first passes filterRateInput. Layout runs in a loop that settles: on_size_allocate
 * compares the width with row_, a later turn runs applyLayout, and the allocation that follows
 * finds the two equal.
 */
#include "shared/src/widgets/tax_settings_fields.h"

#include <gtk/gtk.h>
#include <gtkmm/stylecontext.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Drawn by the theme's sheet, which styles the class.
void addClass(Gtk::Widget& widget, const char* name) { widget.get_style_context()->add_class(name); }

// Keeps only what a decimal rate is written with.
void filterRateInput(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer) {
  // GTK passes the length in bytes, or a negative one for a null-terminated text.
  const std::string inserted = length < 0 ? std::string(text) : std::string(text, static_cast<std::size_t>(length));
  std::string kept;
  for (char c : inserted) {
    // Only characters are checked, not the number's form: " 8.25%" becomes "8.25", but "1.2.3"
    // passes whole. Bytes of multi-byte UTF-8 characters match neither test, so such characters
    // drop out whole.
    if ((c >= '0' && c <= '9') || c == '.') kept.push_back(c);
  }
  if (kept == inserted) return;
  // The entry's default handler runs after this one and would insert the unfiltered text.
  g_signal_stop_emission_by_name(editable, "insert-text");
  if (kept.empty()) return;
  // The insertion below emits insert-text again, so this handler is blocked meanwhile. It also
  // advances position past the kept text, which the outer caller reads for the cursor.
  g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(&filterRateInput), nullptr);
  gtk_editable_insert_text(editable, kept.c_str(), static_cast<gint>(kept.size()), position);
  g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(&filterRateInput), nullptr);
}

}  // namespace

TaxSettingsFields::TaxSettingsFields(TaxSettingsFieldsOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      options_(std::move(options)),
      nameField_(options_.taxNameController),
      rateField_(options_.taxRatePercentController) {
  set_name("tax_settings_fields");
  nameField_.set_name("tax_name_field");
  rateField_.set_name("tax_rate_field");
  setUpField(nameColumn_, nameLabel_, nameField_);
  setUpField(rateColumn_, rateLabel_, rateField_);

  if (options_.inheritedTaxName) {
    // A name of blanks only gives no hint.
    const std::string hint(trimText(*options_.inheritedTaxName));
    if (!hint.empty()) nameField_.set_placeholder_text(hint);
  }
  if (const std::string hint = formatPercent(options_.inheritedTaxRate); !hint.empty()) {
    rateField_.set_placeholder_text(hint);
  }
  rateField_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  g_signal_connect(rateField_.gobj(), "insert-text", G_CALLBACK(&filterRateInput), nullptr);
  for (Gtk::Entry* field : {&nameField_, &rateField_}) {
    field->set_sensitive(options_.enabled);
    field->signal_changed().connect([this] {
      if (options_.onChanged) options_.onChanged();
    });
  }

  helper_.set_text(options_.helperText);
  helper_.set_name("tax_settings_helper");
  helper_.set_xalign(0);
  helper_.set_line_wrap(true);
  addClass(helper_, "tax-helper");

  // Equal columns: at a width of 520, the spacing of 24 leaves 248 for each.
  fields_.set_homogeneous(true);
  fields_.pack_start(nameColumn_, Gtk::PACK_EXPAND_WIDGET);
  fields_.pack_start(rateColumn_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(fields_, Gtk::PACK_SHRINK);
  pack_start(helper_, Gtk::PACK_SHRINK);
  show_all_children();
}

void TaxSettingsFields::setUpField(Gtk::Box& column, Gtk::Label& label, Gtk::Entry& field) {
  label.set_xalign(0);
  addClass(label, "tax-field-label");
  addClass(field, "tax-field");
  column.pack_start(label, Gtk::PACK_SHRINK);
  // The rate entry is told apart by its address, so this works only on the member itself, not on a
  // copy or another entry.
  if (&field == &rateField_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    auto* suffix = Gtk::make_managed<Gtk::Label>("%");
    suffix->set_name("tax_rate_suffix");
    row->pack_start(field, Gtk::PACK_EXPAND_WIDGET);
    row->pack_start(*suffix, Gtk::PACK_SHRINK);
    column.pack_start(*row, Gtk::PACK_SHRINK);
  } else {
    column.pack_start(field, Gtk::PACK_SHRINK);
  }
}

void TaxSettingsFields::applyLayout(bool row) {
  // row_ starts false, matching the vertical box with spacing 16 that the header sets up. Several
  // allocations may queue the same switch, and the repeats end here.
  if (row == row_) return;
  row_ = row;
  fields_.set_orientation(row ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  fields_.set_spacing(row ? 24 : 16);
}

void TaxSettingsFields::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool row = allocation.get_width() >= kRowWidth;
  // GTK takes no new layout from inside an allocation; switch in the next turn, which allocates again.
  if (row != row_) {
    platform::runLater(scope_, [this, row] { applyLayout(row); });
  }
}

}  // namespace tessarel
