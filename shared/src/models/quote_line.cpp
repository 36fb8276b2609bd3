#include "shared/src/models/quote_line.h"

#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

QuoteLine QuoteLine::fromJson(const Json& object) {
  expectObject(object, "QuoteLine");
  QuoteLine line;
  line.id = readEitherString(object, "uid", "id").value_or("");
  line.sourceLineItemId = readEitherString(object, "sourceLineItemUID", "sourceLineItemId").value_or("");
  line.unitPrice = readDouble(object, "unitPrice");
  line.quantity = readDouble(object, "quantity");
  line.totalPrice = readDouble(object, "totalPrice");
  line.notes = readString(object, "notes");
  line.name = readString(object, "name");
  line.description = readString(object, "description");
  line.unit = readString(object, "unit");
  line.isAdHoc = readBool(object, "isAdHoc").value_or(line.sourceLineItemId.empty());
  return line;
}

Json QuoteLine::toJson() const {
  Json object = {{"id", id.value_or("")}, {"sourceLineItemId", sourceLineItemId}};
  putIfSet(object, "unitPrice", unitPrice);
  putIfSet(object, "quantity", quantity);
  putIfSet(object, "totalPrice", totalPrice);
  putIfSet(object, "notes", notes);
  putIfSet(object, "name", name);
  putIfSet(object, "description", description);
  putIfSet(object, "unit", unit);
  object["isAdHoc"] = isAdHoc;
  return object;
}

FieldMap QuoteLine::toMap() const {
  return {{"id", fieldValue(id)},
          {"sourceLineItemId", sourceLineItemId},
          {"unitPrice", fieldValue(unitPrice)},
          {"quantity", fieldValue(quantity)},
          {"totalPrice", fieldValue(totalPrice)},
          {"notes", fieldValue(notes)},
          {"name", fieldValue(name)},
          {"description", fieldValue(description)},
          {"unit", fieldValue(unit)},
          {"isAdHoc", isAdHoc}};
}

}  // namespace tessarel
