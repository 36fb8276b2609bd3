#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"

namespace cadix {

struct CadixConfig;

// The attention feed's wire records, read strictly: a member of the wrong JSON type fails the whole reply
// (JsonTypeError), a missing required object fails it with a FormatError. Texts read null as "", numbers null as 0.

struct CadixAttentionTarget {
  // "PROJECT", "TASK" or "PROPOSAL", compared exactly.
  std::string type;
  std::string id;

  [[nodiscard]] static CadixAttentionTarget fromJson(const tessarel::Json& json);
};

struct CadixAttentionAction {
  std::string key;
  CadixAttentionTarget target;
  // Every member of "parameters" as text: a text as it is, any other value as its JSON text ({"projectId": 42}
  // gives "42").
  std::map<std::string, std::string> parameters;

  [[nodiscard]] static CadixAttentionAction fromJson(const tessarel::Json& json);
};

struct CadixAttentionSource {
  // "PROJECT_FIELD", "TASK", "PROPOSAL" or "DAILY_LOG".
  std::string type;
  std::string targetId;
  std::string locator;

  [[nodiscard]] static CadixAttentionSource fromJson(const tessarel::Json& json);
};

struct CadixAttentionItem {
  std::string id;
  std::string projectId;
  std::string projectName;
  std::string kind;
  // Cut toward zero.
  std::int64_t rank = 0;
  std::string headline;
  std::string mechanism;
  CadixAttentionAction primaryAction;
  std::vector<std::string> allowedActions;
  std::vector<CadixAttentionSource> sources;

  [[nodiscard]] static CadixAttentionItem fromJson(const tessarel::Json& json);
};

struct CadixAttentionResponse {
  std::int64_t total = 0;
  std::vector<CadixAttentionItem> items;

  // Only contract version 1 is read; any other, 0 when missing, fails with "Unsupported attention contract version "
  // and the value.
  [[nodiscard]] static CadixAttentionResponse fromJson(const tessarel::Json& json);
};

// The fixed table of actions the module can run.
struct CadixAttentionActionSpec {
  std::string_view targetType;
  std::string_view label;
};
[[nodiscard]] std::optional<CadixAttentionActionSpec> cadixAttentionActionSpec(std::string_view key);

// The text of the item's button.
[[nodiscard]] std::string cadixAttentionActionLabel(const CadixAttentionItem& item);
// The primary action is in the table, aimed at its target type with an id, and allowed for the caller.
[[nodiscard]] bool cadixAttentionActionSupported(const CadixAttentionItem& item);
[[nodiscard]] bool cadixAttentionSourceSupported(const CadixAttentionItem& item, const CadixAttentionSource& source);

// Where the item's action, or one of its sources, leads from `currentUri`: the project's path with only the
// current "who" and the panel's layer key; none when it cannot run, which the caller shows as unavailable.
[[nodiscard]] std::optional<std::string> cadixAttentionActionLocation(const CadixConfig& config,
                                                                      std::string_view currentUri,
                                                                      const CadixAttentionItem& item);
[[nodiscard]] std::optional<std::string> cadixAttentionSourceLocation(const CadixConfig& config,
                                                                      std::string_view currentUri,
                                                                      const CadixAttentionItem& item,
                                                                      const CadixAttentionSource& source);

}  // namespace cadix
