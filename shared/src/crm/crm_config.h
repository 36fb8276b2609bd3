#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tessarel {

class User;

// The kind of a person suggested from projects, by the type of their user record. The declaration order is the
// order of the kinds' groups among the suggestions.
class CrmContactKind {
 public:
  enum Value : std::uint8_t { contractor, customer, consultant, accounts, internalWorker };

  constexpr CrmContactKind(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static std::span<const CrmContactKind> values();
  // Every user type has its kind: contractors and renovators are contractors, customers and claimants customers,
  // inspectors, assessors, insurance agents and insurers consultants, companies accounts, and teams, construction
  // managers and food-label compliancers internal workers.
  [[nodiscard]] static CrmContactKind forUser(const User& user);

  // The group heading: "Contractors", "Customers", "Consultants", "Accounts", "Internal workers".
  [[nodiscard]] std::string_view label() const;
  // The symbolic icon name of the theme drawn beside the group.
  [[nodiscard]] std::string_view icon() const;

 private:
  Value value_;
};

}  // namespace tessarel
