/*
 * Turns invoice, order and ledger records into the chips, texts and yes-or-no answers that the
 * views display. The functions keep no state and touch no widget: each result follows from the
 * arguments and one constant table. Status rules test their cases from the top and end in a
 * fallback, so an unknown value still gets a chip. Texts made of optional parts go through one
 * joining helper, which leaves no stray separators. The amount dialog's pair converts between
 * cents and plain decimal text without using floating point here.
 */
#include "hub/features/project_hub/invoices/project_money_rules.h"

#include <array>
#include <utility>

#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using Variant = CadixChipVariant;

struct LedgerChoice {
  std::string_view id;
  std::string_view label;
};

// The ids must be in lower case, because ledgerProviderLabel lowers its input before comparing.
// The views point at literals, so they stay valid for the whole run.
constexpr std::array<LedgerChoice, 3> kLedgers{{{"xero", "Xero"}, {"qbo", "QuickBooks Online"}, {"myob", "MYOB"}}};

// Puts the separator only between two texts that are both there. Calls can therefore be chained
// from an empty start: joined("", "RAISED") is "RAISED".
std::string joined(std::string_view first, std::string_view second) {
  if (first.empty()) return std::string(second);
  if (second.empty()) return std::string(first);
  return std::string(first) + " · " + std::string(second);
}

}  // namespace

// POSTED and PAID share a variant but keep their own words. The comparison is exact, so "posted"
// in lower case would read "DRAFT".
CadixChipLook invoiceStatusChip(std::string_view status) {
  if (status == "POSTED" || status == "PAID") return {std::string(status), Variant::ok};
  if (status == "SENT") return {"SENT", Variant::ai};
  if (status == "PENDING_APPROVAL") return {"AWAITING APPROVAL", Variant::warn};
  if (status == "REJECTED") return {"REJECTED", Variant::bad};
  if (status == "CANCELLED") return {"CANCELLED", Variant::mute};
  return {"DRAFT", Variant::mute};
}

// Variance is tested before matching, so an invoice of 10000 matched for 10000 with a variance of
// 500 reads "OVER PO", not "MATCHED". With no variance, 4000 matched of 10000 is "PART-MATCHED",
// and nothing matched is "UNMATCHED".
CadixChipLook invoiceMatchingChip(const ProjectInvoice& invoice) {
  if (invoice.varianceAmount > 0) return {"OVER PO", Variant::bad};
  if (invoice.varianceAmount < 0) return {"UNDER PO", Variant::warn};
  if (invoice.matchedAmount > 0 && invoice.matchedAmount == invoice.total) return {"MATCHED", Variant::ok};
  if (invoice.matchedAmount > 0) return {"PART-MATCHED", Variant::ai};
  return {"UNMATCHED", Variant::mute};
}

CadixChipLook purchaseOrderStatusChip(std::string_view status) {
  if (status == "RAISED") return {"RAISED", Variant::set};
  if (status == "PARTIALLY_INVOICED") return {"PARTIALLY INVOICED", Variant::warn};
  if (status == "CLOSED") return {"CLOSED", Variant::ok};
  return {"DRAFT", Variant::mute};
}

// Tested from the oldest band down, so each limit needs only its lower end: 61 is bad, 60 and 31
// are warn, 30 is mute.
CadixChipLook agingChip(std::int64_t agingDays) {
  const Variant variant = agingDays >= 61 ? Variant::bad : agingDays >= 31 ? Variant::warn : Variant::mute;
  return {std::to_string(agingDays) + "D OLD", variant};
}

// Only exactly one is singular; zero gives "0 INVOICES".
std::string countChipText(std::size_t count, std::string_view noun) {
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "S");
}

std::string projectMoneyDate(const tessarel::DateTime& date) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::dateTimeFieldsAsRead(date);
  if (!fields) return {};
  return std::to_string(fields->day) + " " + std::string(tessarel::shortMonthName(fields->month)) + " " +
         std::to_string(fields->year);
}

std::string invoiceSubtitle(const ProjectInvoice& invoice) {
  const std::string issued = invoice.issueDate ? "issued " + projectMoneyDate(*invoice.issueDate) : std::string();
  return joined(invoice.counterpartyName(), issued);
}

// An empty currency on the invoice counts as not set. The result is still none when the section
// has no currency either.
std::optional<std::string> invoiceCurrency(const ProjectInvoice& invoice,
                                           const std::optional<std::string>& sectionCurrency) {
  return invoice.currency.empty() ? sectionCurrency : std::optional<std::string>(invoice.currency);
}

