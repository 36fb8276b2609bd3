/*
 * Sends the company requests over one shared HTTP client and gives callers the means to report
 * failed company operations uniformly. The request methods build a URL, start the call and pass
 * its future to a reply helper that decodes the answer, so they return without waiting.
 * firstCompanyRole chains of and listCurrentUserCompanies and picks from the result. The raise
 * functions are not called by the class itself: its errors come out as they are until a caller
 * wraps them.
 */
#include "shared/src/api/records/company_data_api.h"

#include "platform/async/cancellation.h"
#include "platform/http/url_encoding.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/records/company_fields.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// Throws and catches the error at once, since std::current_exception only yields a pointer while
// an exception is being handled. The last return is reached only if raise() comes back without
// throwing.
std::exception_ptr pointerTo(const ApiError& error) {
  try {
    error.raise();
  } catch (...) {
    return std::current_exception();
  }
  return {};
}

}  // namespace

void raiseCompanyFailure(const CompanyFailure& kind, const std::exception_ptr& failure) {
  // Must stay first: a cancellation would otherwise be logged and wrapped as a company failure,
  // and callers could no longer tell it apart.
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  const ExceptionText described = describeException(failure);
  logError(std::string(kind.log) + described.text + ", " + described.typeName);
  const std::shared_ptr<const ApiError> inner = ApiErrorHandler::handleException(failure);
  // The kind's message is a prefix: with kCompanyLoadFailure and the inner message "timed out",
  // the text becomes "Failed to load company: timed out" with code COMPANY_LOAD_ERROR.
  throw ApiError(std::string(kind.message) + inner->message(), std::string(kind.code), pointerTo(*inner));
}

void raiseNotSignedIn() { throw ApiError("User not logged in", "NOT_AUTHENTICATED"); }

void putCompanyFields(Json& body, const CompanyFields& fields, bool withLegalName) {
  if (withLegalName) putIfSet(body, "legalName", fields.legalName);
  putIfSet(body, "industry", fields.industry);
  putIfSet(body, "companySize", fields.companySize);
  putIfSet(body, "website", fields.website);
  putIfSet(body, "address", fields.address);
  putIfSet(body, "telephone", fields.telephone);
  putIfSet(body, "description", fields.description);
}

CompanyDataApi::CompanyDataApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<CompanyDataApi> CompanyDataApi::of(platform::Ref ref) {
  return readApiOverClient<CompanyDataApi>(ref);
}

platform::Future<std::shared_ptr<UserRole>> CompanyDataApi::firstCompanyRole(platform::Ref ref) {
  platform::Future<CompanyDataApi> reading = of(ref);
  CompanyDataApi api = co_await reading;
  platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = api.listCurrentUserCompanies();
  const std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
  // Roles without an entity are passed over, as are those whose entity is another type of user; an
  // empty list ends in null.
  for (const auto& role : roles) {
    if (role->entity && role->entity->userType == UserType::company) co_return role;
  }
  co_return nullptr;
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> CompanyDataApi::listCurrentUserCompanies() {
  return listReplyUnder<UserRole>(client_->get(goApiUrl("/go-api/companies"), "listCurrentUserCompanies"), "userRoles");
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> CompanyDataApi::listCompanyMembers(std::string companyId) {
  const std::string url = goApiUrl("/go-api/companies/" + platform::encodePathSegment(companyId) + "/members");
  return listReplyUnder<UserRole>(client_->get(url, "listCompanyMembers"), "userRoles");
}

platform::Future<UserRole> CompanyDataApi::createCompany(Json body) {
  return recordReply<UserRole>(client_->post(goApiUrl("/go-api/companies"), std::move(body), "createCompany"));
}

platform::Future<User> CompanyDataApi::updateCompany(std::string companyId, Json body) {
  const std::string url = goApiUrl("/go-api/companies/" + platform::encodePathSegment(companyId));
  // The wrappers apply from the inside out: confirmedOrNot sees the outcome of the PATCH first,
  // unlessRefused sees what that yields, and only then does recordReply decode a User. Create and
  // delete use neither.
  return recordReply<User>(unlessRefused(confirmedOrNot(client_->patch(url, std::move(body), "updateCompanyProfile"),
                                                        "Saving the company was not confirmed")));
}

platform::Future<void> CompanyDataApi::deleteCompany(std::string companyId) {
  const std::string url = goApiUrl("/go-api/companies/" + platform::encodePathSegment(companyId));
  return emptyReply(client_->delete_(url, std::nullopt, "deleteCompany"));
}

}  // namespace tessarel
