#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/line_item_type.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/theme/color.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
class LineItem;
class User;
struct ThemeData;
}  // namespace tessarel

// The small views of an issue card. Stateless; each follows the screen's theme while it lives. GTK 3 has no tooltip
// delay per widget, so their tooltips wait the toolkit's own time. Main loop only.
namespace cadix {

// `inside` in a box that takes its own primary clicks, so that the card or row under it does not open the issue.
// Named `name`.
[[nodiscard]] Gtk::EventBox* issueTapTarget(Gtk::Widget& inside, const std::string& name, std::function<void()> onTap);

// The name ("Unnamed issue") and, when the description holds more than its metadata block, its first line muted.
// Named "issue_name_block"; lines "issue_name_block_name" and "issue_name_block_description".
class IssueNameBlock : public Gtk::Box {
 public:
  explicit IssueNameBlock(const tessarel::LineItem& issue);

  // The second line's text; empty for none.
  [[nodiscard]] static std::string secondLine(const tessarel::LineItem& issue);

 private:
  Gtk::Label name_;
  std::unique_ptr<Gtk::Label> description_;
};

// A dot and the pill label in `color`, on the colour at α 30. Named "status_pill".
class StatusPill : public tessarel::DecoratedBox {
 public:
  StatusPill(std::optional<tessarel::ProcessingStatus> status, tessarel::Color color);

  // "Not started" for none and for any status outside the card's set.
  [[nodiscard]] static std::string labelFor(std::optional<tessarel::ProcessingStatus> status);
  // The colour the card gives the pill.
  [[nodiscard]] static tessarel::Color colorFor(const tessarel::ThemeData& theme,
                                                std::optional<tessarel::ProcessingStatus> status);

 private:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 5};
  tessarel::DecoratedBox dot_;
  Gtk::Label label_;
};

// Initials in a circle of radius 9; the tooltip "Created by " and the name ("unknown"). Named "created_by_avatar".
class CreatedByAvatar : public tessarel::DecoratedBox {
 public:
  explicit CreatedByAvatar(const tessarel::User* creator, int radius = 9);

  [[nodiscard]] static std::string tooltipFor(const tessarel::User* creator);

 private:
  Gtk::Label initials_;
};

// The update icon and "Updated …" in small label text; the compact form fills the width and ellipsizes. Named
// "updated_at_label".
class UpdatedAtLabel : public Gtk::Box {
 public:
  UpdatedAtLabel(std::optional<tessarel::DateTime> updatedAt, bool compact = false);

 private:
  Gtk::Label icon_;
  Gtk::Label text_;
};

// The type icon on a 22 px tile of the type colour; a click runs the action. Named "type_icon_tile".
class TypeIconTile : public Gtk::EventBox {
 public:
  TypeIconTile(tessarel::LineItemType type, std::function<void()> onTap, int size = 22);

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  tessarel::DecoratedBox tile_;
  Gtk::Label icon_;
  std::function<void()> onTap_;
};

}  // namespace cadix
