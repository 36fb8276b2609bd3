#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <optional>
#include <string>

#include "shared/src/models/processing_status.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

// The small labels of a support ticket: its type, severity and status, each its text in its palette colour on a
// tint of it with a stronger border. They follow the screen's theme while they live. Main loop only.

// "Bug" with a bug icon for exactly "BUG", otherwise "Task" with a check icon. Named "ticket_type_badge".
class TicketTypeBadge : public DecoratedBox {
 public:
  explicit TicketTypeBadge(std::optional<std::string> type);

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label icon_;
  Gtk::Label label_;
};

// The severity with its first character in upper case, bold. Named "ticket_severity_pill".
class TicketSeverityPill : public DecoratedBox {
 public:
  explicit TicketSeverityPill(std::string severity);

 private:
  Gtk::Label label_;
};

// The status's label at a fixed height. Named "ticket_status_badge".
class TicketStatusBadge : public DecoratedBox {
 public:
  explicit TicketStatusBadge(ProcessingStatus status);

 private:
  Gtk::Label label_;
};

}  // namespace tessarel
