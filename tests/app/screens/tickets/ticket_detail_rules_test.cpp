/*
 * Checks the ticket page's plain rules without opening a window: the icon for a file name, the
 * date text, the widths that switch layouts and the status entries.
 */
#include "app/screens/tickets/ticket_detail_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarel {
namespace {

TEST(TicketDetailRulesTest, TheAttachmentIconFollowsTheLastExtensionInAnyCase) {
  struct Case {
    const char* name;
    TicketFileIcon icon;
  };
  // Only what follows the last dot counts, so archive.tar.gz is judged by gz. A bare pdf has no
  // dot and therefore no extension.
  const Case cases[] = {
      {"REPORT.PDF", TicketFileIcon::pdf},  {"photo.JPEG", TicketFileIcon::image},
      {"shot.webp", TicketFileIcon::image}, {"notes.docx", TicketFileIcon::document},
      {"costs.XLS", TicketFileIcon::table}, {"archive.tar.gz", TicketFileIcon::generic},
      {"name.", TicketFileIcon::generic},   {"README", TicketFileIcon::generic},
      {"", TicketFileIcon::generic},        {"pdf", TicketFileIcon::generic},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ticketFileIcon(c.name), c.icon) << c.name;
  }
  EXPECT_STREQ(ticketFileIconName(TicketFileIcon::pdf), "picture_as_pdf");
  EXPECT_STREQ(ticketFileIconName(TicketFileIcon::generic), "insert_drive_file");
}

TEST(TicketDetailRulesTest, DatesReadAsTheLocalMonthDayAndYear) {
  const char* saved = std::getenv("TZ");
  // Copied, because setenv may change the memory that getenv pointed to.
  const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;
  // POSIX counts offsets westward, so -1 means one hour ahead of UTC: 23:30 on Dec 31 becomes
  // 00:30 on Jan 1.
  setenv("TZ", "<+01>-1", 1);
  EXPECT_EQ(ticketDateText(DateTime::utc(2024, 12, 31, 23, 30)), "Jan 1, 2025") << "an hour ahead of UTC";
  EXPECT_EQ(ticketDateText(DateTime::utc(2025, 3, 5, 12, 0)), "Mar 5, 2025");
  EXPECT_EQ(ticketDateText(std::optional<DateTime>()), "\u2014");
  if (before) {
    setenv("TZ", before->c_str(), 1);
  } else {
    // A variable that was not set is removed again, since an empty TZ is not the same as none.
    unsetenv("TZ");
  }
}

TEST(TicketDetailRulesTest, TheWindowWidthPicksTheLayouts) {
  // Both limits are inclusive, and 999.5 is compared as it is, not rounded up to 1000.
  EXPECT_TRUE(ticketDetailIsWide(1000));
  EXPECT_FALSE(ticketDetailIsWide(999.5));
  EXPECT_TRUE(ticketSidebarBeside(900));
  EXPECT_FALSE(ticketSidebarBeside(899));
}

TEST(TicketDetailRulesTest, TheStatusControlOffersFourEntriesInOrder) {
  EXPECT_EQ(ticketStatusEntries(),
            (std::vector<ProcessingStatus>{ProcessingStatus::notStarted, ProcessingStatus::inProgress,
                                           ProcessingStatus::succeeded, ProcessingStatus::cancelled}));
}

}  // namespace
}  // namespace tessarel
