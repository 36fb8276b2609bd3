/*
 * Converts customer quotes, their list rows and their status to and from JSON. The full quote and
 * the row have separate field lists, each used for both reading and writing, and the quote's list
 * also builds its field map. Reading starts from a default object and fills it field by field, so
 * a value that throws leaves the caller with no half-read record. A key that both forms share has
 * to be changed in both lists.
 */
#include "shared/src/models/customer_quote.h"

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The wire text is upper case and the printed name is the member's own. Input is upper-cased
// before the match, so "sent" and "SENT" both give sent. Unknown text such as "EXPIRED" gives
// draft and would be written back as "DRAFT", so a new status needs a member and a row here before
// records carrying it are read and saved.
constexpr auto kCustomerQuoteStatuses =
    wireTable<CustomerQuoteStatus>("CustomerQuoteStatus",
                                   {
                                       {CustomerQuoteStatus::draft, "DRAFT", "draft"},
                                       {CustomerQuoteStatus::sent, "SENT", "sent"},
                                       {CustomerQuoteStatus::accepted, "ACCEPTED", "accepted"},
                                       {CustomerQuoteStatus::declined, "DECLINED", "declined"},
                                       {CustomerQuoteStatus::superseded, "SUPERSEDED", "superseded"},
                                       {CustomerQuoteStatus::cancelled, "CANCELLED", "cancelled"},
                                   },
                                   {.fallback = CustomerQuoteStatus::draft});
// A quote and its row read their ids from "uid", else "id"; an absent revision is 1 and an absent creation now.
constexpr auto kCustomerQuoteFields = recordFields(
    field("id", &CustomerQuote::id, text.orElse("").noneAs(""), {.write = Write::always, .preferredKey = "uid"}),
    field("title", &CustomerQuote::title, text), field("notes", &CustomerQuote::notes, text),
    field("status", &CustomerQuote::status, wireValue<CustomerQuoteStatus>),
    field("customerName", &CustomerQuote::customerName, text),
    field("customerEmail", &CustomerQuote::customerEmail, text),
    field("revision", &CustomerQuote::revision, truncatedInteger.orElse(1)),
    field("totalAmount", &CustomerQuote::totalAmount, number), field("currency", &CustomerQuote::currency, text),
    field("taxRate", &CustomerQuote::taxRate, number), field("createdAt", &CustomerQuote::createdAt, date.orNow()),
    field("sentAt", &CustomerQuote::sentAt, date), field("respondedAt", &CustomerQuote::respondedAt, date),
    field("declineReason", &CustomerQuote::declineReason, text), field("link", &CustomerQuote::link, text),
    field("lineItems", &CustomerQuote::lineItems, recordList<LineItem>),
    field("files", &CustomerQuote::files, recordList<AssessmentFile>),
    field("images", &CustomerQuote::images, recordList<AssessmentImage>));

// These rows follow the quote's own list but leave out the notes, tax rate, link, line items,
// files and images. With {"uid": "a", "id": "b"} the id is "a"; with "id" alone it is "b". Keep
// the key choice the same as in the quote's list, or a row could not be matched to its quote by
// id.
constexpr auto kSummaryFields =
    recordFields(field("id", &CustomerQuoteSummary::id, text, {.preferredKey = "uid"}),
                 field("title", &CustomerQuoteSummary::title, text),
                 field("customerName", &CustomerQuoteSummary::customerName, text),
                 field("customerEmail", &CustomerQuoteSummary::customerEmail, text),
                 field("status", &CustomerQuoteSummary::status, wireValue<CustomerQuoteStatus>),
                 field("revision", &CustomerQuoteSummary::revision, truncatedInteger.orElse(1)),
                 field("totalAmount", &CustomerQuoteSummary::totalAmount, number),
                 field("currency", &CustomerQuoteSummary::currency, text),
                 field("createdAt", &CustomerQuoteSummary::createdAt, date.orNow()),
                 field("sentAt", &CustomerQuoteSummary::sentAt, date),
                 field("respondedAt", &CustomerQuoteSummary::respondedAt, date),
                 field("declineReason", &CustomerQuoteSummary::declineReason, text));

}  // namespace

CustomerQuoteStatus CustomerQuoteStatus::fromString(std::optional<std::string_view> text) {
  return kCustomerQuoteStatuses.parse(text);
}

std::span<const CustomerQuoteStatus> CustomerQuoteStatus::values() { return kCustomerQuoteStatuses.values(); }

std::string_view CustomerQuoteStatus::toJson() const { return kCustomerQuoteStatuses[*this].wire; }

std::string CustomerQuoteStatus::toString() const { return kCustomerQuoteStatuses.memberText(*this); }

// createdAt is not optional, so it needs a time from the start, while sentAt and respondedAt begin
// as none. The id begins as "", not as none.
CustomerQuote::CustomerQuote() : SkeletonModel(std::string()), createdAt(localNow()) {}

CustomerQuote CustomerQuote::fromJson(const Json& object) {
  CustomerQuote quote;
  // expectObject runs before any field is read, so a value that is no object is refused under the
  // name "CustomerQuote".
  readFields<kCustomerQuoteFields>(quote, expectObject(object, "CustomerQuote"));
  return quote;
}

Json CustomerQuote::toJson() const { return writeFields<kCustomerQuoteFields>(*this); }

// The map comes from the same list as the JSON, so a new field needs one entry to appear in both.
FieldMap CustomerQuote::toMap() const { return mapFields<kCustomerQuoteFields>(*this); }

// The row sets its own creation time because it does not share the quote's base class.
CustomerQuoteSummary::CustomerQuoteSummary() : createdAt(localNow()) {}

CustomerQuoteSummary CustomerQuoteSummary::fromJson(const Json& object) {
  CustomerQuoteSummary summary;
  readFields<kSummaryFields>(summary, expectObject(object, "CustomerQuoteSummary"));
  return summary;
}

Json CustomerQuoteSummary::toJson() const { return writeFields<kSummaryFields>(*this); }

}  // namespace tessarel
