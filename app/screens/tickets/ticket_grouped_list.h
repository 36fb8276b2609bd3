#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarel {

class LineItem;
struct ThemeData;

using TicketTap = std::function<void(const std::shared_ptr<LineItem>&)>;

// One ticket's card ("ticket_card_<id>"): type, severity and status badges, the name ("Untitled" without one), the
// description without its metadata block, and the meta row (assessment, attachments, comments, last update, due
// date). A tap anywhere calls `onTap`. Built in `theme`'s colours; its owner rebuilds it when the theme changes.
class TicketListItem : public Gtk::Box {
 public:
  TicketListItem(const ThemeData& theme, std::shared_ptr<LineItem> ticket, TicketTap onTap, bool selected);
};

// The tickets under their status cards, "OPEN", "IN PROGRESS", "DONE" and "CANCELLED" with their counts, only the
// groups that hold tickets ("ticket_group_<STATUS>"); tickets of other statuses are not shown. Main loop only.
class TicketGroupedList : public Gtk::Box {
 public:
  TicketGroupedList(const ThemeData& theme, const std::vector<std::shared_ptr<LineItem>>& tickets,
                    std::optional<std::string> selectedId, TicketTap onTap, bool narrow);
};

}  // namespace tessarel
