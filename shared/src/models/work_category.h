#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// One trade work category of the fixed table that free-text line-item tags resolve to.
struct WorkCategory {
  std::string_view slug;
  std::string_view label;
  std::string_view group;  // "A" (preliminaries, demolition) to "G" (cleaning, commissioning, restoration)
  std::vector<std::string_view> aliases;  // already normalised

  // The 44 categories in table order.
  [[nodiscard]] static const std::vector<WorkCategory>& table();
  // The category whose slug, else one of whose aliases, equals the normalised token; nullptr for none and for a
  // token that normalises to nothing.
  [[nodiscard]] static const WorkCategory* resolve(std::string_view token);
  // Trimmed, lower-cased, "_" and blanks turned into "-", runs of "-" collapsed and stripped at both ends.
  [[nodiscard]] static std::string normalizeToken(std::string_view token);
};

}  // namespace tessarel