// The text turns on isPosted(), since only a posted invoice counts as actual cost. A missing
// currency affects the symbol, not the wording.
std::string invoiceDeleteConsequence(const ProjectInvoice& invoice, const std::optional<std::string>& currency) {
  const std::string total = tessarel::Money::format(invoice.total, currency);
  if (invoice.isPosted()) {
    return "This invoice is posted, so " + total +
           " is actual cost today. Deleting it removes that cost from back-costing and from the cost position on the "
           "project overview.";
  }
  return "This invoice is not posted, so no actual cost changes. The record of " + total +
         " and anything matched against it goes.";
}

std::string purchaseOrderDeleteConsequence(const ProjectPurchaseOrder& order,
                                           const std::optional<std::string>& currency) {
  return "This removes " + tessarel::Money::format(order.amount, currency) +
         " of committed cost from the project. Invoices already matched against this order lose what they were "
         "matched to.";
}

std::string purchaseOrderLineTitle(const ProjectPurchaseOrderLine& line) {
  if (!line.description.empty()) return line.description;
  if (!line.lineItemName.empty()) return line.lineItemName;
  return "PO line";
}

std::string purchaseOrderLineDetail(const ProjectPurchaseOrderLine& line) {
  std::string detail = line.costType;
  // A zero quantity is left out together with its unit, so a line never shows a unit on its own.
  if (line.quantity != 0) {
    detail = joined(detail, formatQuantity(line.quantity) + (line.unit.empty() ? "" : " " + line.unit));
  }
  detail = joined(detail, line.status);
  // Without a description the title already is the line item's name, and repeating it here would
  // show it twice.
  if (!line.description.empty()) detail = joined(detail, line.lineItemName);
  return detail;
}

// Zero gets no sign.
std::string signedMoneyText(std::int64_t cents, const std::optional<std::string>& currency) {
  const std::string text = tessarel::Money::format(cents, currency);
  return cents > 0 ? "+" + text : text;
}

// Checks the shape of the text before converting it. "1,250.5" becomes "1250.5", passes, and gives
// 125050.
std::optional<std::int64_t> parseAmountDialogCents(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c != ',') digits.push_back(c);
  }
  const std::string_view trimmed = tessarel::trimText(digits);
  // One point is allowed: a second one fails the first branch, is no digit, and ends in none.
  // `digit` refuses a lone ".", which would otherwise pass.
  bool point = false;
  bool digit = false;
  for (const char c : trimmed) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  const std::optional<std::int64_t> cents = tessarel::Money::parseDecimalToCents(trimmed);
  // Tested after rounding, so a positive entry can still be refused: "0.001" rounds to 0 cents,
  // while "0.005" gives 1.
  if (!cents || *cents <= 0) return std::nullopt;
  return cents;
}

std::string amountDialogStartText(std::int64_t cents) {
  const std::string sign = cents < 0 ? "-" : "";
  // Negating as unsigned keeps the smallest 64-bit value defined, where negating the signed one
  // would overflow. For -205 the magnitude is 205, the parts are 2 and 5, and the padded text is
  // "-2.05".
  const std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  const std::string fraction = std::to_string(magnitude % 100);
  return sign + std::to_string(magnitude / 100) + "." + (fraction.size() == 1 ? "0" : "") + fraction;
}

// Only the comparison uses the lowered copy; an unknown provider comes back in its original case.
std::string ledgerProviderLabel(std::string_view provider) {
  const std::string lowered = tessarel::lowerText(provider);
  for (const LedgerChoice& choice : kLedgers) {
    if (choice.id == lowered) return std::string(choice.label);
  }
  return std::string(provider);
}

std::string ledgerConnectionTitle(std::string_view provider, const std::optional<std::string>& tenant) {
  // A tenant of nothing but spaces trims to empty, and joined then returns the label alone.
  const std::string_view trimmed = tenant ? tessarel::trimText(*tenant) : std::string_view();
  return joined(ledgerProviderLabel(provider), trimmed);
}

bool ledgerCanManage(const tessarel::platform::AsyncValue<std::shared_ptr<tessarel::User>>& company,
                     const tessarel::platform::AsyncValue<std::shared_ptr<tessarel::UserRole>>& role) {
  // Refuses while loading even if an earlier value is still held, and comes before the dereference
  // below, which needs a value.
  if (company.hasError() || company.isLoading() || !company.hasValue()) return false;
  // A loaded null company is a personal account. It is settled before the role is looked at, so a
  // role that is loading or failed does not hold it up.
  if (!*company.value()) return true;
  if (role.hasError() || role.isLoading() || !role.hasValue() || !*role.value()) return false;
  // A role record without a role counts as guest, and so may not manage.
  const tessarel::Role held = (*role.value())->role.value_or(tessarel::Role::guest);
  return held == tessarel::Role::owner || held == tessarel::Role::admin;
}

}  // namespace cadix
