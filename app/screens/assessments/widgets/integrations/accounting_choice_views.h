#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/providers/integrations/accounting_export_options_controller.h"

namespace Gtk {
class Box;
class ComboBoxText;
}  // namespace Gtk

namespace tessarel {

// The views of an accounting lookup and search, shared by the export panels and the settings cards. Main loop only.

// The hint as the empty entry, then the choices; a chosen value that none of them holds shows the hint but stays
// chosen.
void fillAccountingLookup(Gtk::ComboBoxText& combo, const std::vector<AccountingChoice>& choices,
                          const std::optional<std::string>& chosen, const std::string& hint);

// One flat row named `rowName` per search result in `offered`, replacing what it held; `picked` runs after the row's
// own click, when the row may go.
void offerAccountingChoices(Gtk::Box& offered, const std::vector<AccountingChoice>& choices, const std::string& rowName,
                            std::function<void(const AccountingChoice&)> picked);

}  // namespace tessarel
