#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace cadix {

// The attachments of an issue and everything under it, in one project. Equal keys address one provider member, so
// the hash agrees with the equality: both parts count.
struct ScopedAttachmentsKey {
  std::string projectId;
  std::string scopeIssueId;

  friend bool operator==(const ScopedAttachmentsKey&, const ScopedAttachmentsKey&) = default;
};

// "<project id>/<scope issue id>", how a member prints.
[[nodiscard]] std::string toString(const ScopedAttachmentsKey& key);

}  // namespace cadix

template <>
struct std::hash<cadix::ScopedAttachmentsKey> {
  std::size_t operator()(const cadix::ScopedAttachmentsKey& key) const noexcept {
    const std::size_t project = std::hash<std::string>()(key.projectId);
    return project ^
           (std::hash<std::string>()(key.scopeIssueId) + 0x9e3779b97f4a7c15ULL + (project << 6) + (project >> 2));
  }
};
