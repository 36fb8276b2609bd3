/*
 * Builds the callbacks that a share dialog calls for links, e-mail and roster changes, and runs
 * them against the server. The link and e-mail callbacks share one lazily filled holder: the first
 * of them to run waits for the container's HTTP client, makes the flows with it and stores them,
 * and later ones reuse them. The roster callbacks keep no such state and ask the container for the
 * client on each call. Nothing is requested while the callbacks are being built, so the container
 * must still be alive when they run.
 */
#include "app/services/share/share_requests.h"

#include <optional>
#include <utility>

#include "app/services/records/record_share_flows.h"
#include "app/services/share_link_flows.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

using Client = std::shared_ptr<HttpClientWrapper>;
using MakeFlows = std::function<std::shared_ptr<ShareLinkFlows>(Client client)>;

// The flows of one opening, made with the client the container has when the first request runs.
struct LazyFlows {
  // Not owned. It is read when a request runs, not when the callbacks are built.
  platform::ProviderContainer* container = nullptr;
  MakeFlows make;
  // Empty until the first request has its client. Once set, the container is not read again for
  // this opening, so a client that changes later is not picked up here.
  std::shared_ptr<ShareLinkFlows> made;
};

// Gives the one flows object of this opening, making it on first use. If waiting for the client
// fails, `made` stays empty and the next request tries again.
platform::Future<std::shared_ptr<ShareLinkFlows>> flowsOf(std::shared_ptr<LazyFlows> lazy) {
  if (!lazy->made) {
    platform::Future<Client> reading = lazy->container->future(httpClientProvider);
    Client client = co_await reading;
    // Checked again because another request may have run during the wait. If loadMode and
    // loadPublicUrl both start while `made` is empty, the first to resume makes the flows and the
    // second must take the same ones; a second object would ask for the public link's state again.
    if (!lazy->made) lazy->made = lazy->make(std::move(client));
  }
  co_return lazy->made;
}

platform::Future<ShareLinkMode> modeOf(std::shared_ptr<LazyFlows> lazy) {
  platform::Future<std::shared_ptr<ShareLinkFlows>> reading = flowsOf(std::move(lazy));
  // The local pointer keeps the flows alive until the request below has finished.
  const std::shared_ptr<ShareLinkFlows> flows = co_await reading;
  co_return co_await flows->mode();
}

// `which` picks the request: 0 the active public link, 1 the restricted link. Any other value
// creates a public link on the server, so a new kind needs its own test above the last line.
platform::Future<std::optional<std::string>> linkOf(std::shared_ptr<LazyFlows> lazy, int which) {
  platform::Future<std::shared_ptr<ShareLinkFlows>> reading = flowsOf(std::move(lazy));
  const std::shared_ptr<ShareLinkFlows> flows = co_await reading;
  if (which == 0) co_return co_await flows->publicUrl();
  if (which == 1) co_return co_await flows->restrictedUrl();
  co_return co_await flows->createPublicLink();
}

platform::Future<void> revokeOf(std::shared_ptr<LazyFlows> lazy) {
  platform::Future<std::shared_ptr<ShareLinkFlows>> reading = flowsOf(std::move(lazy));
  const std::shared_ptr<ShareLinkFlows> flows = co_await reading;
  co_await flows->revokePublicLink();
}

// Address and message are taken by value because they must outlast the wait for the client; they
// are moved on only after it.
platform::Future<void> sendOf(std::shared_ptr<LazyFlows> lazy, std::string address, std::string message,
                              ShareLinkMode mode) {
  platform::Future<std::shared_ptr<ShareLinkFlows>> reading = flowsOf(std::move(lazy));
  const std::shared_ptr<ShareLinkFlows> flows = co_await reading;
  co_await flows->sendEmail(std::move(address), std::move(message), mode);
}

