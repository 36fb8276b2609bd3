/*
 * Turns ticket data into what the ticket page shows: a date into short text, a file name into an
 * icon kind and that kind into an icon name, next to the fixed list of statuses. The functions
 * keep no state apart from that list.
 */
#include "app/screens/tickets/ticket_detail_rules.h"

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

std::string ticketDateText(const DateTime& moment) {
  const std::optional<LocalDateTimeFields> local = localDateTimeFields(moment);
  // A moment without local fields reads as a dash, just like an absent date below.
  if (!local) return "\u2014";
  return monthDayYearText(local->year, local->month, local->day);
}

std::string ticketDateText(const std::optional<DateTime>& moment) {
  // Dereferencing gives a plain DateTime, which picks the overload above, so this one does not
  // call itself.
  return moment ? ticketDateText(*moment) : "\u2014";
}

const std::vector<ProcessingStatus>& ticketStatusEntries() {
  // Built on the first call and kept from then on, so callers may hold the returned reference.
  static const std::vector<ProcessingStatus> entries = {ProcessingStatus::notStarted, ProcessingStatus::inProgress,
                                                        ProcessingStatus::succeeded, ProcessingStatus::cancelled};
  return entries;
}

TicketFileIcon ticketFileIcon(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // "report.final.PDF" gives "pdf"; "notes." gives an empty extension and so ends as generic, as
  // does a name without a dot.
  const std::string extension = dot == std::string_view::npos ? "" : lowerCaseAscii(name.substr(dot + 1));
  if (extension == "pdf") return TicketFileIcon::pdf;
  for (const char* image : {"jpg", "jpeg", "png", "gif", "webp"}) {
    if (extension == image) return TicketFileIcon::image;
  }
  if (extension == "doc" || extension == "docx") return TicketFileIcon::document;
  if (extension == "xls" || extension == "xlsx") return TicketFileIcon::table;
  return TicketFileIcon::generic;
}

const char* ticketFileIconName(TicketFileIcon kind) {
  switch (kind) {
    case TicketFileIcon::pdf:
      return "picture_as_pdf";
    case TicketFileIcon::image:
      return "image";
    case TicketFileIcon::document:
      return "description";
    case TicketFileIcon::table:
      return "table_chart";
    case TicketFileIcon::generic:
      // Leaves the switch for the shared fallback, which also covers a value outside the
      // enumerators.
      break;
  }
  return "insert_drive_file";
}

}  // namespace tessarel
