#include "shared/src/models/chat/pending_question.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// Every "options" element must be a text. The source is always askUser.
constexpr auto kPendingQuestionFields = recordFields(
    field("id", &PendingQuestion::id, text), field("question", &PendingQuestion::question, text),
    field("options", &PendingQuestion::options, textList), field("multi_select", &PendingQuestion::multiSelect, flag),
    field("header", &PendingQuestion::header, text), field("context", &PendingQuestion::context, text));

}  // namespace

PendingQuestion PendingQuestion::fromJson(const Json& object) {
  PendingQuestion question;
  readFields<kPendingQuestionFields>(question, object);
  return question;
}

}  // namespace tessarel
