#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace cadix {

// One issue of one project: the key of the controllers that edit an issue (its card, its detail, its inspector, the
// rows that add under it). The issue id may be empty where the controller is the project's own (its files tab).
struct ProjectIssueKey {
  std::string projectId;
  std::string issueId;

  friend bool operator==(const ProjectIssueKey&, const ProjectIssueKey&) = default;
};

// "<project id>/<issue id>", how a member prints.
[[nodiscard]] std::string toString(const ProjectIssueKey& key);

}  // namespace cadix

template <>
struct std::hash<cadix::ProjectIssueKey> {
  std::size_t operator()(const cadix::ProjectIssueKey& key) const noexcept {
    const std::size_t project = std::hash<std::string>()(key.projectId);
    return project ^ (std::hash<std::string>()(key.issueId) + 0x9e3779b97f4a7c15ULL + (project << 6) + (project >> 2));
  }
};
