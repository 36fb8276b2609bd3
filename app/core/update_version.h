#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// A release's version text as the update feed writes it: a dotted core of decimal integers, an optional pre-release
// after the first "-", and build metadata after "+" that never counts. Ordered as semantic versions are, except that
// a missing core segment counts as 0 (1.2 equals 1.2.0) and that any valid version sorts above an invalid one.
class UpdateVersion {
 public:
  // Throws std::out_of_range for a segment too large for a signed 64-bit integer.
  [[nodiscard]] static UpdateVersion parse(std::string_view text);

  [[nodiscard]] const std::string& raw() const { return raw_; }
  // Empty for an invalid version.
  [[nodiscard]] const std::vector<std::int64_t>& segments() const { return segments_; }
  [[nodiscard]] const std::optional<std::string>& prerelease() const { return prerelease_; }
  [[nodiscard]] bool isValid() const { return valid_; }

  // Negative, zero or positive.
  [[nodiscard]] int compareTo(const UpdateVersion& other) const;

 private:
  std::string raw_;
  std::string trimmed_;
  std::vector<std::int64_t> segments_;
  std::optional<std::string> prerelease_;
  bool valid_ = false;
};

[[nodiscard]] int compareUpdateVersions(std::string_view left, std::string_view right);
// True when `candidate` sorts above `installed`.
[[nodiscard]] bool isVersionNewer(std::string_view candidate, std::string_view installed);

}  // namespace tessarel
