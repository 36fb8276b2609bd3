#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// A prompt queued behind the running turn. Immutable value.
struct QueuedMessageData {
  // One entry as queue events carry it, keeping the wire "position".
  [[nodiscard]] static QueuedMessageData fromJson(const Json& object);
  // A whole queue: the object elements in order, numbered from 1 whatever their "position"; others skipped.
  [[nodiscard]] static std::vector<QueuedMessageData> listFromJson(const Json& array);

  std::string id;
  std::string content;
  std::int64_t position = 0;
  std::optional<DateTime> enqueuedAt;
};

}  // namespace tessarel
