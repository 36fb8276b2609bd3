/*
 * Turns the JSON records of accounting lookups into plain structs and builds the labels for them
 * that need more than one value. Each fromJson first makes sure it was given an object, then pulls
 * its texts through two helpers, one for optional and one for required values, so key fallback and
 * errors behave alike throughout. The structs own copies of their texts and do not depend on the
 * JSON afterwards.
 */
#include "shared/src/models/integrations/accounting_lookup_records.h"

#include <charconv>
#include <string_view>

#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The text under `first`, else under `second`.
std::optional<std::string> lookupText(const Json& object, std::string_view first, std::string_view second = {}) {
  std::optional<std::string> text = readString(object, first);
  // Only a missing or null first value leads to the second key; an empty text counts as found and
  // is returned.
  if (!text && !second.empty()) text = readString(object, second);
  return text;
}

std::string requiredLookupText(const Json& object, std::string_view first, std::string_view second = {}) {
  std::optional<std::string> text = lookupText(object, first, second);
  // Names the first key even when two were tried: a record with neither "Id" nor "id" is reported
  // under "Id". An empty text passes as present.
  if (!text) throw JsonTypeError(std::string(first), "string", "null");
  return *text;
}

// The shortest text that reads back as `value`, with ".0" after a whole number.
std::string shortestRateText(double value) {
  // Ample, as the shortest form of a double takes at most 24 characters. to_chars writes no
  // terminator, so the string is built from the two pointers.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, error == std::errc() ? end : buffer);
  // 15 is written as "15" and becomes "15.0", while 12.5 is left as it is. The "e" spares exponent
  // forms such as "1e+30", and the "n" spares "inf" and "nan".
  if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

XeroTaxRate XeroTaxRate::fromJson(const Json& object) {
  expectObject(object, "XeroTaxRate");
  // Braced initializers run left to right, so a missing "taxType" is reported before a missing
  // "name". The rate holds its default of 0 until it is read below.
  XeroTaxRate rate{requiredLookupText(object, "taxType"), requiredLookupText(object, "name")};
  const std::optional<double> value = readDouble(object, "rate");
  // A missing rate is an error rather than 0, since 0 is a valid tax rate.
  if (!value) throw JsonTypeError("rate", "number", "null");
  rate.rate = *value;
  return rate;
}

std::string XeroTaxRate::displayText() const { return name + " (" + shortestRateText(rate) + "%)"; }

XeroAccountCode XeroAccountCode::fromJson(const Json& object) {
  expectObject(object, "XeroAccountCode");
  // The order must follow the struct's members: all three are texts, so a swap would still
  // compile.
  return {requiredLookupText(object, "code"), requiredLookupText(object, "name"), requiredLookupText(object, "type")};
}

QuickBooksTaxCode QuickBooksTaxCode::fromJson(const Json& object) {
  expectObject(object, "QuickBooksTaxCode");
  return {requiredLookupText(object, "Id", "id"), requiredLookupText(object, "Name", "name")};
}

// A missing type becomes "", so callers cannot tell it from one sent empty.
QuickBooksItem QuickBooksItem::fromJson(const Json& object) {
  expectObject(object, "QuickBooksItem");
  return {requiredLookupText(object, "Id", "id"), requiredLookupText(object, "Name", "name"),
          lookupText(object, "Type", "type").value_or("")};
}

MyobTaxCode MyobTaxCode::fromJson(const Json& object) {
  expectObject(object, "MyobTaxCode");
  return {requiredLookupText(object, "UID", "uid"), requiredLookupText(object, "Code", "code"),
          lookupText(object, "Description", "description")};
}

// Tests presence, not content: a description sent as empty text still adds the separator.
std::string MyobTaxCode::displayText() const { return description ? code + " - " + *description : code; }

// The account number and type stay unset when absent, which displayText() uses to choose its form.
MyobAccount MyobAccount::fromJson(const Json& object) {
  expectObject(object, "MyobAccount");
  return {requiredLookupText(object, "UID", "uid"), requiredLookupText(object, "Name", "name"),
          lookupText(object, "DisplayID", "accountNumber"), lookupText(object, "Type", "type")};
}

std::string MyobAccount::displayText() const { return accountNumber ? *accountNumber + " - " + name : name; }

XeroContact XeroContact::fromJson(const Json& object) {
  expectObject(object, "XeroContact");
  return {requiredLookupText(object, "contactId", "contactID"), requiredLookupText(object, "name"),
          lookupText(object, "email"), lookupText(object, "company")};
}

QuickBooksCustomer QuickBooksCustomer::fromJson(const Json& object) {
  expectObject(object, "QuickBooksCustomer");
  return {requiredLookupText(object, "Id", "id"), requiredLookupText(object, "DisplayName", "displayName"),
          lookupText(object, "email"), lookupText(object, "phone")};
}

MyobCustomer MyobCustomer::fromJson(const Json& object) {
  expectObject(object, "MyobCustomer");
  // The display name is left empty for now, because its fallbacks need the names and the UID read
  // here.
  MyobCustomer customer{requiredLookupText(object, "UID", "uid"), "", lookupText(object, "FirstName"),
                        lookupText(object, "LastName"), lookupText(object, "email")};
  // A display name that is present is taken as sent, even when empty; the fallbacks serve only a
  // missing or null one.
  if (std::optional<std::string> name = lookupText(object, "DisplayName", "displayName")) {
    customer.displayName = std::move(*name);
  } else {
    // "Ann" without a last name joins to "Ann " and trims to "Ann". With neither name the join is
    // a single space, which trims to nothing, so the UID is used.
    const std::string joined = customer.firstName.value_or("") + " " + customer.lastName.value_or("");
    customer.displayName = std::string(trimText(joined));
    if (customer.displayName.empty()) customer.displayName = customer.uid;
  }
  return customer;
}

}  // namespace tessarel
