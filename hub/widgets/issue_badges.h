#pragma once

#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>

#include "shared/src/models/line_item_type.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
struct ThemeData;
}

// The module's small issue tags: type, priority and status. Each follows the screen's theme while it lives. Main loop
// only.
namespace cadix {

struct BadgeColors {
  tessarel::Color background;
  tessarel::Color foreground;
  friend bool operator==(const BadgeColors&, const BadgeColors&) = default;
};

// The type's icon and upper-case label in the type colour, on a tint of it. Named "type_badge".
class TypeBadge : public tessarel::DecoratedBox {
 public:
  explicit TypeBadge(tessarel::LineItemType type);

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label icon_;
  Gtk::Label label_;
};

// The priority's label on its colour pair; italic for no priority. With an action it takes clicks. Named
// "priority_badge".
class PriorityBadge : public tessarel::DecoratedBox {
 public:
  PriorityBadge(std::optional<std::string> priority, double fontSize, std::function<void()> onTap = {});

  // "No priority" for none or empty; the three presets in any case as "Low", "Medium", "High"; any other unchanged.
  [[nodiscard]] static std::string labelFor(const std::optional<std::string>& priority);
  [[nodiscard]] static BadgeColors colorsFor(const tessarel::ThemeData& theme,
                                             const std::optional<std::string>& priority);
  // "LOW", "MEDIUM" or "HIGH" for a preset in any case, else none.
  [[nodiscard]] static std::optional<std::string> presetOf(const std::optional<std::string>& priority);

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  Gtk::Label label_;
  std::function<void()> onTap_;
};

// The status label on its colour pair, small corner radius. Named "status_badge".
class StatusBadge : public tessarel::DecoratedBox {
 public:
  explicit StatusBadge(std::optional<tessarel::ProcessingStatus> status, double fontSize = 11);

  // "Unknown" for a status outside the module's set (EXPIRED, PUBLISHED …) and for none.
  [[nodiscard]] static std::string labelFor(std::optional<tessarel::ProcessingStatus> status);
  [[nodiscard]] static BadgeColors colorsFor(const tessarel::ThemeData& theme,
                                             std::optional<tessarel::ProcessingStatus> status);

 private:
  Gtk::Label label_;
};

// Pango's points of a size in logical pixels (3/4 at 96 dpi).
[[nodiscard]] constexpr double pointsOf(double pixels) { return pixels * 0.75; }

// `color` with its alpha channel replaced by `alpha` (0 to 255).
[[nodiscard]] tessarel::Color withAlpha(tessarel::Color color, int alpha);

}  // namespace cadix
