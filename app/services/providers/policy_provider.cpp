/*
 * Fetches the policy list as notifier state and sends the edits that change it. The public methods
 * do little more than build a URL or body and start a static coroutine, which works on its own
 * copy of the Ref and so can go on after the call has returned. Inside, the work runs as an inner
 * `attempt` whose failure is examined once, in one place, where it gets its text. A name or
 * description edit and a document removal share `changing`, while adding a document has a path of
 * its own because it uploads first. Single policies are looked up in the same list, without a
 * request of their own.
 */
#include "app/services/providers/policy_provider.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/user_files_api.h"

namespace tessarel {

namespace {

using platform::Future;

std::string policyUrl(const std::shared_ptr<Policy>& policy, std::string_view tail = {}) {
  // A null policy or a missing id counts as an empty id rather than being dereferenced. Only the
  // id is encoded here; `tail` is appended as it stands, so a caller must encode any id inside it.
  const std::string id = policy && policy->id ? *policy->id : "";
  return goApiUrl("/go-api/policies/" + platform::encodePathSegment(id) + std::string(tail));
}

// The error of this state: its printed form is "Exception: " and the message.
std::runtime_error failed(const std::string& prefix, const std::exception_ptr& cause) {
  return std::runtime_error("Exception: " + prefix + describeException(cause).text);
}

Future<std::shared_ptr<HttpClientWrapper>> clientOf(platform::Ref ref) {
  auto loading = ref.future(httpClientProvider);
  co_return co_await loading;
}

// Drops the response but not a failure: an exception from the request still leaves through the
// co_await.
Future<void> sent(Future<HttpResponse> sending) { (void)co_await sending; }

// A change was sent: the list is fetched again, if anyone still holds it.
void reloadList(platform::Ref ref) {
  // By now the server has taken the change, so an exception from the invalidation must not make
  // the finished change look failed.
  try {
    ref.invalidateSelf();
  } catch (const std::exception&) {
  }
}

std::string extensionOf(const std::string& name) {
  // The text after the last dot: "deed.old.pdf" gives "pdf", while "scan" and "scan." both give an
  // empty string.
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

Future<void> registering(std::shared_ptr<HttpClientWrapper> client, UserFileRegistration file) {
  // Only ApiError is absorbed. Any other exception passes on to `adding` and ends it before the
  // document is posted.
  try {
    auto registration = UserFilesApi(std::move(client)).registerUserFile(std::move(file));
    (void)co_await registration;
  } catch (const ApiError&) {
    // Logged by the client; the document is attached all the same.
  }
}

}  // namespace

// A failed fetch is the list's error at once: the policy page offers "Retry" rather than waiting out retries.
const platform::AsyncNotifierProvider<PolicyNotifier> policyProvider =
    platform::AsyncNotifierProvider<PolicyNotifier>("policyProvider").autoDispose().noRetry();

Future<PolicyList> PolicyNotifier::build() {
  // `watch` ties the list to the user; `adding` uses `read` instead, since a single action needs
  // the user only once.
  if (!ref().watch(signedInUserProvider)) return Future<PolicyList>::ready(PolicyList());
  return fetching(ref());
}

Future<PolicyList> PolicyNotifier::fetching(platform::Ref ref) {
  // The lambda takes `ref` as a parameter, not as a capture: parameters are moved into the
  // coroutine's frame, whereas captures would die with the temporary lambda at the end of this
  // statement.
  Future<PolicyList> attempt = [](platform::Ref ref) -> Future<PolicyList> {
    auto client = clientOf(ref);
    auto getting = (co_await client)->get(goApiUrl("/go-api/policies"));
    const HttpResponse response = co_await getting;
    co_return decodeObjectsUnder<Policy>(replyObject(response, "policies"), "policies");
  }(std::move(ref));
  // Gives the exception as a value, null on success; `attempt` is kept because its result is taken
  // from it afterwards.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  throw failed("Failed to fetch policies: ", failure);
}

Future<void> PolicyNotifier::updatePolicy(std::shared_ptr<Policy> policy, std::string name, std::string description) {
  Json body = Json::object();
  body["name"] = std::move(name);
  body["description"] = std::move(description);
  // URL and body are captured by value because the request is built only after the client has been
  // awaited, when the locals here may be gone.
  return changing(
      ref(), [url = policyUrl(policy), body](HttpClientWrapper& client) { return client.patch(url, body); },
      "Failed to update policy: ");
}

Future<void> PolicyNotifier::addDocumentToPolicy(PlatformFile file, std::shared_ptr<Policy> policy) {
  return adding(weak_from_this(), ref(), std::move(file), std::move(policy));
}

Future<void> PolicyNotifier::adding(Self self, platform::Ref ref, PlatformFile file, std::shared_ptr<Policy> policy) {
  Future<void> attempt = [](platform::Ref ref, PlatformFile file, std::shared_ptr<Policy> policy) -> Future<void> {
    // Thrown inside the attempt, so it is logged and prefixed below like a failed upload, and
    // nothing has been uploaded yet.
    if (!ref.read(signedInUserProvider)) throw std::runtime_error("Exception: User not authenticated");
    auto uploading =
        BaseUploadService::uploadFileBytesToS3(file, BaseUploadService::getContentType(extensionOf(file.name())));
    // The upload comes first because the registration and the final POST both carry the bucket,
    // key, content type and size it returns.
    const UploadedS3Data upload = co_await uploading;
    auto client = clientOf(ref);
    const std::shared_ptr<HttpClientWrapper> http = co_await client;
    auto entering = registering(http, {.name = file.name(),
                                       .bucket = upload.bucket,
                                       .key = upload.key,
                                       .contentType = upload.contentType,
                                       .size = upload.size});
    co_await entering;
    Json body = Json::object();
    body["bucket"] = upload.bucket;
    body["key"] = upload.key;
    body["contentType"] = upload.contentType;
    body["size"] = upload.size;
    body["fileHash"] = upload.fileHash;
    auto posting = sent(http->post(policyUrl(policy, "/documents"), std::move(body)));
    co_await posting;
  }(ref, std::move(file), std::move(policy));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) {
    // A cancellation is passed on unchanged, so it is neither logged nor reported as a failed add.
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    const std::string text = describeException(failure).text;
    logError("Failed to add document to policy: " + text);
    throw std::runtime_error("Exception: Failed to add document to policy: " + text);
  }
  logInfo("Policy document updated successfully");
  // `self` is weak, so a long upload does not keep the notifier alive; once it is gone there is no
  // list to reload.
  if (!self.expired()) reloadList(ref);
}

Future<void> PolicyNotifier::removeDocumentFromPolicy(std::shared_ptr<S3Object> document,
                                                      std::shared_ptr<Policy> policy) {
  // With policy "p1" and document "d2" the request is DELETE "/go-api/policies/p1/documents/d2".
  const std::string documentId = document && document->id ? *document->id : "";
  return changing(
      ref(),
      [url = policyUrl(policy, "/documents/" + platform::encodePathSegment(documentId))](HttpClientWrapper& client) {
        return client.delete_(url);
      },
      "Failed to remove document from policy: ");
}

Future<void> PolicyNotifier::changing(platform::Ref ref, Send send, std::string failurePrefix) {
  Future<void> attempt = [](platform::Ref ref, Send send) -> Future<void> {
    auto client = clientOf(ref);
    const std::shared_ptr<HttpClientWrapper> http = co_await client;
    // `send` gets a plain reference, so `http` must stay in this frame until the request has
    // finished.
    auto sending = sent(send(*http));
    co_await sending;
  }(ref, std::move(send));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) {
    reloadList(ref);
    co_return;
  }
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  throw failed(failurePrefix, failure);
}

Future<std::shared_ptr<Policy>> policyById(platform::Ref ref, std::string id) {
  auto listing = ref.watchFuture(policyProvider);
  const PolicyList policies = co_await listing;
  // The first match wins. A policy without an id equals no string, not even an empty one, and an
  // unknown id ends in null rather than an error.
  for (const auto& policy : policies) {
    if (policy && policy->id == id) co_return policy;
  }
  co_return nullptr;
}

// `policyById` takes the id by value, as its coroutine may still need it after the reference
// passed here has ended.
const platform::FutureProviderFamily<std::shared_ptr<Policy>, std::string> policyByIdProvider =
    platform::FutureProviderFamily<std::shared_ptr<Policy>, std::string>(
        "policyByIdProvider", [](platform::Ref& ref, const std::string& id) { return policyById(ref, id); })
        .noRetry();

}  // namespace tessarel
