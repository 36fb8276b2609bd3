#include "shared/src/models/chat/pending_question.h"

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

PendingQuestion PendingQuestion::fromJson(const Json& object) {
  PendingQuestion question;
  question.id = readTextOr(object, "id");
  question.question = readTextOr(object, "question");
  if (const Json* options = readArray(object, "options")) {
    std::vector<std::string> texts;
    for (const Json& option : *options) {
      if (!option.is_string()) throw JsonTypeError("options", "text", jsonTypeName(option));
      texts.push_back(option.get<std::string>());
    }
    question.options = std::move(texts);
  }
  question.multiSelect = readBoolOr(object, "multi_select");
  question.header = readString(object, "header");
  question.context = readString(object, "context");
  return question;
}

}  // namespace tessarel
