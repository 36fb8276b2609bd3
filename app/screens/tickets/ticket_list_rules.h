#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/src/models/processing_status.h"
#include "shared/src/theme/app_semantic_colors.h"

namespace tessarel {

class LineItem;

// The tickets screen's filters; they live with the screen and start empty.
struct TicketFilters {
  std::string search;
  std::optional<std::string> type;  // "BUG" or "TASK"
  std::optional<ProcessingStatus> status;

  // A search text (spaces too), a type or a status.
  [[nodiscard]] bool active() const { return !search.empty() || type || status; }
  // A type or a status: what the narrow bar's dot shows.
  [[nodiscard]] bool choiceActive() const { return type || status; }
  friend bool operator==(const TicketFilters&, const TicketFilters&) = default;
};

// The lower-case texts a search runs over, kept per ticket object while its name, assessment name and description
// stay the same, so a keystroke strips no metadata block twice; a ticket no longer listed is forgotten at the next
// search. Main loop only.
class TicketSearchTexts {
 public:
  struct Texts {
    std::string name;
    std::string assessmentName;
    std::string visibleDescription;
  };
  [[nodiscard]] const Texts& of(const LineItem& ticket);
  // Forgets every ticket but those of `tickets`.
  void keepOnly(const std::vector<std::shared_ptr<LineItem>>& tickets);
  [[nodiscard]] std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    bool filled = false;
    std::optional<std::string> name;
    std::optional<std::string> assessmentName;
    std::optional<std::string> description;
    Texts texts;
  };
  std::unordered_map<const LineItem*, Entry> entries_;
};

// The tickets that pass every set filter, in order: the type exactly (a typeless ticket passes none), the status
// (none counts as not started), and the search as typed, in Unicode lower case, contained in the name, the related
// assessment's name or the description without its metadata block.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> applyTicketFilters(
    const std::vector<std::shared_ptr<LineItem>>& tickets, const TicketFilters& filters, TicketSearchTexts& texts);

// One status group of the list.
struct TicketGroup {
  ProcessingStatus status;
  std::vector<std::shared_ptr<LineItem>> tickets;
};
// Open, in progress, done and cancelled, in that order, each only with tickets; a ticket of any other status is in
// none. A missing status counts as not started.
[[nodiscard]] std::vector<TicketGroup> groupTickets(const std::vector<std::shared_ptr<LineItem>>& tickets);

// "Open", "In Progress", "Done", "Cancelled"; none and any other status "All statuses".
[[nodiscard]] std::string ticketGroupLabel(std::optional<ProcessingStatus> status);
// The choices of the two drop-downs, the "all" entry first.
struct TicketTypeChoice {
  std::optional<std::string> value;
  std::string label;
};
[[nodiscard]] const std::vector<TicketTypeChoice>& ticketTypeChoices();
[[nodiscard]] const std::vector<std::optional<ProcessingStatus>>& ticketStatusChoices();

// What a ticket card's meta row shows.
struct TicketMeta {
  std::optional<std::string> assessment;  // its name, its id without one
  std::size_t attachments = 0;
  std::size_t comments = 0;
  std::optional<std::string> updated;  // "Updated Mar 5"
  std::optional<std::string> due;      // "Jan 6"
};
[[nodiscard]] TicketMeta ticketMetaOf(const LineItem& ticket);

// The badges' texts and colours, from the semantic palette.
// "Bug" for exactly "BUG", else "Task".
[[nodiscard]] std::string ticketTypeLabel(const std::optional<std::string>& type);
[[nodiscard]] Color ticketTypeColor(const std::optional<std::string>& type, const AppSemanticColors& palette);
// "critical", "high", "medium", "low" exactly; any other text gray.
[[nodiscard]] Color ticketSeverityColor(std::string_view severity, const AppSemanticColors& palette);
// The first character in upper case, the rest as it is.
[[nodiscard]] std::string ticketSeverityLabel(std::string_view severity);
[[nodiscard]] std::string ticketStatusLabel(ProcessingStatus status);
[[nodiscard]] Color ticketStatusColor(ProcessingStatus status, const AppSemanticColors& palette);

}  // namespace tessarel
