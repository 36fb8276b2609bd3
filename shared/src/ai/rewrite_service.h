#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// Asks the backend to rewrite a user's text (a name, a description, an explanation): the one entry point of every
// AI rewrite action of the edit dialogs. It holds the caller's provider container, through which it reads the
// signed-in user's HTTP client when a rewrite starts; cheap to make per call. Main loop only.
class RewriteService {
 public:
  static constexpr const char* kRewritePath = "/go-api/ai/rewrite";
  static constexpr std::chrono::milliseconds kTimeout = std::chrono::seconds(60);
  static constexpr const char* kStartedMessage = "Rewriting text with AI...";
  static constexpr const char* kCompletedMessage = "Rewrite completed";

  using Progress = std::function<void(const std::string& message)>;

  // `container` must outlive the calls' start; a call under way does not need it (nor the service).
  explicit RewriteService(platform::ProviderContainer& container) : container_(&container) {}

  // A service bound to `container`, complete at once.
  [[nodiscard]] static platform::Future<RewriteService> withWidgetRef(platform::ProviderContainer& container);

  // The rewritten text, trimmed. A blank `text` completes at once as it came, with no request and no progress.
  // Otherwise `progress` hears kStartedMessage, the trimmed text is posted to kRewritePath as {"text": ...} (60 s,
  // never repeated once it may have reached the server) and `progress` hears kCompletedMessage before the call
  // completes. Fails with the HTTP client's errors, "Unexpected rewrite response" for a reply that is no JSON
  // object (an empty body too) and "Rewrite returned empty result" for a blank or missing "rewrittenText"; each is
  // logged as the error "❌ Text rewrite error: " and its text and passed on as it is. When `cancellation` fires
  // the call fails with CancelledError, logs nothing and reports no more progress, so a view may pass its scope's
  // token and go.
  [[nodiscard]] platform::Future<std::string> rewriteText(std::string text, Progress progress,
                                                          platform::CancellationToken cancellation = {}) const;

 private:
  platform::ProviderContainer* container_;
};

}  // namespace tessarel
