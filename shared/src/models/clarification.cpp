#include "shared/src/models/clarification.h"

#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace {

void requireDate(const Json& object, std::string_view key) {
  const std::string text = requireString(object, key);
  try {
    (void)DateTime::parse(text);
  } catch (const DateFormatError&) {
    throw DateFormatError(text, std::string(key));
  }
}

std::optional<std::vector<std::string>> optionTexts(const Json& object) {
  const Json* value = findValue(object, "options");
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::string> texts;
  for (const Json& entry : *value) {
    if (entry.is_string()) texts.push_back(entry.get<std::string>());
  }
  return texts;
}

}  // namespace

Clarification Clarification::fromJson(const Json& object) {
  expectObject(object, "clarification");
  Clarification record;
  record.id = requireString(object, "id");
  record.kind = requireString(object, "kind");
  record.severity = readString(object, "severity").value_or("info");
  record.status = requireString(object, "status");
  (void)readString(object, "source");
  record.title = requireString(object, "title");
  record.context = readString(object, "context");
  record.interimAssumption = readString(object, "interimAssumption");
  record.options = optionTexts(object);
  record.multiSelect = readBool(object, "multiSelect").value_or(false);
  record.answer = readString(object, "answer");
  (void)readString(object, "linkedLineItemUID");
  (void)readString(object, "linkedSheet");
  requireDate(object, "createdAt");
  requireDate(object, "updatedAt");
  // Only its type matters: the answer time is not kept, so a text that is no date is accepted.
  (void)readString(object, "answeredAt");
  return record;
}

}  // namespace tessarel
