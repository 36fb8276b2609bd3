/*
 * Sorts people into contact kinds by the type of their user record and gives each kind its group
 * heading and icon. The enum value doubles as the index into the text table, so the enum and the
 * table must keep the same order.
 */
#include "shared/src/crm/crm_config.h"

#include <array>

#include "shared/src/models/user.h"

namespace tessarel {

namespace {

struct KindTexts {
  std::string_view label;
  std::string_view icon;
};

// Row n belongs to the kind whose enum value is n: accounts is 3 and reads "Accounts". A kind
// added without a row at its position would show another kind's texts or read past the end.
constexpr std::array<KindTexts, 5> kKinds = {{
    {"Contractors", "applications-engineering-symbolic"},
    {"Customers", "avatar-default-symbolic"},
    {"Consultants", "edit-find-symbolic"},
    {"Accounts", "x-office-address-book-symbolic"},
    {"Internal workers", "system-users-symbolic"},
}};

constexpr std::array<CrmContactKind, 5> kValues = {CrmContactKind::contractor, CrmContactKind::customer,
                                                   CrmContactKind::consultant, CrmContactKind::accounts,
                                                   CrmContactKind::internalWorker};

}  // namespace

std::span<const CrmContactKind> CrmContactKind::values() { return kValues; }

CrmContactKind CrmContactKind::forUser(const User& user) {
  switch (user.userType) {
    case UserType::contractor:
    case UserType::renovator:
      return contractor;
    case UserType::customer:
    case UserType::claimant:
      return customer;
    case UserType::inspector:
    case UserType::assessmentor:
    case UserType::insuranceAgent:
    case UserType::insurer:
      return consultant;
    case UserType::company:
      return accounts;
    case UserType::team:
    case UserType::constructionManager:
    case UserType::foodLabelCompliancer:
      return internalWorker;
  }
  // Reached only when userType holds none of the values listed above.
  return contractor;
}

std::string_view CrmContactKind::label() const { return kKinds[value_].label; }

std::string_view CrmContactKind::icon() const { return kKinds[value_].icon; }

}  // namespace tessarel
