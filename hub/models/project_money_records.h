#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// A project's invoices and purchase orders as the project-management endpoints send them. Immutable values read
// from one JSON object each, and never written back. Read by kind, and never failing on a wrong one: a text takes
// only a JSON string (else its default), an upper-cased text the same upper-cased, cents a JSON number cut toward
// zero (else 0), a real a JSON number (else 0), a date a JSON string that parses as ISO-8601 without zone
// conversion (else none), a nested name the "name" string of an object (else ""). Amounts are integer cents.

// The purchase order an invoice is matched to.
struct ProjectInvoicePORef {
  std::string id;
  std::string reference;

  [[nodiscard]] static ProjectInvoicePORef fromJson(const tessarel::Json& json);
};

struct ProjectInvoice {
  std::string id;
  std::string invoiceNumber;
  std::string invoiceType;       // upper-cased
  std::string status = "DRAFT";  // upper-cased
  std::string currency;          // an ISO code, "" when the invoice names none
  std::int64_t total = 0;
  std::int64_t matchedAmount = 0;
  std::int64_t varianceAmount = 0;
  std::string supplierName;
  std::string clientName;
  std::optional<tessarel::DateTime> issueDate;
  std::optional<ProjectInvoicePORef> purchaseOrder;

  [[nodiscard]] static ProjectInvoice fromJson(const tessarel::Json& json);

  // The number, else "Unnumbered".
  [[nodiscard]] std::string displayNumber() const;
  // The supplier for a type of exactly "SUPPLIER", the client for any other.
  [[nodiscard]] const std::string& counterpartyName() const;
  // "POSTED" or "PAID": the invoice is actual cost.
  [[nodiscard]] bool isPosted() const;
};

// One committed line of a purchase order.
struct ProjectPurchaseOrderLine {
  std::string id;
  std::string costType;
  std::string description;
  double quantity = 0;
  std::string unit;
  std::int64_t unitPrice = 0;
  std::int64_t amount = 0;
  std::string status;  // upper-cased
  std::string lineItemName;

  [[nodiscard]] static ProjectPurchaseOrderLine fromJson(const tessarel::Json& json);
};

// An invoice booked against a purchase order.
struct ProjectPurchaseOrderInvoiceRef {
  std::string id;
  std::string invoiceNumber;
  std::int64_t total = 0;
  std::string status;  // upper-cased

  [[nodiscard]] static ProjectPurchaseOrderInvoiceRef fromJson(const tessarel::Json& json);
};

struct ProjectPurchaseOrder {
  std::string id;
  std::string reference;
  std::string supplierName;
  std::string status = "DRAFT";  // upper-cased
  std::int64_t amount = 0;       // the committed value
  // The object elements of the arrays, in order; anything but an array gives none.
  std::vector<ProjectPurchaseOrderLine> lines;
  std::vector<ProjectPurchaseOrderInvoiceRef> invoices;

  [[nodiscard]] static ProjectPurchaseOrder fromJson(const tessarel::Json& json);

  // The reference, else "Unreferenced".
  [[nodiscard]] std::string displayReference() const;
};

// A list reply of the project-management endpoints: the object elements of a bare array, each read by T::fromJson,
// in order; any other value (a wrapping object included) is the empty list.
[[nodiscard]] std::vector<ProjectInvoice> projectInvoicesFromJson(const tessarel::Json& json);
[[nodiscard]] std::vector<ProjectPurchaseOrder> projectPurchaseOrdersFromJson(const tessarel::Json& json);

}  // namespace cadix
