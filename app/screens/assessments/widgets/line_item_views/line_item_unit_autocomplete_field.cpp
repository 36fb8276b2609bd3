/*
 * Offers units for the typed text in an entry's completion list. setUnitSystem fills the store,
 * GTK asks matches about its rows, and a picked row goes through choose, which writes the text and
 * reports it. The callbacks are optional, and each is tested before its call.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_unit_autocomplete_field.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_unit_suggestions.h"
#include "shared/src/models/units.h"

namespace tessarel {

LineItemUnitAutocompleteField::LineItemUnitAutocompleteField(std::optional<std::string> unitSystem, Callbacks callbacks)
    : units_(Gtk::ListStore::create(columns_)),
      completion_(Gtk::EntryCompletion::create()),
      callbacks_(std::move(callbacks)) {
  set_name("line_item_unit_field");
  set_alignment(0.0F);
  completion_->set_model(units_);
  completion_->set_text_column(columns_.unit);
  // A blank field offers every unit, so the list opens from the first keystroke on and on focus with nothing typed.
  completion_->set_minimum_key_length(0);
  completion_->set_inline_completion(false);
  completion_->set_popup_single_match(true);
  completion_->set_match_func(sigc::mem_fun(*this, &LineItemUnitAutocompleteField::matches));
  // Connected ahead of the default handler, and returning true stops that one, so choose alone
  // writes the text.
  completion_->signal_match_selected().connect(
      [this](const Gtk::TreeModel::iterator& row) {
        choose(Glib::ustring((*row)[columns_.unit]));
        return true;
      },
      false);
  set_completion(completion_);
  signal_changed().connect([this] {
    if (callbacks_.onChanged) callbacks_.onChanged(get_text());
  });
  signal_activate().connect([this] {
    if (callbacks_.onSubmitted) callbacks_.onSubmitted(get_text());
  });
  setUnitSystem(std::move(unitSystem));
}

void LineItemUnitAutocompleteField::setUnitSystem(std::optional<std::string> unitSystem) {
  unitSystem_ = std::move(unitSystem);
  // The typed text is left alone, even when the new system does not list it.
  units_->clear();
  for (const auto& unit : lineItemUnitOptionsForSystem(unitSystem_)) (*units_->append())[columns_.unit] = unit;
}

std::vector<std::string> LineItemUnitAutocompleteField::suggestions() const {
  // Built on lineItemUnitMatches like the popup, so both follow the same rule.
  return lineItemUnitSuggestionsForSystem(get_text().raw(), unitSystem_);
}

void LineItemUnitAutocompleteField::choose(const std::string& unit) {
  // A text that differs raises changed here, so onChanged runs before onSelected.
  set_text(unit);
  // -1 puts the cursor after the last character.
  set_position(-1);
  if (callbacks_.onSelected) callbacks_.onSelected(unit);
}

// The completion passes its own key (normalised and case-folded); the field's text is what the rule reads.
bool LineItemUnitAutocompleteField::matches(const Glib::ustring&, const Gtk::TreeModel::const_iterator& row) const {
  const Glib::ustring unit = (*row)[columns_.unit];
  return lineItemUnitMatches(get_text().raw(), unit.raw());
}

}  // namespace tessarel
