#pragma once

#include <set>
#include <string>

namespace tessarel {
class Assessment;
class User;
}  // namespace tessarel

namespace cadix {

// What one user may do on one project: the ids and the upper-case role names of the user's active role records on
// it. Immutable.
class CadixProjectMembership {
 public:
  CadixProjectMembership() = default;
  CadixProjectMembership(std::set<std::string> roleIds, std::set<std::string> roleNames)
      : roleIds_(std::move(roleIds)), roleNames_(std::move(roleNames)) {}

  // The project's role records of that user (by id) that are active, in list order; pending and declined ones give
  // nothing. No user gives `none()`.
  [[nodiscard]] static CadixProjectMembership of(const tessarel::Assessment& project, const tessarel::User* user);
  // The membership of nobody: both sets empty.
  [[nodiscard]] static const CadixProjectMembership& none();

  [[nodiscard]] const std::set<std::string>& roleIds() const { return roleIds_; }
  [[nodiscard]] const std::set<std::string>& roleNames() const { return roleNames_; }
  // An owner, admin or manager.
  [[nodiscard]] bool canManage() const;

  friend bool operator==(const CadixProjectMembership&, const CadixProjectMembership&) = default;

 private:
  std::set<std::string> roleIds_;
  std::set<std::string> roleNames_;
};

}  // namespace cadix
