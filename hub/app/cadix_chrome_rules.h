#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_config.h"
#include "hub/models/cadix_scope.h"

namespace tessarel {
class Assessment;
class User;
}  // namespace tessarel

// The decisions of the module's rail and bars that need no window. Toolkit-free.
namespace cadix {

// "PROJECT MANAGEMENT" or "FINANCE".
[[nodiscard]] std::string railHeader(CadixModule module);

// `path` ends with `segment` or holds it followed by "/" (a substring, not a prefix of the path).
[[nodiscard]] bool railPathStartsWith(std::string_view path, std::string_view segment);
// A utility page ("/files", "/crm", "/settings", "/profile") is shown: no section is selected then.
[[nodiscard]] bool railUtilityActive(std::string_view path);
// The section selected for `path`: the scope's, unless a utility page is shown.
[[nodiscard]] std::optional<std::string> railSelectedSection(std::string_view path, const CadixScope& scope);

// The section label, then ", N pending" from a count of 1.
[[nodiscard]] std::string railItemAccessibleName(std::string_view label, std::int64_t pending);

// The drawing key's rows for a module: proposed, set, overridden and, in finance only, contingency.
enum class SwatchKind { proposed, set, overridden, contingency };
struct DrawingKeyRow {
  SwatchKind kind;
  std::string label;
};
[[nodiscard]] std::vector<DrawingKeyRow> drawingKeyRows(CadixModule module);

// The rail's account foot: the first letters of first and last name, upper-cased, "?" without either.
[[nodiscard]] std::string accountFootInitials(const tessarel::User* user);
// The names that are not blank, joined by a space; else the e-mail; else empty.
[[nodiscard]] std::string accountFootNameLine(const tessarel::User* user);
// The bar's avatar: the first letters of the trimmed names as stored, else the e-mail's first upper-cased, else "–".
[[nodiscard]] std::string barWhoInitials(const tessarel::User* user);

// "override" for one, "overrides" otherwise.
[[nodiscard]] std::string overrideCounterLabel(std::int64_t count);

// The embedded controls for the window's width: compact under 1400 (no counters, the picker a square), mobile
// under 768 (the module switch as icons).
struct EmbeddedControlsForm {
  bool compact = false;
  bool mobile = false;
  friend bool operator==(const EmbeddedControlsForm&, const EmbeddedControlsForm&) = default;
};
[[nodiscard]] EmbeddedControlsForm embeddedControlsFor(double windowWidth);

// The picker's face: the current project's name, "All projects" without one, for an id not in the list or for a
// project without a name.
[[nodiscard]] std::string projectPickerLabel(const std::vector<std::shared_ptr<tessarel::Assessment>>& projects,
                                             const CadixScope& scope);
// A menu entry's text: the project's name, or "Untitled".
[[nodiscard]] std::string projectPickerEntry(const tessarel::Assessment& project);

// The module switch's fixed texts.
[[nodiscard]] std::string moduleLabel(CadixModule module);

}  // namespace cadix
