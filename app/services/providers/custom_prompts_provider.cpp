/*
 * Fetches the custom prompts and carries out the three writes through CustomPromptsApi. Reading
 * and writing meet only in the change records: loadCustomPrompts rebuilds on changes of the
 * customPrompt kind, and each write publishes one after its request succeeded, so no write edits
 * the list itself. The writes ask the container for the HTTP client on each call, while the load
 * watches it. Failures are logged and passed on; the writes pass a cancellation on without logging
 * it.
 */
#include "app/services/providers/custom_prompts_provider.h"

#include <exception>
#include <string>

#include "app/services/api/custom_prompts_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

namespace {

// Reads the exception being handled, so it may only be called from within a catch block.
void logWriteFailure(const std::string& operation) {
  logError(operation + ": error: " + describeException(std::current_exception()).text);
}

}  // namespace

platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> loadCustomPrompts(platform::Ref ref) {
  // Registered ahead of the first wait, so that a change published while the client or the list is
  // still loading counts too.
  platform::rebuildOnChange(ref, record_kinds::customPrompt);
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  logInfo("customPromptsProvider: fetching custom prompts");
  // The client is a parameter and not a capture: parameters are kept in the coroutine's frame,
  // whereas captures live in the lambda object, which is gone at the end of this statement while
  // the request may still be waiting.
  platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> listing =
      [](std::shared_ptr<HttpClientWrapper> client) -> platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> {
    platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> asking = CustomPromptsApi(client).listCustomPrompts();
    co_return co_await asking;
  }(client);
  // Waiting through failureOf leaves the result in listing, so it can be logged and then returned
  // below.
  const std::exception_ptr failure = co_await platform::failureOf(listing);
  if (!failure) {
    logInfo("customPromptsProvider: fetched " + std::to_string(listing.get().size()) + " custom prompts");
    co_return listing.get();
  }
  // Once the ref is no longer mounted the failure is not logged, but it is still rethrown.
  if (ref.mounted()) {
    logError("customPromptsProvider: error fetching custom prompts: " + describeException(failure).text);
  }
  std::rethrow_exception(failure);
}

const platform::FutureProvider<std::vector<std::shared_ptr<CustomPrompt>>> customPromptsProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<CustomPrompt>>>(
        "customPromptsProvider", [](platform::Ref& ref) { return loadCustomPrompts(ref); })
        // Kept alive, it would go on retrying a failed fetch with nobody watching: a failure is the list's error,
        // and the views offer "Retry".
        .noRetry();

platform::Future<CustomPrompt> createCustomPrompt(platform::ProviderContainer& container, std::string content,
                                                  std::string name) {
  logInfo("createCustomPrompt: name=" + name);
  try {
    auto clientLoad = container.future(httpClientControllerProvider);
    CustomPromptsApi api(co_await clientLoad);
    // The API takes the name first, the functions here the content first. Both are strings, so the
    // compiler would not notice a swap.
    auto creating = api.createCustomPrompt(std::move(name), std::move(content));
    const Json reply = co_await creating;
    // Made, whether or not its record can be read from the reply.
    const Json* id = reply.is_object() ? findValue(reply, "id") : nullptr;
    // A reply without a string id, such as {"id": 7}, is announced with an empty id. That is
    // enough for loadCustomPrompts, which names only the kind. fromJson comes afterwards because
    // it may throw.
    platform::publishChange(container,
                            {record_kinds::customPrompt, id && id->is_string() ? id->get<std::string>() : std::string()});
    co_return CustomPrompt::fromJson(reply);
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    logWriteFailure("createCustomPrompt");
    // A bare throw passes on the same exception with its type, from which saveCustomPrompt makes
    // its text.
    throw;
  }
}

platform::Future<void> updateCustomPrompt(platform::ProviderContainer& container, std::string id, std::string content,
                                          std::string name) {
  logInfo("updateCustomPrompt: id=" + id);
  try {
    auto clientLoad = container.future(httpClientControllerProvider);
    CustomPromptsApi api(co_await clientLoad);
    // The id is copied, since the change published after the wait names it; name and content are
    // not needed again and are moved.
    auto updating = api.updateCustomPrompt(id, std::move(name), std::move(content));
    co_await updating;
    platform::publishChange(container, {record_kinds::customPrompt, id});
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    logWriteFailure("updateCustomPrompt");
    throw;
  }
}

platform::Future<void> deleteCustomPrompt(platform::ProviderContainer& container, std::string id) {
  logInfo("deleteCustomPrompt: id=" + id);
  try {
    auto clientLoad = container.future(httpClientControllerProvider);
    CustomPromptsApi api(co_await clientLoad);
    auto deleting = api.deleteCustomPrompt(id);
    co_await deleting;
    // Reached only when the request went through, so a failed delete announces nothing and causes
    // no new fetch. Unlike the update, the record carries a third value, true.
    platform::publishChange(container, {record_kinds::customPrompt, id, true});
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    logWriteFailure("deleteCustomPrompt");
    throw;
  }
}

}  // namespace tessarel
