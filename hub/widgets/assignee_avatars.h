#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/text_style.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
class User;
}

// The assignee views: overlapping initials avatars with a "+N" bubble, and the inline form with the first name.
// Stateless; they follow the screen's theme. Main loop only.
namespace cadix {

using AssigneeList = std::vector<std::shared_ptr<tessarel::User>>;

// The stack's width for `count` assignees at radius r: (v − 1 + (1 when some are hidden)) × 0.55 × 2r + 2r, v the
// shown avatars (at most `shown`); 2r for nobody (the unassigned bubble).
[[nodiscard]] double avatarStackWidth(std::size_t count, double radius, std::size_t shown = 3);
// Every assignee's full name ("unknown" for none at all), joined by ", ".
[[nodiscard]] std::string assigneeTooltip(const AssigneeList& assignees);
// The first assignee's full name, and " +N" for the others; "Unassigned" for nobody.
[[nodiscard]] std::string assigneeInlineText(const AssigneeList& assignees);

// A ringed circle of radius r holding a short text. Named by the caller.
class RingedBubble : public tessarel::DecoratedBox {
 public:
  enum class Kind { avatar, overflow, unassigned };
  RingedBubble(Kind kind, std::string text, double radius);

 private:
  Gtk::Label text_;
};

// Named "assignee_avatar_stack"; avatars "assignee_avatar", the bubble "assignee_overflow", nobody
// "assignee_unassigned".
class AssigneeAvatarStack : public Gtk::Fixed {
 public:
  AssigneeAvatarStack(const AssigneeList& assignees, double radius, std::size_t shown = 3);
};

// The stack and the first name ("Unassigned" in faint italics for nobody). Named "assignee_inline"; the text
// "assignee_inline_text".
class AssigneeInline : public Gtk::Box {
 public:
  AssigneeInline(const AssigneeList& assignees, double radius, std::optional<tessarel::TextStyle> style = {});

 private:
  std::unique_ptr<AssigneeAvatarStack> stack_;
  Gtk::Label text_;
};

}  // namespace cadix
