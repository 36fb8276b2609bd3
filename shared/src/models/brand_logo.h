#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// An image a user or company keeps for its reports and report templates.
struct BrandLogo {
  // Throws FormatError for a null input or a missing "id"; JsonTypeError for a wrongly typed value.
  [[nodiscard]] static BrandLogo fromJson(const Json& object);
  // "id" always, "name" and "imageUrl" when set.
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::optional<std::string> name;
  std::optional<std::string> imageUrl;

  bool operator==(const BrandLogo&) const = default;
};

}  // namespace tessarel
