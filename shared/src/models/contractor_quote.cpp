#include "shared/src/models/contractor_quote.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// An unknown status becomes open and its text is not kept, so a quote read with such a status is
// written back as "OPEN".
constexpr auto kContractorQuoteStatuses =
    wireTable<ContractorQuoteStatus>("ContractorQuoteStatus",
                                     {
                                         {ContractorQuoteStatus::open, "OPEN", "open"},
                                         {ContractorQuoteStatus::submitted, "SUBMITTED", "submitted"},
                                         {ContractorQuoteStatus::applied, "APPLIED", "applied"},
                                     },
                                     {.fallback = ContractorQuoteStatus::open});
}  // namespace

ContractorQuoteStatus ContractorQuoteStatus::fromString(std::optional<std::string_view> text) {
  return kContractorQuoteStatuses.parse(text);
}

std::span<const ContractorQuoteStatus> ContractorQuoteStatus::values() { return kContractorQuoteStatuses.values(); }

std::string_view ContractorQuoteStatus::toJson() const { return kContractorQuoteStatuses[*this].wire; }

std::string ContractorQuoteStatus::toString() const { return kContractorQuoteStatuses.memberText(*this); }

namespace {

// The contact is read from "contactUID", else "contactUid", written as "contactUID" and mapped as "contactUid".
constexpr auto kContractorQuoteFields = recordFields(
    field("id", &ContractorQuote::id, text.orElse("").noneAs(""), {.write = Write::always, .preferredKey = "uid"}),
    field("contractorName", &ContractorQuote::contractorName, text),
    field("contractorEmail", &ContractorQuote::contractorEmail, text),
    field("status", &ContractorQuote::status, wireValue<ContractorQuoteStatus>),
    field("submittedAt", &ContractorQuote::submittedAt, date), field("appliedAt", &ContractorQuote::appliedAt, date),
    field("totalAmount", &ContractorQuote::totalAmount, number), field("notes", &ContractorQuote::notes, text),
    field("quoteLines", &ContractorQuote::quoteLines, valueList<QuoteLine>),
    field("contactUID", &ContractorQuote::contactUid, text, {.otherKey = "contactUid", .name = "contactUid"}),
    field("inclusions", &ContractorQuote::inclusions, text), field("exclusions", &ContractorQuote::exclusions, text));

}  // namespace

// The preferred keys win when both spellings are present: "uid" of "q1" beside "id" of "q2" gives
// the id "q1". A throw while reading leaves the caller with no half-filled quote.
ContractorQuote ContractorQuote::fromJson(const Json& object) {
  ContractorQuote quote;
  readFields<kContractorQuoteFields>(quote, expectObject(object, "ContractorQuote"));
  return quote;
}

// Keys are normalised on the way out: an id that came in as "uid" leaves as "id", and a contact
// read from "contactUid" leaves as "contactUID".
Json ContractorQuote::toJson() const { return writeFields<kContractorQuoteFields>(*this); }

// The contact's key here differs in case from the one toJson writes, so code that looks it up must
// know which of the two forms it holds.
FieldMap ContractorQuote::toMap() const { return mapFields<kContractorQuoteFields>(*this); }

}  // namespace tessarel
