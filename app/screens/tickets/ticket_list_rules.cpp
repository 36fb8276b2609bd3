/*
 * Decides which tickets a list shows, in what groups, and with what words and colours.
 * `applyTicketFilters` narrows the list, reading lower-cased texts from the `TicketSearchTexts`
 * cache its caller keeps between calls, and `groupTickets` then sorts tickets into status groups.
 * The choice lists feed the filter controls and use the same raw values the filters compare. The
 * remaining functions map a ticket's fields to display values and hold no state.
 */
#include "app/screens/tickets/ticket_list_rules.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "app/screens/tickets/create_ticket_rules.h"
#include "app/services/providers/bug_metadata.h"
#include "hub/utils/format_updated_at.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"

namespace tessarel {
namespace {

// Sets both the order of the groups and which statuses get one. A queued ticket can pass the
// filters and still appear in no group.
constexpr std::array<ProcessingStatus::Value, 4> kGroupOrder{ProcessingStatus::notStarted, ProcessingStatus::inProgress,
                                                             ProcessingStatus::succeeded, ProcessingStatus::cancelled};

// Filtering and grouping both read the status through here, so a ticket without one is found under
// "Open" and also listed there.
ProcessingStatus statusOf(const LineItem& ticket) { return ticket.status.value_or(ProcessingStatus::notStarted); }

std::optional<std::string> assessmentNameOf(const LineItem& ticket) {
  return ticket.relatedAssessment ? ticket.relatedAssessment->name : std::nullopt;
}

}  // namespace

// Entries are keyed by the ticket's address, and each keeps the source values its texts were made
// from. A ticket edited in place is noticed by comparing them, and just the changed text is made
// again. Use the returned reference before the next `keepOnly`, which may erase the entry.
const TicketSearchTexts::Texts& TicketSearchTexts::of(const LineItem& ticket) {
  Entry& entry = entries_[&ticket];
  const std::optional<std::string> assessmentName = assessmentNameOf(ticket);
  // A new entry's stored values could happen to equal the ticket's, so the first visit fills all
  // three texts without relying on the comparisons.
  const bool fresh = !entry.filled;
  entry.filled = true;
  if (fresh || entry.name != ticket.name) {
    entry.name = ticket.name;
    entry.texts.name = lowerCaseUnicode(ticket.name.value_or(""));
  }
  if (fresh || entry.assessmentName != assessmentName) {
    entry.assessmentName = assessmentName;
    entry.texts.assessmentName = lowerCaseUnicode(assessmentName.value_or(""));
  }
  if (fresh || entry.description != ticket.description) {
    entry.description = ticket.description;
    // The metadata block is stripped before the text is stored, so a word that stands just in that
    // block does not make the ticket match.
    entry.texts.visibleDescription = lowerCaseUnicode(BugMetadata::stripMeta(ticket.description));
  }
  return entry.texts;
}

// Compares addresses without following them, so entries of tickets that no longer exist can be
// handled. Pass the full list, not the filtered one, or texts of tickets hidden by a filter would
// be thrown away and made again.
void TicketSearchTexts::keepOnly(const std::vector<std::shared_ptr<LineItem>>& tickets) {
  if (entries_.empty()) return;
  std::unordered_set<const LineItem*> listed;
  for (const std::shared_ptr<LineItem>& ticket : tickets) listed.insert(ticket.get());
  std::erase_if(entries_, [&listed](const auto& entry) { return !listed.contains(entry.first); });
}

// A ticket must pass type, status and search together, but the search needs just one of the three
// texts to match. The query is one substring, spaces included: "login page" finds "Login page
// broken" but not "Page after login". The order of `tickets` is kept.
std::vector<std::shared_ptr<LineItem>> applyTicketFilters(const std::vector<std::shared_ptr<LineItem>>& tickets,
                                                          const TicketFilters& filters, TicketSearchTexts& texts) {
  const std::string query = lowerCaseUnicode(filters.search);
  std::vector<std::shared_ptr<LineItem>> passing;
  for (const std::shared_ptr<LineItem>& ticket : tickets) {
    if (filters.type && ticket->lineItemType != filters.type) continue;
    if (filters.status && statusOf(*ticket) != *filters.status) continue;
    // An empty query matches everything, so the texts are not prepared at all; with one, the
    // cheaper type and status tests have already dropped what they can.
    if (!query.empty()) {
      const TicketSearchTexts::Texts& searched = texts.of(*ticket);
      if (searched.name.find(query) == std::string::npos && searched.assessmentName.find(query) == std::string::npos &&
          searched.visibleDescription.find(query) == std::string::npos) {
        continue;
      }
    }
    passing.push_back(ticket);
  }
  // A ticket replaced or removed leaves no entry behind, nor one a new ticket at its address would find.
  texts.keepOnly(tickets);
  return passing;
}

// Goes through the tickets once per status, so each group keeps the incoming order. Done, no
// status, queued, not started gives Open with the second and fourth, then Done with the first; the
// queued one is left out.
std::vector<TicketGroup> groupTickets(const std::vector<std::shared_ptr<LineItem>>& tickets) {
  std::vector<TicketGroup> groups;
  for (const ProcessingStatus::Value status : kGroupOrder) {
    TicketGroup group{status, {}};
    for (const std::shared_ptr<LineItem>& ticket : tickets) {
      if (statusOf(*ticket) == status) group.tickets.push_back(ticket);
    }
    if (!group.tickets.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

// Names the groups and the status drop-down's rows, in other words than `ticketStatusLabel`: not
// started is "Open" here, and succeeded is "Done". A status without a group reads "All statuses",
// like no status.
std::string ticketGroupLabel(std::optional<ProcessingStatus> status) {
  if (!status) return "All statuses";
  switch (*status) {
    case ProcessingStatus::notStarted:
      return "Open";
    case ProcessingStatus::inProgress:
      return "In Progress";
    case ProcessingStatus::succeeded:
      return "Done";
    case ProcessingStatus::cancelled:
      return "Cancelled";
    default:
      return "All statuses";
  }
}

// The values are the raw types that `applyTicketFilters` compares exactly; the labels are for
// display. The nullopt entry is the "no filter" row.
const std::vector<TicketTypeChoice>& ticketTypeChoices() {
  static const std::vector<TicketTypeChoice> choices{{std::nullopt, "All types"}, {"BUG", "Bug"}, {"TASK", "Task"}};
  return choices;
}

// Holds the same four statuses as `kGroupOrder`. One added just here could be chosen, but its
// tickets would have no group and its row would read "All statuses", so `ticketGroupLabel` and the
// group order have to grow with it.
const std::vector<std::optional<ProcessingStatus>>& ticketStatusChoices() {
  static const std::vector<std::optional<ProcessingStatus>> choices{
      std::nullopt, ProcessingStatus::notStarted, ProcessingStatus::inProgress, ProcessingStatus::succeeded,
      ProcessingStatus::cancelled};
  return choices;
}

// Optional parts stay unset when the ticket lacks them, while the two counts are plain numbers
// where 0 means none; the card's meta row skips both kinds.
TicketMeta ticketMetaOf(const LineItem& ticket) {
  TicketMeta meta;
  if (ticket.relatedAssessment) {
    meta.assessment = assessmentNameOrId(*ticket.relatedAssessment);
  }
  meta.attachments = ticket.attachments.size();
  meta.comments = ticket.messages.size();
  if (ticket.updatedAt) meta.updated = "Updated " + cadix::formatMonthDay(*ticket.updatedAt);
  if (ticket.timeEnd) meta.due = cadix::formatMonthDay(*ticket.timeEnd);
  return meta;
}

// Anything but exactly "BUG" is a task, including a missing type or "bug". `ticketTypeColor` makes
// the same test, so word and colour agree.
std::string ticketTypeLabel(const std::optional<std::string>& type) { return type == "BUG" ? "Bug" : "Task"; }

Color ticketTypeColor(const std::optional<std::string>& type, const AppSemanticColors& palette) {
  return type == "BUG" ? palette.red : palette.blue;
}

// Matches lower-case names exactly; "High" or an unknown severity falls through to gray.
Color ticketSeverityColor(std::string_view severity, const AppSemanticColors& palette) {
  if (severity == "critical") return palette.red;
  if (severity == "high") return palette.severityHigh;
  if (severity == "medium") return palette.severityMedium;
  if (severity == "low") return palette.severityLow;
  return palette.gray;
}

std::string ticketSeverityLabel(std::string_view severity) {
  if (severity.empty()) return "";
  // The first character may take several bytes.
  std::size_t first = 1;
  while (first < severity.size() && (static_cast<unsigned char>(severity[first]) & 0xC0) == 0x80) ++first;
  // Just the first character is raised and the rest is kept: "high" gives "High". In UTF-8 "élevé"
  // starts with the bytes C3 A9; the loop steps over A9, a continuation byte, and stops at "l", so
  // both bytes are upper-cased together.
  return upperCaseUnicode(severity.substr(0, first)) + std::string(severity.substr(first));
}

// Has no default case, so a compiler that warns about unhandled enumerators can point out a newly
// added status. A value that no case names gets the final return.
std::string ticketStatusLabel(ProcessingStatus status) {
  switch (status) {
    case ProcessingStatus::notStarted:
      return "Not Started";
    case ProcessingStatus::itemExisted:
      return "Existed";
    case ProcessingStatus::queued:
      return "Queued";
    case ProcessingStatus::inPreProcessing:
      return "Pre-Processing";
    case ProcessingStatus::inProgress:
      return "In Progress";
    case ProcessingStatus::indexing:
      return "Indexing";
    case ProcessingStatus::summarizing:
      return "Summarizing";
    case ProcessingStatus::preprocessed:
      return "Pre-Processed";
    case ProcessingStatus::succeeded:
      return "Succeeded";
    case ProcessingStatus::errored:
      return "Error";
    case ProcessingStatus::cancelled:
      return "Cancelled";
    case ProcessingStatus::expired:
      return "Expired";
    case ProcessingStatus::draft:
      return "Draft";
    case ProcessingStatus::archived:
      return "Archived";
    case ProcessingStatus::published:
      return "Published";
    case ProcessingStatus::submitted:
      return "Submitted";
    case ProcessingStatus::approved:
      return "Approved";
    case ProcessingStatus::underReview:
      return "Under Review";
    case ProcessingStatus::rejected:
      return "Rejected";
    case ProcessingStatus::todayActive:
      return "Today";
    case ProcessingStatus::backlog:
      return "Backlog";
  }
  return "Not Started";
}

Color ticketStatusColor(ProcessingStatus status, const AppSemanticColors& palette) {
  switch (status) {
    case ProcessingStatus::notStarted:
    case ProcessingStatus::draft:
    case ProcessingStatus::backlog:
      return palette.blue;
    case ProcessingStatus::queued:
    case ProcessingStatus::inPreProcessing:
    case ProcessingStatus::inProgress:
    case ProcessingStatus::indexing:
    case ProcessingStatus::summarizing:
    case ProcessingStatus::todayActive:
      return palette.amber;
    case ProcessingStatus::preprocessed:
    case ProcessingStatus::succeeded:
    case ProcessingStatus::published:
      return palette.emerald;
    case ProcessingStatus::errored:
    case ProcessingStatus::expired:
    case ProcessingStatus::rejected:
      return palette.red;
    // Of the statuses `ticketStatusLabel` names, this takes existed, cancelled, archived,
    // submitted, approved and under review. A new status also turns gray here without any compiler
    // warning about a missing case.
    default:
      return palette.gray;
  }
}

}  // namespace tessarel
