/*
 * Decodes a summary prompt, refusing a non-object before any key is read; a missing text becomes
 * "".
 */
#include "app/services/api/record_summary_prompt.h"

namespace tessarel {

RecordSummaryPrompt RecordSummaryPrompt::fromJson(const Json& object) {
  expectObject(object, "RecordSummaryPrompt");
  return RecordSummaryPrompt{readString(object, "name").value_or(""), readString(object, "title").value_or(""),
                             readString(object, "description").value_or("")};
}

}  // namespace tessarel
