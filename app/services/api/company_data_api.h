#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;
class User;
class UserRole;

// The companies of the signed-in user and their members; a company is a user of type "COMPANY" and membership a
// role whose entity is the company. Holds only the HTTP client. Main loop only.
class CompanyDataApi {
 public:
  explicit CompanyDataApi(std::shared_ptr<HttpClientWrapper> client);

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
