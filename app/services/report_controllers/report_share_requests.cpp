/*
 * Builds the callbacks through which a share dialog reads and changes a report's link and roster.
 * Building the roster callbacks sends nothing: calling one goes through withClient, which supplies
 * the HTTP client to an inner request, and that calls the matching function of the share flows.
 * The callbacks share only the container; each owns a copy of the report id.
 */
#include "app/services/report_controllers/report_share_requests.h"

#include <memory>
#include <utility>
#include <vector>

#include "app/services/report_controllers/report_share_flows.h"
#include "app/services/share_link_flows.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

ShareLinkRequests reportShareLinkRequests(platform::ProviderContainer& container, std::string reportId) {
  // The id is moved into the closure but passed on as a copy, so the closure keeps it and can
  // serve more than one request.
  return shareLinkRequests(container, [id = std::move(reportId)](std::shared_ptr<HttpClientWrapper> client) {
    return ShareLinkFlows::forReport(std::move(client), id);
  });
}

ShareAccessRequests reportAccessRequests(platform::ProviderContainer& container, std::string reportId) {
  // The lambdas below copy this pointer, not the container, so the container must still be alive
  // whenever one of them runs.
  platform::ProviderContainer* held = &container;
  return ShareAccessRequests{
      .fetchUsers =
          [held, reportId] {
            return withClient(held, ClientRequest<std::vector<std::shared_ptr<UserRole>>>(
                                        [reportId](std::shared_ptr<HttpClientWrapper> client) {
                                          return listReportAccess(std::move(client), reportId);
                                        }));
          },
      .addUser =
          [held, reportId](std::shared_ptr<User> user, Role role) {
            // The inner lambda holds its own copies of the id, user and role, so a request still
            // waiting for its client does not depend on the outer call's arguments.
            return withClient(held,
                              ClientRequest<void>([reportId, user, role](std::shared_ptr<HttpClientWrapper> client) {
                                return grantReportAccess(std::move(client), reportId, user, role);
                              }));
          },
      .removeUser =
          [held, reportId](std::shared_ptr<UserRole> userRole) {
            return withClient(held,
                              ClientRequest<void>([reportId, userRole](std::shared_ptr<HttpClientWrapper> client) {
                                return removeReportAccess(std::move(client), reportId, userRole);
                              }));
          },
      .updateRole =
          [held, reportId](std::shared_ptr<UserRole> userRole, Role role) {
            return withClient(
                held, ClientRequest<void>([reportId, userRole, role](std::shared_ptr<HttpClientWrapper> client) {
                  return changeReportAccess(std::move(client), reportId, userRole, role);
                }));
          },
  };
}

}  // namespace tessarel
