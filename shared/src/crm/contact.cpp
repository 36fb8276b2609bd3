#include "shared/src/crm/contact.h"

#include <cctype>
#include <functional>

#include "platform/http/url_encoding.h"
#include "shared/src/utils/split_text.h"

namespace tessarel {

std::optional<ContactCategory> contactCategoryFromWire(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string upper = *text;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "SUPPLIER") return ContactCategory::supplier;
  if (upper == "SUBCONTRACTOR") return ContactCategory::subcontractor;
  if (upper == "CLIENT") return ContactCategory::client;
  return std::nullopt;
}

Contact Contact::fromJson(const Json& object) {
  Contact contact;
  contact.uid = readString(object, "uid").value_or(readString(object, "id").value_or(""));
  contact.displayName = readString(object, "displayName").value_or("");
  contact.email = readString(object, "email");
  contact.companyName = readString(object, "companyName");
  contact.legalName = readString(object, "legalName");
  contact.category = contactCategoryFromWire(readString(object, "category"));
  contact.tags = readStringList(object, "tags").value_or(std::vector<std::string>{});
  contact.supplierPreferenceRank = readTruncatedInt(object, "supplierPreferenceRank");
  contact.supplierPreferenceScope =
      readStringList(object, "supplierPreferenceScope").value_or(std::vector<std::string>{});
  return contact;
}

ContactPage ContactPage::fromJson(const Json& object) {
  ContactPage page;
  if (const Json* items = readArray(object, "items")) {
    for (const Json& item : *items) page.items.push_back(Contact::fromJson(expectObject(item, "contact")));
  }
  return page;
}

std::string ContactsFilters::toQuery() const {
  std::string query;
  auto add = [&query](const std::string& key, const std::string& value) {
    query += (query.empty() ? "" : "&") + key + "=" + platform::encodeQueryValue(value);
  };
  if (!categories.empty()) add("category", joinText(categories, ","));
  if (!tags.empty()) add("tags", joinText(tags, ","));
  if (stage) add("stage", *stage);
  if (status) add("status", *status);
  add("offset", std::to_string(offset));
  add("limit", std::to_string(limit));
  return query;
}

std::string toString(const ContactsFilters& filters) { return filters.toQuery(); }

std::string contactTagDisplayLabel(const std::string& tag) {
  std::string label;
  for (const char c : tag)
    label += (c == '_' || c == '-') ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

}  // namespace tessarel

std::size_t std::hash<tessarel::ContactsFilters>::operator()(const tessarel::ContactsFilters& filters) const {
  return std::hash<std::string>()(filters.toQuery());
}
