#include "shared/src/models/customer_quote.h"

#include <array>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/wire_table.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

constexpr auto kStatuses =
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
// The fields a quote and its row share, in the order both read them.
template <class Quote>
void readCommon(Quote& quote, const Json& object) {
  quote.id = readEitherString(object, "uid", "id").value_or("");
  quote.title = readString(object, "title").value_or("");
  quote.status = CustomerQuoteStatus::fromString(readString(object, "status"));
  quote.customerName = readString(object, "customerName").value_or("");
  quote.customerEmail = readString(object, "customerEmail");
  quote.revision = readTruncatedInt(object, "revision").value_or(1);
  quote.totalAmount = readDouble(object, "totalAmount");
  quote.currency = readString(object, "currency");
  quote.createdAt = readDateField(object, "createdAt").value_or(localNow());
  quote.sentAt = readDateField(object, "sentAt");
  quote.respondedAt = readDateField(object, "respondedAt");
  quote.declineReason = readString(object, "declineReason");
}

}  // namespace

CustomerQuoteStatus CustomerQuoteStatus::fromString(std::optional<std::string_view> text) {
  return kStatuses.parse(text);
}

std::span<const CustomerQuoteStatus> CustomerQuoteStatus::values() { return kStatuses.values(); }

std::string_view CustomerQuoteStatus::toJson() const { return kStatuses[*this].wire; }

std::string CustomerQuoteStatus::toString() const { return kStatuses.memberText(*this); }

CustomerQuote::CustomerQuote() : SkeletonModel(std::string()), createdAt(localNow()) {}

CustomerQuote CustomerQuote::fromJson(const Json& object) {
  expectObject(object, "CustomerQuote");
  CustomerQuote quote;
  readCommon(quote, object);
  quote.notes = readString(object, "notes");
  quote.taxRate = readDouble(object, "taxRate");
  quote.link = readString(object, "link");
  quote.lineItems = readRecordList<LineItem>(object, "lineItems");
  quote.files = readRecordList<AssessmentFile>(object, "files");
  quote.images = readRecordList<AssessmentImage>(object, "images");
  return quote;
}

Json CustomerQuote::toJson() const {
  Json object = {{"id", id.value_or("")}, {"title", title}};
  putIfSet(object, "notes", notes);
  object["status"] = status.toJson();
  object["customerName"] = customerName;
  putIfSet(object, "customerEmail", customerEmail);
  object["revision"] = revision;
  putIfSet(object, "totalAmount", totalAmount);
  putIfSet(object, "currency", currency);
  putIfSet(object, "taxRate", taxRate);
  object["createdAt"] = createdAt.toIso8601Utc();
  writeField(object, "sentAt", sentAt);
  writeField(object, "respondedAt", respondedAt);
  putIfSet(object, "declineReason", declineReason);
  putIfSet(object, "link", link);
  writeRecordList(object, "lineItems", lineItems);
  writeRecordList(object, "files", files);
  writeRecordList(object, "images", images);
  return object;
}

FieldMap CustomerQuote::toMap() const {
  return {{"id", fieldValue(id)},
          {"title", title},
          {"notes", fieldValue(notes)},
          {"status", status},
          {"customerName", customerName},
          {"customerEmail", fieldValue(customerEmail)},
          {"revision", revision},
          {"totalAmount", fieldValue(totalAmount)},
          {"currency", fieldValue(currency)},
          {"taxRate", fieldValue(taxRate)},
          {"createdAt", createdAt},
          {"sentAt", fieldValue(sentAt)},
          {"respondedAt", fieldValue(respondedAt)},
          {"declineReason", fieldValue(declineReason)},
          {"link", fieldValue(link)},
          {"lineItems", lineItems},
          {"files", files},
          {"images", images}};
}

CustomerQuoteSummary::CustomerQuoteSummary() : createdAt(localNow()) {}

CustomerQuoteSummary CustomerQuoteSummary::fromJson(const Json& object) {
  expectObject(object, "CustomerQuoteSummary");
  CustomerQuoteSummary summary;
  readCommon(summary, object);
  return summary;
}

Json CustomerQuoteSummary::toJson() const {
  Json object = {{"id", id}, {"title", title}, {"customerName", customerName}};
  putIfSet(object, "customerEmail", customerEmail);
  object["status"] = status.toJson();
  object["revision"] = revision;
  putIfSet(object, "totalAmount", totalAmount);
  putIfSet(object, "currency", currency);
  object["createdAt"] = createdAt.toIso8601Utc();
  writeField(object, "sentAt", sentAt);
  writeField(object, "respondedAt", respondedAt);
  putIfSet(object, "declineReason", declineReason);
  return object;
}

}  // namespace tessarel
