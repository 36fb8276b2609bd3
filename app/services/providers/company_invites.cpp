/*
 * Lists the company invitations of the signed-in user and sends the answer to one of them.
 * loadPendingInvites feeds pendingInvitesProvider; respondToInvite posts the answer first and only
 * then invalidates that provider and, after an accept, refreshes companyProvider. The container is
 * used again after each wait, so it must outlive the returned future's work.
 */
#include "app/services/providers/company_invites.h"

#include <utility>

#include "app/services/providers/company_provider.h"
#include "platform/http/url_encoding.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<UserRole>>> loadPendingInvites(platform::Ref ref) {
  // The user id is watched, not just read, which is what makes a change of user run this load
  // again.
  if (!hasAuthControllerSeam() || !authControllerSeam().watchSignedInUserId(ref)) co_return {};
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = ref.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = listReplyUnder<UserRole>(
      client->get(goApiUrl("/go-api/user-roles/pending-invites"), "pending-invites"), "invites");
  co_return co_await listing;
}

platform::Future<void> respondToInvite(platform::ProviderContainer& container, std::string inviteId, bool accept,
                                       std::function<void()> onAnswered) {
  // The word serves twice, as the last path segment and as the request's label: accepting invite
  // 42 posts to "/go-api/user-roles/42/accept".
  const std::string action = accept ? "accept" : "decline";
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = container.future(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<HttpResponse> sending = client->post(
      goApiUrl("/go-api/user-roles/" + platform::encodePathSegment(inviteId) + "/" + action), std::nullopt, action);
  const HttpResponse response = co_await sending;
  // A 204 passes; a 302 or a 404 throws here, before the callback and the reloads.
  if (response.statusCode() < 200 || response.statusCode() > 299) {
    throw ApiError("Server responded with " + std::to_string(response.statusCode()));
  }
  if (onAnswered) onAnswered();
  container.invalidate(pendingInvitesProvider);
  if (!accept) co_return;
  // The refresh puts a failed load into the company's state instead of raising it, so an accept
  // the backend took does not fail because of it.
  platform::Future<void> refreshing = container.notifier(companyProvider).refresh();
  co_await refreshing;
}

const platform::FutureProvider<std::vector<std::shared_ptr<UserRole>>> pendingInvitesProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<UserRole>>>("pendingInvitesProvider", [](platform::Ref& ref) {
      return loadPendingInvites(ref);
    }).autoDispose();

}  // namespace tessarel
