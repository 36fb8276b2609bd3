#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/share/share_sections.h"
#include "platform/async/future.h"
#include "shared/src/models/role.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentFile;
class HttpClientWrapper;
class ShareLinkFlows;
class User;
class UserRole;

// The link and e-mail requests of one opening of the share dialog for a voice record or a report, without the
// sections' texts. The public link's state is asked once per opening: the mode and the public link read the same
// answer. Each request reaches the server through the container's HTTP client as it is when the first request runs,
// so that no view holds a client. `container` outlives the dialog.
struct ShareLinkRequests {
  ShareLinkSection link;
  ShareEmailSection email;
};
// The flows made by `make` with that client, once per opening.
using ShareLinkFlowsMaker = std::function<std::shared_ptr<ShareLinkFlows>(std::shared_ptr<HttpClientWrapper> client)>;
[[nodiscard]] ShareLinkRequests shareLinkRequests(platform::ProviderContainer& container, ShareLinkFlowsMaker make);
[[nodiscard]] ShareLinkRequests recordShareLinkRequests(platform::ProviderContainer& container, std::string recordId);

// Each call awaits the container's HTTP client, then runs `request` with it.
template <class T>
using ClientRequest = std::function<platform::Future<T>(std::shared_ptr<HttpClientWrapper> client)>;
[[nodiscard]] platform::Future<void> withClient(platform::ProviderContainer* container, ClientRequest<void> request);
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> withClient(
    platform::ProviderContainer* container, ClientRequest<std::vector<std::shared_ptr<UserRole>>> request);

// The roster changes of a voice record's file (held in memory, changed in place) or of a report (read from the
// server), each through the container's HTTP client when it runs.
struct ShareAccessRequests {
  std::function<platform::Future<std::vector<std::shared_ptr<UserRole>>>()> fetchUsers;
  std::function<platform::Future<void>(std::shared_ptr<User> user, Role role)> addUser;
  std::function<platform::Future<void>(std::shared_ptr<UserRole> userRole)> removeUser;
  std::function<platform::Future<void>(std::shared_ptr<UserRole> userRole, Role role)> updateRole;
};
[[nodiscard]] ShareAccessRequests recordAccessRequests(platform::ProviderContainer& container,
                                                       std::shared_ptr<AssessmentFile> file);

}  // namespace tessarel
