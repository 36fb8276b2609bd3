/*
 * Reads invoices and purchase orders from JSON through tables that pair a wire key with a member
 * and a reading rule. Each fromJson hands its table to the shared finance reader, and the list
 * functions at the end apply the same reading to a whole reply. The local rules cover what these
 * records need besides the shared ones: upper-cased text, dates given as strings and the name
 * inside a nested object. The small methods then derive display text and status from the members
 * read.
 */
#include "hub/models/project_money_records.h"

#include <string_view>
#include <utility>

#include "hub/models/cadix_finance_fields.h"
#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/model_text.h"

namespace cadix {
namespace {

using tessarel::field;
using tessarel::findValue;
using tessarel::Json;
using tessarel::recordFields;

// A JSON string upper-cased; anything else reads as the fallback, which is taken as it stands.
struct UpperTextRule {
  using Type = std::string;
  // Must not be null, since absent() reads its first character. A plain pointer also lets the rule
  // be constexpr.
  const char* fallback = "";

  [[nodiscard]] std::optional<std::string> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    // A missing key and a value of another kind, JSON null included, are treated alike. With the
    // fallback "DRAFT", "paid" gives "PAID" and 7 gives "DRAFT", but an empty JSON string counts
    // as present and stays empty.
    if (!value || !value->is_string()) return absent();
    return tessarel::upperCaseUnicode(value->get<std::string>());
  }
  [[nodiscard]] std::optional<std::string> absent() const {
    // An empty fallback means no value at all, rather than an empty text.
    return *fallback ? std::optional<std::string>(fallback) : std::nullopt;
  }
};
constexpr UpperTextRule upperTextField{};

// Only a JSON string is a date; a number printed as text is not.
std::optional<tessarel::DateTime> stringDateOf(const Json* value) {
  return value && value->is_string() ? financeDate(value) : std::nullopt;
}

// The "name" string of an object, exactly.
std::optional<std::string> objectNameOf(const Json* value) {
  // The object check comes first so that a key is looked up only in an object. {"name": "North"}
  // gives "North", while a bare "North" gives none.
  const Json* name = value && value->is_object() ? findValue(*value, "name") : nullptr;
  return name && name->is_string() ? std::optional<std::string>(name->get<std::string>()) : std::nullopt;
}

constexpr FinanceValueRule<tessarel::DateTime, &stringDateOf> stringDateField{};
constexpr FinanceValueRule<std::string, &objectNameOf> objectNameField{};

constexpr auto kProjectInvoicePORefFields =
    recordFields(field("id", &ProjectInvoicePORef::id, financeStrictTextField),
                 field("reference", &ProjectInvoicePORef::reference, financeStrictTextField));

// The keys are the wire names and may differ from the members: "supplier" and "client" are objects
// of which only the name is kept. Status falls back to "DRAFT", but the type has no fallback, so a
// missing one stays distinguishable from a real one.
constexpr auto kProjectInvoiceFields =
    recordFields(field("id", &ProjectInvoice::id, financeStrictTextField),
                 field("invoiceNumber", &ProjectInvoice::invoiceNumber, financeStrictTextField),
                 field("invoiceType", &ProjectInvoice::invoiceType, upperTextField),
                 field("status", &ProjectInvoice::status, UpperTextRule{"DRAFT"}),
                 field("currency", &ProjectInvoice::currency, financeStrictTextField),
                 field("total", &ProjectInvoice::total, financeWholeNumberField),
                 field("matchedAmount", &ProjectInvoice::matchedAmount, financeWholeNumberField),
                 field("varianceAmount", &ProjectInvoice::varianceAmount, financeWholeNumberField),
                 field("supplier", &ProjectInvoice::supplierName, objectNameField),
                 field("client", &ProjectInvoice::clientName, objectNameField),
                 field("issueDate", &ProjectInvoice::issueDate, stringDateField),
                 field("purchaseOrder", &ProjectInvoice::purchaseOrder, financeRecordField<ProjectInvoicePORef>));

// Quantity is the one real number here, so 2.5 stays 2.5, while unitPrice and amount are whole
// cents and 1250.9 is cut to 1250. "lineItem" is an object reduced to its name.
constexpr auto kProjectPurchaseOrderLineFields =
    recordFields(field("id", &ProjectPurchaseOrderLine::id, financeStrictTextField),
                 field("costType", &ProjectPurchaseOrderLine::costType, financeStrictTextField),
                 field("description", &ProjectPurchaseOrderLine::description, financeStrictTextField),
                 field("quantity", &ProjectPurchaseOrderLine::quantity, financeRealNumberField),
                 field("unit", &ProjectPurchaseOrderLine::unit, financeStrictTextField),
                 field("unitPrice", &ProjectPurchaseOrderLine::unitPrice, financeWholeNumberField),
                 field("amount", &ProjectPurchaseOrderLine::amount, financeWholeNumberField),
                 field("status", &ProjectPurchaseOrderLine::status, upperTextField),
                 field("lineItem", &ProjectPurchaseOrderLine::lineItemName, objectNameField));

constexpr auto kProjectPurchaseOrderInvoiceRefFields =
    recordFields(field("id", &ProjectPurchaseOrderInvoiceRef::id, financeStrictTextField),
                 field("invoiceNumber", &ProjectPurchaseOrderInvoiceRef::invoiceNumber, financeStrictTextField),
                 field("total", &ProjectPurchaseOrderInvoiceRef::total, financeWholeNumberField),
                 field("status", &ProjectPurchaseOrderInvoiceRef::status, upperTextField));

// Here "supplierName" is a plain string, unlike the "supplier" object of an invoice. The order's
// own status falls back to "DRAFT"; those of its lines and invoices do not.
constexpr auto kProjectPurchaseOrderFields = recordFields(
    field("id", &ProjectPurchaseOrder::id, financeStrictTextField),
    field("reference", &ProjectPurchaseOrder::reference, financeStrictTextField),
    field("supplierName", &ProjectPurchaseOrder::supplierName, financeStrictTextField),
    field("status", &ProjectPurchaseOrder::status, UpperTextRule{"DRAFT"}),
    field("amount", &ProjectPurchaseOrder::amount, financeWholeNumberField),
    field("lines", &ProjectPurchaseOrder::lines, financeObjectsField<ProjectPurchaseOrderLine>),
    field("invoices", &ProjectPurchaseOrder::invoices, financeObjectsField<ProjectPurchaseOrderInvoiceRef>));

}  // namespace

