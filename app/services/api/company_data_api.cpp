/*
 * Reads and changes companies through the backend, with each method making one request and passing
 * its future to a shared reply decoder. Listing and creating use the same collection URL and
 * differ by HTTP method, while the other calls put the encoded company id into the path.
 */
#include "app/services/api/company_data_api.h"

#include "app/services/api/api_reply.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

CompanyDataApi::CompanyDataApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<std::shared_ptr<UserRole>>> CompanyDataApi::listCurrentUserCompanies() {
  return listReplyUnder<UserRole>(client_->get(goApiUrl("/go-api/companies"), "listCurrentUserCompanies"), "userRoles");
}

// The members come under "userRoles", the same key as the user's own companies, so both lists
// decode alike.
platform::Future<std::vector<std::shared_ptr<UserRole>>> CompanyDataApi::listCompanyMembers(std::string companyId) {
  const std::string url = goApiUrl("/go-api/companies/" + platform::encodePathSegment(companyId) + "/members");
  return listReplyUnder<UserRole>(client_->get(url, "listCompanyMembers"), "userRoles");
}

platform::Future<UserRole> CompanyDataApi::createCompany(Json body) {
  return recordReply<UserRole>(client_->post(goApiUrl("/go-api/companies"), std::move(body), "createCompany"));
}

// Decodes a User, not a UserRole as createCompany does, because this reply is the company itself
// and not someone's role in it.
platform::Future<User> CompanyDataApi::updateCompany(std::string companyId, Json body) {
  const std::string url = goApiUrl("/go-api/companies/" + platform::encodePathSegment(companyId));
  return recordReply<User>(client_->patch(url, std::move(body), "updateCompanyProfile"));
}

platform::Future<void> CompanyDataApi::deleteCompany(std::string companyId) {
  const std::string url = goApiUrl("/go-api/companies/" + platform::encodePathSegment(companyId));
  return emptyReply(client_->delete_(url, std::nullopt, "deleteCompany"));
}

}  // namespace tessarel
