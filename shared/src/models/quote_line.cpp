#include "shared/src/models/quote_line.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// Ids are read from "uid", else "id", and written as "id". An absent "isAdHoc" follows from the source (fromJson).
constexpr auto kQuoteLineFields = recordFields(
    field("id", &QuoteLine::id, text.orElse("").noneAs(""), {.write = Write::always, .preferredKey = "uid"}),
    field("sourceLineItemId", &QuoteLine::sourceLineItemId, text, {.preferredKey = "sourceLineItemUID"}),
    field("unitPrice", &QuoteLine::unitPrice, number), field("quantity", &QuoteLine::quantity, number),
    field("totalPrice", &QuoteLine::totalPrice, number), field("notes", &QuoteLine::notes, text),
    field("name", &QuoteLine::name, text), field("description", &QuoteLine::description, text),
    field("unit", &QuoteLine::unit, text), field("isAdHoc", &QuoteLine::isAdHoc, flag));

}  // namespace

QuoteLine QuoteLine::fromJson(const Json& object) {
  QuoteLine line;
  readFields<kQuoteLineFields>(line, expectObject(object, "QuoteLine"));
  // A line without the flag is ad hoc exactly when it prices no scope line item.
  if (!findValue(object, "isAdHoc")) line.isAdHoc = line.sourceLineItemId.empty();
  return line;
}

Json QuoteLine::toJson() const { return writeFields<kQuoteLineFields>(*this); }

FieldMap QuoteLine::toMap() const { return mapFields<kQuoteLineFields>(*this); }

}  // namespace tessarel