ProjectInvoicePORef ProjectInvoicePORef::fromJson(const Json& json) {
  return financeRecordOf<kProjectInvoicePORefFields, ProjectInvoicePORef>(json);
}

ProjectInvoice ProjectInvoice::fromJson(const Json& json) {
  return financeRecordOf<kProjectInvoiceFields, ProjectInvoice>(json);
}

// Returns a new string, because the fallback is no member that could be referred to. Only an empty
// number is replaced; one made of spaces is shown as it is.
std::string ProjectInvoice::displayNumber() const { return invoiceNumber.empty() ? "Unnumbered" : invoiceNumber; }

const std::string& ProjectInvoice::counterpartyName() const {
  // The exact comparison relies on fromJson having upper-cased the type: "supplier" on the wire
  // matches, but an invoice filled in by hand with that spelling gives the client. The result
  // refers to a member, so it must not outlive the invoice, and it may be empty.
  return invoiceType == "SUPPLIER" ? supplierName : clientName;
}

// Relies on the same upper-casing, so a wire "paid" counts. An invoice sent without a status reads
// as "DRAFT" and does not.
bool ProjectInvoice::isPosted() const { return status == "POSTED" || status == "PAID"; }

ProjectPurchaseOrderLine ProjectPurchaseOrderLine::fromJson(const Json& json) {
  return financeRecordOf<kProjectPurchaseOrderLineFields, ProjectPurchaseOrderLine>(json);
}

ProjectPurchaseOrderInvoiceRef ProjectPurchaseOrderInvoiceRef::fromJson(const Json& json) {
  return financeRecordOf<kProjectPurchaseOrderInvoiceRefFields, ProjectPurchaseOrderInvoiceRef>(json);
}

ProjectPurchaseOrder ProjectPurchaseOrder::fromJson(const Json& json) {
  return financeRecordOf<kProjectPurchaseOrderFields, ProjectPurchaseOrder>(json);
}

std::string ProjectPurchaseOrder::displayReference() const { return reference.empty() ? "Unreferenced" : reference; }

// The reader takes a pointer, and the address of a reference is never null, so an empty result
// comes from the value itself.
std::vector<ProjectInvoice> projectInvoicesFromJson(const Json& json) { return financeObjects<ProjectInvoice>(&json); }

std::vector<ProjectPurchaseOrder> projectPurchaseOrdersFromJson(const Json& json) {
  return financeObjects<ProjectPurchaseOrder>(&json);
}

}  // namespace cadix
