#pragma once

#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// The answer to creating a share link for a voice record.
struct RecordShareLink {
  // "link" defaults to ""; "shareRef", "type", "authMode" and "expiresAt" must be texts when present but are not
  // kept. JsonTypeError for a wrongly typed value or a non-object.
  [[nodiscard]] static RecordShareLink fromJson(const Json& object);

  std::string link;

  bool operator==(const RecordShareLink&) const = default;
};

}  // namespace tessarel