// Each callback captures its own pointer to the same holder, so the holder lives as long as any
// copy of a callback does.
ShareLinkRequests requestsOf(std::shared_ptr<LazyFlows> lazy) {
  return ShareLinkRequests{
      .link = ShareLinkSection{.canChangeMode = true,
                               .initialMode = ShareLinkMode::restricted,
                               .loadMode = [lazy] { return modeOf(lazy); },
                               .loadPublicUrl = [lazy] { return linkOf(lazy, 0); },
                               .restrictedUrl = [lazy] { return linkOf(lazy, 1); },
                               .createPublicLink = [lazy] { return linkOf(lazy, 2); },
                               .revokePublicLink = [lazy] { return revokeOf(lazy); },
                               .restrictedHelpText = {},
                               .publicHelpText = {}},
      .email = ShareEmailSection{.send =
                                     [lazy](std::string address, std::string message, ShareLinkMode mode) {
                                       return sendOf(lazy, std::move(address), std::move(message), mode);
                                     }},
  };
}

// The client is looked up per call, unlike in flowsOf, so two changes in the same dialog may go
// through different clients.
platform::Future<void> sharingRecord(platform::ProviderContainer* container, std::shared_ptr<AssessmentFile> file,
                                     std::shared_ptr<User> user, Role role) {
  platform::Future<Client> reading = container->future(httpClientProvider);
  Client client = co_await reading;
  co_await shareRecordWithUser(std::move(client), std::move(file), std::move(user), role);
}

platform::Future<void> unsharingRecord(platform::ProviderContainer* container, std::shared_ptr<AssessmentFile> file,
                                       std::shared_ptr<UserRole> userRole) {
  platform::Future<Client> reading = container->future(httpClientProvider);
  Client client = co_await reading;
  co_await removeRecordFromUser(std::move(client), std::move(file), std::move(userRole));
}

platform::Future<void> changingRecordRole(platform::ProviderContainer* container, std::shared_ptr<UserRole> userRole,
                                          Role role) {
  platform::Future<Client> reading = container->future(httpClientProvider);
  Client client = co_await reading;
  co_await changeRecordUserRole(std::move(client), std::move(userRole), role);
}

}  // namespace

// Each call makes a new holder and so starts a new opening with its own flows. Reusing a returned
// value keeps the flows it has already made.
ShareLinkRequests shareLinkRequests(platform::ProviderContainer& container, ShareLinkFlowsMaker make) {
  return requestsOf(
      std::make_shared<LazyFlows>(LazyFlows{.container = &container, .make = std::move(make), .made = {}}));
}

ShareLinkRequests recordShareLinkRequests(platform::ProviderContainer& container, std::string recordId) {
  // The id is passed on as a copy, so the maker stays usable if it is called more than once.
  return shareLinkRequests(container, [id = std::move(recordId)](Client client) {
    return ShareLinkFlows::forRecord(std::move(client), id);
  });
}

// `request` is a by-value parameter, so the callable and what it captured stay alive in the
// coroutine until its future completes.
platform::Future<void> withClient(platform::ProviderContainer* container, ClientRequest<void> request) {
  platform::Future<Client> reading = container->future(httpClientProvider);
  Client client = co_await reading;
  co_await request(std::move(client));
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> withClient(
    platform::ProviderContainer* container, ClientRequest<std::vector<std::shared_ptr<UserRole>>> request) {
  platform::Future<Client> reading = container->future(httpClientProvider);
  Client client = co_await reading;
  co_return co_await request(std::move(client));
}

ShareAccessRequests recordAccessRequests(platform::ProviderContainer& container, std::shared_ptr<AssessmentFile> file) {
  // The callbacks capture a pointer, since capturing the reference by value would copy the
  // container itself.
  platform::ProviderContainer* held = &container;
  // fetchUsers is left empty: the roster is already in the file's memory. Test it before calling,
  // as an empty std::function throws when called. updateRole needs no file, because the user role
  // alone is passed to the request.
  return ShareAccessRequests{
      .fetchUsers = {},
      .addUser = [held, file](std::shared_ptr<User> user,
                              Role role) { return sharingRecord(held, file, std::move(user), role); },
      .removeUser =
          [held, file](std::shared_ptr<UserRole> userRole) { return unsharingRecord(held, file, std::move(userRole)); },
      .updateRole = [held](std::shared_ptr<UserRole> userRole,
                           Role role) { return changingRecordRole(held, std::move(userRole), role); },
  };
}

}  // namespace tessarel
