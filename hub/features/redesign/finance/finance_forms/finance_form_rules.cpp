/*
 * Turns the text typed into the finance sheets into check messages, integer cents and display
 * strings, and keeps no state between calls. The checks return the message to show or none, and
 * some build on others: the payment check runs financeMoneyError first and relies on its pass.
 * Quantities go through decimalOf, a strict reader shared by financeQuantity and
 * financeLineAmountCents, so both accept the same texts. Money goes through Money::parseToCents,
 * and financeCentsOrZero folds a failed parse into 0, so a form has to run its checks before it
 * sends such a value.
 */
#include "hub/features/redesign/finance/finance_forms/finance_form_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "hub/models/cadix_finance_json.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/utils/finance_money.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Contact;
using tessarel::Money;

// Quantities past this many decimals are cut: the product must stay inside 128 bits.
constexpr int kQuantityDecimals = 9;

// Folds case one byte at a time, so a letter that takes several bytes in UTF-8 is not folded. The
// lambda takes an unsigned char because std::tolower is undefined for most negative values.
std::string lowered(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string trimmedLower(std::string_view text) { return lowered(tessarel::trimText(text)); }

// The trimmed text as sign, digits and scale: "2.5" is 25 at scale 1.
struct Decimal {
  __int128 digits = 0;
  int scale = 0;
};

// Reads an optional sign, digits and at most one point: "-.5" gives digits -5 at scale 1, while
// "", "." and "1.2.3" give none. An exponent or a thousands separator fails at the digit test.
std::optional<Decimal> decimalOf(std::string_view raw) {
  std::string_view text = tessarel::trimText(raw);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  Decimal value;
  bool point = false;
  bool any = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    any = true;
    // Decimals past the ninth are still checked to be digits, then dropped without rounding:
    // "0.1234567899" stays 123456789 at scale 9.
    if (point && value.scale == kQuantityDecimals) continue;
    // Tested before the multiplication: from at most 2^100, one more digit stays below 2^104, well
    // inside a signed 128-bit integer.
    if (value.digits > (__int128{1} << 100)) return std::nullopt;
    value.digits = value.digits * 10 + (c - '0');
    if (point) ++value.scale;
  }
  // A lone sign or point gets this far without a digit.
  if (!any) return std::nullopt;
  if (negative) value.digits = -value.digits;
  return value;
}

// What is left to pay in cents, held at 0 for an overpaid invoice so that callers can test for 0
// alone: a total of 10000 with 12000 paid gives 0, not -2000.
std::int64_t unpaidRest(const CadixFinanceInvoice& invoice) {
  return std::max<std::int64_t>(0, invoice.total - invoice.amountPaid);
}

}  // namespace

std::string financeSymbolFor(std::string_view currencyCode) {
  std::string code(currencyCode);
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (code == "EUR") return "\u20ac";
  if (code == "GBP") return "\u00a3";
  return "$";
}

std::optional<std::string> financeRequiredError(std::string_view text) {
  if (tessarel::trimText(text).empty()) return "Required";
  return std::nullopt;
}

std::optional<std::string> financeMoneyError(std::string_view text) {
  const std::optional<std::int64_t> cents = Money::parseToCents(tessarel::trimText(text));
  // Unreadable text and amounts under one cent share this message; the missing value is tested
  // first, since *cents needs one.
  if (!cents || *cents < 1) return "Enter a valid amount";
  if (Money::cutsDecimals(text)) return "Enter at most two decimals";
  return std::nullopt;
}

// Unlike financeMoneyError this sets no lower limit, so a line with an amount of 0 passes.
std::optional<std::string> financeLineMoneyError(std::string_view text) {
  if (tessarel::trimText(text).empty()) return std::nullopt;
  if (!Money::parseToCents(tessarel::trimText(text))) return "Enter a valid amount";
  if (Money::cutsDecimals(text)) return "Enter at most two decimals";
  return std::nullopt;
}

std::optional<std::string> financePaymentAmountError(std::string_view text, const CadixFinanceInvoice* invoice,
                                                     std::string_view currency) {
  if (std::optional<std::string> error = financeMoneyError(text)) return error;
  // Without an invoice, or with a total of 0 or less, there is no rest to measure the amount
  // against, so the general check stands alone.
  if (!invoice || invoice->total <= 0) return std::nullopt;
  const std::int64_t rest = unpaidRest(*invoice);
  if (rest == 0) return "This invoice is paid in full";
  // The parse can be dereferenced because financeMoneyError has already found a value in the same
  // trimmed text. With a total of 10000 and 4000 paid the rest is 6000: "60" passes and "60.01" is
  // refused.
  if (*Money::parseToCents(tessarel::trimText(text)) > rest) return "Enter at most " + Money::format(rest, currency);
  return std::nullopt;
}

