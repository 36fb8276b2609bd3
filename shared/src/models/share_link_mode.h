#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// How a shared link or an e-mail share grants access: `restricted` to the people who hold access, `public_` to
// anyone with the link, without signing in.
enum class ShareLinkMode { restricted, public_ };

// "RESTRICTED" or "PUBLIC".
[[nodiscard]] std::string_view toWire(ShareLinkMode mode);
// "ShareLinkMode.restricted" or "ShareLinkMode.public".
[[nodiscard]] std::string toString(ShareLinkMode mode);

// The current public link of a report or a record.
struct PublicShareLinkState {
  // "active" defaults to false, "link" to none; "shareRef" must be a text and "expiresAt" a text (parsed leniently)
  // when present, neither is kept. JsonTypeError for a wrongly typed value or a non-object.
  [[nodiscard]] static PublicShareLinkState fromJson(const Json& object);

  bool active = false;
  std::optional<std::string> link;

  bool operator==(const PublicShareLinkState&) const = default;
};

}  // namespace tessarel
