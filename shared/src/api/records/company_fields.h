#pragma once

#include <optional>
#include <string>

namespace tessarel {

// The optional texts of a company's profile; each is sent only when given.
struct CompanyFields {
  std::optional<std::string> legalName;
  std::optional<std::string> industry;
  std::optional<std::string> companySize;
  std::optional<std::string> website;
  std::optional<std::string> address;
  std::optional<std::string> telephone;
  std::optional<std::string> description;
};

}  // namespace tessarel
