/*
 * Lists the summary prompts with a single GET; listReplyUnder takes the pending response and
 * builds the shared RecordSummaryPrompt objects from the array under "prompts".
 */
#include "app/services/api/record_summary_prompts_api.h"

#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

RecordSummaryPromptsApi::RecordSummaryPromptsApi(std::shared_ptr<HttpClientWrapper> client)
    : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<RecordSummaryPrompt>>> RecordSummaryPromptsApi::listSummaryPrompts() {
  return listReplyUnder<RecordSummaryPrompt>(
      client_->get(goApiUrl("/go-api/records/summary-prompts"), "listRecordSummaryPrompts"), "prompts");
}

}  // namespace tessarel