std::string financePaymentChoice(const CadixFinanceInvoice& invoice, std::string_view currency) {
  std::string text = invoice.displayName() + " \u00b7 " + Money::format(invoice.total, currency);
  if (invoice.total <= 0 || invoice.amountPaid <= 0) return text;
  const std::int64_t rest = unpaidRest(invoice);
  return text + (rest == 0 ? " \u00b7 paid in full" : " \u00b7 " + Money::format(rest, currency) + " due");
}

std::optional<std::string> financePaymentStartInvoice(const std::vector<CadixFinanceInvoice>& invoices) {
  if (invoices.empty()) return std::nullopt;
  // Invoices with a total of 0 or less count as open, in line with financePaymentAmountError,
  // which sets no limit for them.
  const auto open = std::ranges::find_if(
      invoices, [](const CadixFinanceInvoice& invoice) { return invoice.total <= 0 || unpaidRest(invoice) > 0; });
  return open == invoices.end() ? invoices.front().id : open->id;
}

std::optional<double> financeQuantity(std::string_view text) {
  const std::optional<Decimal> value = decimalOf(text);
  if (!value) return std::nullopt;
  // Builds 10 to the power of the scale, so "2.5" becomes 25 / 10.
  double scale = 1;
  for (int i = 0; i < value->scale; ++i) scale *= 10;
  return static_cast<double>(value->digits) / scale;
}

std::int64_t financeLineAmountCents(std::string_view quantity, std::string_view unitPrice) {
  // Only a gate: it turns away text that is no plain decimal, and the product is then made from
  // the trimmed text itself, not from the parsed value.
  if (!decimalOf(quantity)) return 0;
  return cadixDecimalTimesCents(tessarel::trimText(quantity), financeCentsOrZero(unitPrice));
}

std::int64_t financeCentsOrZero(std::string_view text) {
  return Money::parseToCents(tessarel::trimText(text)).value_or(0);
}

std::vector<FinanceContactOption> financeContactOptions(const std::vector<Contact>& contacts, std::string_view text) {
  const std::string query = trimmedLower(text);
  std::vector<FinanceContactOption> options;
  bool exact = false;
  for (const Contact& contact : contacts) {
    // The names and the e-mail are joined with blanks, so a query can also match across two of
    // them: "acme bob" finds the display name "Acme" with the company "Bob".
    const std::string haystack = lowered(contact.displayName + " " + contact.companyName.value_or("") + " " +
                                         contact.legalName.value_or("") + " " + contact.email.value_or(""));
    if (query.empty() || haystack.find(query) != std::string::npos) options.push_back({contact, {}});
    // An empty query sets this too for a contact without a company name; the test on query after
    // the loop keeps that without effect.
    if (trimmedLower(contact.displayName) == query || trimmedLower(contact.companyName.value_or("")) == query) {
      exact = true;
    }
  }
  // The new name keeps its case as typed. With "Acme Ltd" as the only contact, "acme" lists it and
  // offers to create "acme", while " ACME LTD" lists just the contact.
  if (!query.empty() && !exact) options.push_back({std::nullopt, std::string(tessarel::trimText(text))});
  return options;
}

std::optional<std::string> financePickerError(std::string_view text, bool allowFreeText, bool isRequired, bool picked,
                                              std::string_view noun) {
  const bool empty = tessarel::trimText(text).empty();
  // Text without a pick is an error only where free text is refused; an optional field left empty
  // passes both tests.
  if (!empty && !allowFreeText && !picked) {
    return "Pick a " + std::string(noun) + " from the suggestions, or add a new one";
  }
  if (empty && isRequired) return "Required";
  return std::nullopt;
}

std::string financeContactDetail(const Contact& contact) {
  const std::string company = financeTrimmed(contact.companyName.value_or(""));
  // Compared after trimming, so that a company equal to the label is not shown twice; the e-mail
  // takes its place.
  if (!company.empty() && company != financeContactLabel(contact)) return company;
  return financeTrimmed(contact.email.value_or(""));
}

std::optional<std::string> financePurchaseOrderCaption(const std::vector<CadixFinancePurchaseOrder>& orders,
                                                       const std::optional<std::string>& chosenId,
                                                       std::string_view currency) {
  if (!chosenId) return std::nullopt;
  // An id that matches none of the orders falls through to no caption.
  for (const CadixFinancePurchaseOrder& order : orders) {
    if (order.id == *chosenId) {
      return "PO amount: " + Money::format(order.amount, currency) + " \u00b7 ref " + order.reference;
    }
  }
  return std::nullopt;
}

std::string financeDueDateLabel(const std::optional<tessarel::DateTime>& dueDate) {
  if (!dueDate) return "Due date (optional)";
  // The day as picked (a local day), not moved to UTC, where Auckland's midnight is the day before.
  const std::optional<tessarel::LocalDateTimeFields> day = tessarel::dateTimeFieldsAsRead(*dueDate);
  if (!day) return "Due date (optional)";
  // Room for ten characters such as "2026-03-05" and the terminator; snprintf cuts a longer result
  // to fit.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day->year, day->month, day->day);
  return std::string("Due ") + text;
}

}  // namespace cadix
