/*
 * Decides which contacts the supplier picker lists, in what order, and with which texts. One
 * constant filter bounds the contacts asked for; the given list is then narrowed and sorted in
 * memory, and the text functions word a single row or the empty list. Apart from that constant,
 * nothing is kept between calls.
 */
#include "app/widgets/shared/supplier_picker_rules.h"

#include <algorithm>

#include "shared/src/crm/crm_view_rules.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Ranked before unranked, lower rank first; equal ranks (both unranked included) by lower-cased display name.
bool comesBefore(const Contact& a, const Contact& b) {
  if (a.supplierPreferenceRank != b.supplierPreferenceRank) {
    // Two missing ranks compare equal above, so exactly one contact is ranked here, and a goes
    // first when it is that one.
    if (!a.supplierPreferenceRank || !b.supplierPreferenceRank) return a.supplierPreferenceRank.has_value();
    return *a.supplierPreferenceRank < *b.supplierPreferenceRank;
  }
  return lowerCaseAscii(a.displayName) < lowerCaseAscii(b.displayName);
}

}  // namespace

const ContactsFilters& supplierPickerFilters() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const ContactsFilters filters{.categories = {"SUPPLIER", "SUBCONTRACTOR"}, .offset = 0, .limit = 100};
  return filters;
}

std::vector<Contact> filterSupplierContacts(const std::vector<Contact>& contacts, const std::string& search) {
  const std::string query = lowerCaseAscii(trimText(search));
  std::vector<Contact> shown;
  for (const Contact& contact : contacts) {
    // A query may run across two neighbouring fields: "roof smith" finds display name "Ann Roof"
    // with company "Smith Ltd".
    const std::string haystack = contact.displayName + " " + contact.companyName.value_or("") + " " +
                                 contact.legalName.value_or("") + " " + contact.email.value_or("");
    if (query.empty() || lowerCaseAscii(haystack).find(query) != std::string::npos) shown.push_back(contact);
  }
  // Contacts that tie on both rank and name keep their input order.
  std::stable_sort(shown.begin(), shown.end(), comesBefore);
  return shown;
}

std::string supplierContactSubtitle(const Contact& contact) {
  std::vector<std::string> parts;
  if (contact.category) parts.emplace_back(crmCategoryLabel(*contact.category));
  // A present but empty company is skipped too, or the label would end in a dangling separator.
  if (contact.companyName && !contact.companyName->empty()) parts.push_back(*contact.companyName);
  return joinText(parts, " · ");
}

std::optional<std::string> supplierPreferenceTooltip(const Contact& contact) {
  if (!contact.supplierPreferenceRank) return std::nullopt;
  const std::vector<std::string>& scope = contact.supplierPreferenceScope;
  return "Preferred supplier (rank " + std::to_string(*contact.supplierPreferenceRank) + ") for " +
         (scope.empty() ? std::string("all categories") : joinText(scope, ", "));
}

std::string supplierPickerEmptyText(const std::string& search) {
  if (!search.empty()) return "No supplier matches \"" + search + "\".";
  return "No suppliers or subcontractors yet. Add them in Contacts, or upload a subcontractor list during "
         "calibration.";
}

}  // namespace tessarel
