#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;
class User;
class UserRole;
struct CompanyFields;

namespace platform {
class Ref;
}  // namespace platform

// What a company operation logs and raises when it fails; the application's company store and the hub's share it.
struct CompanyFailure {
  std::string_view log;
  std::string_view message;
  std::string_view code;
};
inline constexpr CompanyFailure kCompanyLoadFailure{
    "Error loading company: ", "Failed to load company: ", "COMPANY_LOAD_ERROR"};
inline constexpr CompanyFailure kCompanyCreateFailure{
    "Error creating company: ", "Failed to create company: ", "COMPANY_CREATE_ERROR"};
inline constexpr CompanyFailure kCompanyUpdateFailure{
    "Error updating company: ", "Failed to update company: ", "COMPANY_UPDATE_ERROR"};
inline constexpr CompanyFailure kCompanyDeleteFailure{
    "Error deleting company: ", "Failed to delete company: ", "COMPANY_DELETE_ERROR"};
inline constexpr CompanyFailure kCompanyLogoFailure{
    "Error uploading company logo: ", "Failed to upload company logo: ", "COMPANY_LOGO_UPLOAD_ERROR"};

// Logs the failure and raises the operation's own ApiError around it (the inner ApiError as details); a
// cancellation goes on as it is. No stack travels with a C++ exception: the log names what was thrown instead.
[[noreturn]] void raiseCompanyFailure(const CompanyFailure& kind, const std::exception_ptr& failure);
// "User not logged in", code "NOT_AUTHENTICATED".
[[noreturn]] void raiseNotSignedIn();
// Puts each given text of `fields` into `body`; "legalName" only when asked, since a create sends its own.
void putCompanyFields(Json& body, const CompanyFields& fields, bool withLegalName);

// The companies of the signed-in user and their members; a company is a user of type "COMPANY" and membership a
// role whose entity is the company. Holds only the HTTP client. Main loop only.
class CompanyDataApi {
 public:
  explicit CompanyDataApi(std::shared_ptr<HttpClientWrapper> client);

  // Over the container's HTTP client.
  [[nodiscard]] static platform::Future<CompanyDataApi> of(platform::Ref ref);
  // The first of the signed-in user's roles whose entity is a company, in reply order, or null.
  [[nodiscard]] static platform::Future<std::shared_ptr<UserRole>> firstCompanyRole(platform::Ref ref);

  // The signed-in user's roles; the caller takes the first whose entity is a company.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listCurrentUserCompanies();
  // One role per member.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listCompanyMembers(std::string companyId);
  // The creator's role in the new company, whose entity is the company.
  [[nodiscard]] platform::Future<UserRole> createCompany(Json body);
  // PATCH of the given fields; the reply is the company.
  [[nodiscard]] platform::Future<User> updateCompany(std::string companyId, Json body);
  // The reply is not read.
  [[nodiscard]] platform::Future<void> deleteCompany(std::string companyId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
