#include "app/core/update_version.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

bool isDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// None for anything but ASCII digits that fit a signed 64-bit integer.
std::optional<std::int64_t> asInteger(std::string_view text) {
  if (!isDigits(text)) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int sign(auto difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// An identifier of digits that fits compares as a number; any other compares as text.
int comparePrerelease(std::string_view left, std::string_view right) {
  const std::vector<std::string_view> a = splitText(left, '.');
  const std::vector<std::string_view> b = splitText(right, '.');
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    const std::optional<std::int64_t> aNumber = asInteger(a[i]);
    const std::optional<std::int64_t> bNumber = asInteger(b[i]);
    int order = 0;
    if (aNumber && bNumber) {
      order = *aNumber < *bNumber ? -1 : (*aNumber == *bNumber ? 0 : 1);
    } else if (aNumber.has_value() != bNumber.has_value()) {
      order = aNumber ? -1 : 1;
    } else {
      order = sign(a[i].compare(b[i]));
    }
    if (order != 0) return order;
  }
  return sign(static_cast<std::ptrdiff_t>(a.size()) - static_cast<std::ptrdiff_t>(b.size()));
}

}  // namespace

UpdateVersion UpdateVersion::parse(std::string_view text) {
  UpdateVersion version;
  version.raw_ = std::string(text);
  const std::string_view trimmed = trimText(text);
  version.trimmed_ = std::string(trimmed);
  if (trimmed.empty()) return version;
  std::string_view rest = trimmed.substr(0, trimmed.find('+'));
  if (const std::size_t dash = rest.find('-'); dash != std::string_view::npos) {
    if (dash + 1 < rest.size()) version.prerelease_ = std::string(rest.substr(dash + 1));
    rest = rest.substr(0, dash);
  }
  std::vector<std::int64_t> segments;
  for (std::string_view piece : splitText(rest, '.')) {
    if (!isDigits(piece)) {
      version.prerelease_.reset();
      return version;
    }
    const std::optional<std::int64_t> segment = asInteger(piece);
    if (!segment) throw std::out_of_range("Version segment is too large: " + std::string(piece.substr(0, 40)));
    segments.push_back(*segment);
  }
  version.segments_ = std::move(segments);
  version.valid_ = true;
  return version;
}

int UpdateVersion::compareTo(const UpdateVersion& other) const {
  if (valid_ != other.valid_) return valid_ ? 1 : -1;
  if (!valid_) return sign(trimmed_.compare(other.trimmed_));
  const std::size_t length = std::max(segments_.size(), other.segments_.size());
  for (std::size_t i = 0; i < length; ++i) {
    const std::int64_t a = i < segments_.size() ? segments_[i] : 0;
    const std::int64_t b = i < other.segments_.size() ? other.segments_[i] : 0;
    if (a != b) return a < b ? -1 : 1;
  }
  if (prerelease_ == other.prerelease_) return 0;
  if (!prerelease_) return 1;
  if (!other.prerelease_) return -1;
  return comparePrerelease(*prerelease_, *other.prerelease_);
}

int compareUpdateVersions(std::string_view left, std::string_view right) {
  return UpdateVersion::parse(left).compareTo(UpdateVersion::parse(right));
}

bool isVersionNewer(std::string_view candidate, std::string_view installed) {
  return compareUpdateVersions(candidate, installed) > 0;
}

}  // namespace tessarel
