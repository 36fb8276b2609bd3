#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

class HttpClientWrapper;
class HttpResponse;
class Policy;
class S3Object;

using PolicyList = std::vector<std::shared_ptr<Policy>>;

// The signed-in user's insurance policies, from GET "/go-api/policies" (empty, with no request, while nobody is
// signed in; built again when the user changes). Every change is sent, then the list is invalidated and fetched
// again. Failures are std::runtime_error "Exception: " + "Failed to ... : " + the cause's text. Main loop only; a
// change that completes after disposal invalidates nothing.
class PolicyNotifier : public platform::AsyncNotifier<PolicyList>, public std::enable_shared_from_this<PolicyNotifier> {
 public:
  [[nodiscard]] platform::Future<PolicyList> build() override;

  // PATCH {"name", "description"}, both always.
  [[nodiscard]] platform::Future<void> updatePolicy(std::shared_ptr<Policy> policy, std::string name,
                                                    std::string description);
  // Uploads the bytes to their content address, registers them in the user's file library (a failed registration
  // does not stop it), then POSTs {"bucket", "key", "contentType", "size", "fileHash"} to the policy's documents.
  [[nodiscard]] platform::Future<void> addDocumentToPolicy(PlatformFile file, std::shared_ptr<Policy> policy);
  [[nodiscard]] platform::Future<void> removeDocumentFromPolicy(std::shared_ptr<S3Object> document,
                                                                std::shared_ptr<Policy> policy);

 private:
  using Self = std::weak_ptr<PolicyNotifier>;
  using Send = std::function<platform::Future<HttpResponse>(HttpClientWrapper& client)>;
  // Sends one change, then reloads the list; a failure is `failurePrefix` and its cause.
  [[nodiscard]] static platform::Future<void> changing(platform::Ref ref, Send send, std::string failurePrefix);
  [[nodiscard]] static platform::Future<PolicyList> fetching(platform::Ref ref);
  [[nodiscard]] static platform::Future<void> adding(Self self, platform::Ref ref, PlatformFile file,
                                                     std::shared_ptr<Policy> policy);
};

// Disposed when nothing watches it.
extern const platform::AsyncNotifierProvider<PolicyNotifier> policyProvider;

// "policyByIdProvider(<id>)": the listed policy with that id, or null; loading and failing with the list.
[[nodiscard]] platform::Future<std::shared_ptr<Policy>> policyById(platform::Ref ref, std::string id);
extern const platform::FutureProviderFamily<std::shared_ptr<Policy>, std::string> policyByIdProvider;

}  // namespace tessarel
