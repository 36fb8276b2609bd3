#include "shared/src/models/contractor_quote.h"

#include <array>

#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/wire_table.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

constexpr auto kStatuses =
    wireTable<ContractorQuoteStatus>("ContractorQuoteStatus",
                                     {
                                         {ContractorQuoteStatus::open, "OPEN", "open"},
                                         {ContractorQuoteStatus::submitted, "SUBMITTED", "submitted"},
                                         {ContractorQuoteStatus::applied, "APPLIED", "applied"},
                                     },
                                     {.fallback = ContractorQuoteStatus::open});
}  // namespace

ContractorQuoteStatus ContractorQuoteStatus::fromString(std::optional<std::string_view> text) {
  return kStatuses.parse(text);
}

std::span<const ContractorQuoteStatus> ContractorQuoteStatus::values() { return kStatuses.values(); }

std::string_view ContractorQuoteStatus::toJson() const { return kStatuses[*this].wire; }

std::string ContractorQuoteStatus::toString() const { return kStatuses.memberText(*this); }

ContractorQuote ContractorQuote::fromJson(const Json& object) {
  expectObject(object, "ContractorQuote");
  ContractorQuote quote;
  quote.id = readEitherString(object, "uid", "id").value_or("");
  quote.contractorName = readString(object, "contractorName").value_or("");
  quote.contractorEmail = readString(object, "contractorEmail");
  quote.status = ContractorQuoteStatus::fromString(readString(object, "status"));
  quote.submittedAt = readDateField(object, "submittedAt");
  quote.appliedAt = readDateField(object, "appliedAt");
  quote.totalAmount = readDouble(object, "totalAmount");
  quote.notes = readString(object, "notes");
  quote.quoteLines = readValueList<QuoteLine>(object, "quoteLines");
  quote.contactUid = readEitherString(object, "contactUID", "contactUid");
  quote.inclusions = readString(object, "inclusions");
  quote.exclusions = readString(object, "exclusions");
  return quote;
}

Json ContractorQuote::toJson() const {
  Json object = {{"id", id.value_or("")}, {"contractorName", contractorName}};
  putIfSet(object, "contractorEmail", contractorEmail);
  object["status"] = status.toJson();
  writeField(object, "submittedAt", submittedAt);
  writeField(object, "appliedAt", appliedAt);
  putIfSet(object, "totalAmount", totalAmount);
  putIfSet(object, "notes", notes);
  writeRecordList(object, "quoteLines", quoteLines);
  putIfSet(object, "contactUID", contactUid);
  putIfSet(object, "inclusions", inclusions);
  putIfSet(object, "exclusions", exclusions);
  return object;
}

FieldMap ContractorQuote::toMap() const {
  return {{"id", fieldValue(id)},
          {"contractorName", contractorName},
          {"contractorEmail", fieldValue(contractorEmail)},
          {"status", status},
          {"submittedAt", fieldValue(submittedAt)},
          {"appliedAt", fieldValue(appliedAt)},
          {"totalAmount", fieldValue(totalAmount)},
          {"notes", fieldValue(notes)},
          {"quoteLines", quoteLines},
          {"contactUid", fieldValue(contactUid)},
          {"inclusions", fieldValue(inclusions)},
          {"exclusions", fieldValue(exclusions)}};
}

}  // namespace tessarel
