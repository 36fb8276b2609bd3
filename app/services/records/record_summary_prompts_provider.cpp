/*
 * Fetches the summary prompts with the current HTTP client and works out how each prompt's card
 * looks. The provider at the end wraps the fetch for its watchers; the look depends only on a
 * prompt's name, title and place in the list.
 */
#include "app/services/records/record_summary_prompts_provider.h"

#include <array>

#include "app/services/api/record_summary_prompts_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"

namespace tessarel {

// `ref` is taken by value so that the coroutine holds its own copy across its waits, while the
// provider's lambda receives only a reference.
platform::Future<std::vector<std::shared_ptr<RecordSummaryPrompt>>> recordSummaryPrompts(platform::Ref ref) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<std::vector<std::shared_ptr<RecordSummaryPrompt>>> listing =
      RecordSummaryPromptsApi(client).listSummaryPrompts();
  co_return co_await listing;
}

SummaryPromptVisual summaryPromptVisual(std::string_view name, std::size_t position) {
  // Known names are matched exactly and ignore `position`, yet they still use up a place in the
  // list.
  if (name == kDefaultSummaryPromptName) return {SummaryPromptAccent::blue, SummaryPromptIcon::summary};
  if (name == "record_summary_action_items") return {SummaryPromptAccent::emerald, SummaryPromptIcon::actionItems};
  if (name == "record_summary_client_brief") return {SummaryPromptAccent::indigo, SummaryPromptIcon::clientBrief};
  static constexpr std::array kCycle{SummaryPromptAccent::blue,     SummaryPromptAccent::emerald,
                                     SummaryPromptAccent::indigo,   SummaryPromptAccent::amber,
                                     SummaryPromptAccent::blueGrey, SummaryPromptAccent::deepOrange};
  // With known prompts at places 0 to 2, an unknown one at 3 gets amber, and one at 7 gets 7 % 6 =
  // 1, emerald, so a colour can appear twice.
  return {kCycle[position % kCycle.size()], SummaryPromptIcon::shared};
}

const std::string& summaryPromptTitle(const RecordSummaryPrompt& prompt) {
  // Returns a reference into `prompt`, which must outlive its use.
  return prompt.title.empty() ? prompt.name : prompt.title;
}

const platform::FutureProvider<std::vector<std::shared_ptr<RecordSummaryPrompt>>> recordSummaryPromptsProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<RecordSummaryPrompt>>>(
        "recordSummaryPromptsProvider", [](platform::Ref& ref) { return recordSummaryPrompts(ref); })
        .autoDispose();

}  // namespace tessarel
