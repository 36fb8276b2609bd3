#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/processing_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class LineItem;

// The decisions of the ticket detail page, kept apart from its widgets.

// From this window width the page shows the ticket list beside the ticket.
inline constexpr double kTicketDetailWideWidth = 1000;
// From this window width the body puts its sidebar beside the main column.
inline constexpr double kTicketDetailSidebarWidth = 900;
inline constexpr int kTicketSidebarWidth = 320;

// Whether a window of `width` shows the list beside the ticket, and the body's sidebar beside its main column.
[[nodiscard]] inline bool ticketDetailIsWide(double width) { return width >= kTicketDetailWideWidth; }
[[nodiscard]] inline bool ticketSidebarBeside(double width) { return width >= kTicketDetailSidebarWidth; }

// The split of the wide page, in pixels.
inline constexpr int kTicketSplitDivider = 12;
inline constexpr double kTicketListMinimum = 320;
inline constexpr double kTicketListInitial = 380;
inline constexpr double kTicketListMaximum = 520;
inline constexpr double kTicketBodyMinimum = 420;

// "Mar 5, 2025": the local date's month abbreviation, day and year; the comments' dates and the sidebar's.
[[nodiscard]] std::string ticketDateText(const DateTime& moment);
// The same, "—" without a date.
[[nodiscard]] std::string ticketDateText(const std::optional<DateTime>& moment);

// The entries of the status control, in order.
[[nodiscard]] const std::vector<ProcessingStatus>& ticketStatusEntries();

enum class TicketFileIcon { pdf, image, document, table, generic };
// By the text after the last "." in lower case; generic without one.
[[nodiscard]] TicketFileIcon ticketFileIcon(std::string_view name);
// The icon font's name of the kind.
[[nodiscard]] const char* ticketFileIconName(TicketFileIcon kind);

}  // namespace tessarel
