/*
 * Sorts invoices into aging buckets, orders the register and words its rows, along with the
 * payment log's dates, titles and delete text. arRegisterRows gives each row its bucket through
 * arBucketKeyFor, and arRowLook later turns that stored key into a chip and the overdue flag. The
 * current time is an argument, so one caller can judge a whole register against the same moment.
 */
#include "hub/features/finance_hub/receivables/receivables_rules.h"

#include <algorithm>

#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace cadix {
namespace {

constexpr const char* kNoDate = "\u2014";

// `status` must be given in upper case, since only the invoice's side is converted.
bool isStatus(const CadixFinanceInvoice& invoice, std::string_view status) {
  return tessarel::upperText(invoice.status) == status;
}

// Goes below zero when overpaid: a total of 10000 with 12500 paid gives -2500, which the callers
// treat as paid.
std::int64_t outstandingOf(const CadixFinanceInvoice& invoice) { return invoice.total - invoice.amountPaid; }

}  // namespace

// The exclusions come before the date, so a paid invoice has no bucket however late it is. For an
// open one, 0 days is "current", 1 and 30 are "d1_30", 31 is "d31_60" and 91 is "d90_plus".
std::optional<std::string> arBucketKeyFor(const CadixFinanceInvoice& invoice, const tessarel::DateTime& now) {
  if (isStatus(invoice, "DRAFT") || isStatus(invoice, "CANCELLED")) return std::nullopt;
  if (outstandingOf(invoice) <= 0) return std::nullopt;
  // The payment schedule's date is used only when the invoice has no due date of its own.
  const std::optional<tessarel::DateTime>& due = invoice.dueDate ? invoice.dueDate : invoice.paymentScheduleDueAt;
  if (!due) return "no_due_date";
  const int days = tessarel::wholeLocalDaysBetween(*due, now);
  if (days <= 0) return "current";
  if (days <= 30) return "d1_30";
  if (days <= 60) return "d31_60";
  if (days <= 90) return "d61_90";
  return "d90_plus";
}

// Takes the exact keys arBucketKeyFor returns; "current", "no_due_date" and unknown keys are not
// overdue.
bool isOverdueBucketKey(std::string_view key) {
  return key == "d1_30" || key == "d31_60" || key == "d61_90" || key == "d90_plus";
}

std::vector<ArRegisterRow> arRegisterRows(const std::vector<CadixFinanceProjectInvoice>& invoices,
                                          const tessarel::DateTime& now) {
  std::vector<ArRegisterRow> rows;
  for (const CadixFinanceProjectInvoice& entry : invoices) {
    // Only cancelled invoices are dropped. Drafts and paid ones stay in the register with an empty
    // bucket key.
    if (isStatus(entry.invoice, "CANCELLED")) continue;
    rows.push_back({entry, arBucketKeyFor(entry.invoice, now)});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const ArRegisterRow& a, const ArRegisterRow& b) {
    const auto& dueA = a.entry.invoice.dueDate;
    const auto& dueB = b.entry.invoice.dueDate;
    // Two undated rows compare as equal, which std::sort's ordering rules require and which lets
    // the stable sort keep their order. Due dates of 5 May, none and 2 April come out as 2 April,
    // 5 May, none.
    if (!dueA || !dueB) return dueA.has_value() && !dueB.has_value();
    return dueA->microsecondsSinceEpoch() < dueB->microsecondsSinceEpoch();
  });
  return rows;
}

std::string arBucketChipLabel(std::string_view key) {
  if (key == "current") return "CURRENT";
  if (key == "d1_30") return "1\u201330";
  if (key == "d31_60") return "31\u201360";
  if (key == "d61_90") return "61\u201390";
  if (key == "d90_plus") return "90+";
  if (key == "no_due_date") return "NO DUE DATE";
  return tessarel::upperText(key);
}

// Draft is decided before paid, so a draft with a total of 0 reads DRAFT and not PAID. Rows from
// arRegisterRows always get a chip, because an open invoice there has a bucket key; a row put
// together otherwise may have none.
ArRowLook arRowLook(const ArRegisterRow& row) {
  const CadixFinanceInvoice& invoice = row.entry.invoice;
  ArRowLook look;
  look.outstanding = outstandingOf(invoice);
  look.draft = isStatus(invoice, "DRAFT");
  look.paid = !look.draft && look.outstanding <= 0;
  look.overdue = row.bucketKey && isOverdueBucketKey(*row.bucketKey);
  if (look.draft) {
    look.chip = "DRAFT";
  } else if (look.paid) {
    look.chip = "PAID";
    look.chipVariant = CadixChipVariant::ok;
  } else if (row.bucketKey) {
    look.chip = arBucketChipLabel(*row.bucketKey);
    look.chipVariant = look.overdue ? CadixChipVariant::bad : CadixChipVariant::mute;
  }
  return look;
}

std::string arRowProjectLabel(const CadixFinanceProjectInvoice& entry) {
  return entry.projectName.empty() ? entry.projectId : entry.projectName;
}

std::string invoiceCountText(std::int64_t count) {
  return std::to_string(count) + (count == 1 ? " invoice" : " invoices");
}

std::int64_t payablesTotal(const std::vector<CompanyPayableProject>& projects) {
  std::int64_t total = 0;
  for (const CompanyPayableProject& project : projects) total += project.payable;
  return total;
}

std::string paymentLogDate(const std::optional<tessarel::DateTime>& date) {
  // The dash covers both a missing date and one whose fields cannot be read.
  if (!date) return kNoDate;
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::dateTimeFieldsAsRead(*date);
  if (!fields) return kNoDate;
  return std::to_string(fields->day) + " " + std::string(tessarel::shortMonthName(fields->month));
}

std::string paymentInspectorDate(const tessarel::DateTime& date) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::dateTimeFieldsAsRead(date);
  if (!fields) return kNoDate;
  return std::to_string(fields->day) + " " + std::string(tessarel::shortMonthName(fields->month)) + " " +
         std::to_string(fields->year);
}

std::string paymentLogTitle(const CompanyPayment& payment) {
  if (payment.invoice.invoiceNumber.empty()) return payment.projectName;
  return payment.projectName + " \u00B7 " + payment.invoice.invoiceNumber;
}

std::string paymentDeleteText(const CompanyPayment& payment, std::string_view currencyCode) {
  // Without a number the sentence still reads well, as it then says "back off the invoice".
  const std::string invoice = payment.invoice.invoiceNumber.empty() ? "the invoice" : payment.invoice.invoiceNumber;
  return "This takes " + tessarel::Money::format(payment.amount, currencyCode) + " back off " + invoice +
         ", so the invoice owes that much again and the cash timeline loses the receipt. Payments cannot be edited "
         "\u2014 record it again to correct it.";
}

}  // namespace cadix
