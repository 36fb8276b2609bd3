#pragma once

#include <optional>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

// The one JSON value under "ui_preferences" in the platform preferences store, shared by the application's
// and the hub module's preferences controllers. Main loop only.
struct UIPreferencesStore {
  static constexpr const char* kKey = "ui_preferences";

  // The stored JSON object; none when nothing is stored, the store cannot be opened, or the text is not a
  // JSON object. Never fails and never writes.
  [[nodiscard]] static platform::Future<std::optional<Json>> read();

  // Writes `record`'s keys over the stored object, keeping the keys it does not have (those that only the
  // other module writes), and stores the result as one text, atomically. Writes complete in call order.
  [[nodiscard]] static platform::Future<void> write(Json record);
};

}  // namespace tessarel
