#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/crm/contact.h"
#include "shared/src/crm/contacts_filters.h"

namespace tessarel {

// What the supplier picker closes with. Both none asks the caller to remove the attribution; no selection at all
// (cancel, dismissal) asks it to leave the attribution as it is.
struct SupplierSelection {
  std::optional<std::string> supplierId;
  std::optional<std::string> supplierName;

  bool operator==(const SupplierSelection&) const = default;
};

// The one contact list the picker reads: suppliers and subcontractors, the first 100.
[[nodiscard]] const ContactsFilters& supplierPickerFilters();

// The contacts whose display name, company, legal name and e-mail, joined by blanks, hold the trimmed search in any
// case (all of them for a blank search); ranked ones first by rank, then the rest, ties by lower-cased display name.
[[nodiscard]] std::vector<Contact> filterSupplierContacts(const std::vector<Contact>& contacts,
                                                          const std::string& search);

// The category label and the company, whichever are there, joined by " · "; empty when neither is.
[[nodiscard]] std::string supplierContactSubtitle(const Contact& contact);

// "Preferred supplier (rank 2) for Roofing, Plumbing", or "... for all categories" when the scope is empty; none
// for an unranked contact.
[[nodiscard]] std::optional<std::string> supplierPreferenceTooltip(const Contact& contact);

// What the list says when nothing is shown: the search as typed between quotes, or how to add suppliers.
[[nodiscard]] std::string supplierPickerEmptyText(const std::string& search);

}  // namespace tessarel
