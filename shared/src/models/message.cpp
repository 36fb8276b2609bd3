#include "shared/src/models/message.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// "metadata" takes an object or its JSON text and never fails; it is written as JSON text, when not empty.
constexpr auto kMessageFields =
    recordFields(kRequiredId, kDateFieldsWhenSet, field("content", &Message::content, text),
                 field("sender", &Message::sender, text), field("messageType", &Message::messageType, text),
                 field("photoIds", &Message::photoIds, textList), field("metadata", &Message::metadata, objectAsText));

}  // namespace

Message Message::fromJson(const Json& object) {
  Message message("");
  readFields<kMessageFields>(message, expectObject(object, "Message"));
  return message;
}

Json Message::toJson() const { return writeFields<kMessageFields>(*this); }

FieldMap Message::toMap() const { return mapFields<kMessageFields>(*this); }

}  // namespace tessarel
