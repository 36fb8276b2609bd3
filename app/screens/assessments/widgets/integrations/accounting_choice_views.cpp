/*
 * Turns lists of accounting choices into dropdown entries or clickable rows, dropping the old
 * content first so that each new list can be filled in over the last.
 */
#include "app/screens/assessments/widgets/integrations/accounting_choice_views.h"
#include "shared/src/widgets/box_children.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>

#include <memory>
#include <utility>

namespace tessarel {

void fillAccountingLookup(Gtk::ComboBoxText& combo, const std::vector<AccountingChoice>& choices,
                          const std::optional<std::string>& chosen, const std::string& hint) {
  combo.remove_all();
  combo.append("", hint);
  bool found = false;
  for (const AccountingChoice& choice : choices) {
    combo.append(choice.value, choice.text);
    found = found || (chosen && choice.value == *chosen);
  }
  // found is true only when chosen holds a value, so the dereference is valid. With choices "a"
  // and "b" and chosen "c" it stays false and the hint is selected.
  combo.set_active_id(found ? *chosen : "");
}

void offerAccountingChoices(Gtk::Box& offered, const std::vector<AccountingChoice>& choices, const std::string& rowName,
                            std::function<void(const AccountingChoice&)> picked) {
  discardChildren(offered);
  // The rows' click handlers share ownership of one callback, which therefore outlives this call.
  auto shared = std::make_shared<std::function<void(const AccountingChoice&)>>(std::move(picked));
  for (const AccountingChoice& choice : choices) {
    auto* row = Gtk::make_managed<Gtk::Button>(choice.text);
    row->set_name(rowName);
    row->set_relief(Gtk::RELIEF_NONE);
    row->signal_clicked().connect([shared, choice] { (*shared)(choice); });
    offered.pack_start(*row, false, false);
  }
  offered.show_all();
}

}  // namespace tessarel
