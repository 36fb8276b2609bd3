/*
 * Checks how a notification becomes a route inside the app, an outside address or Markdown text,
 * mainly through tables of inputs and expected results. The functions are called directly, with no
 * backend or main loop. An expected std::nullopt means that the function gives no route or address
 * for that input. Addresses of the web app are built from Config::webAppUrl(), so the rows follow
 * whatever address is configured.
 */
#include "shared/src/system_notifications/system_notification_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shared/src/config/config.h"

namespace tessarel::system_notification_links_test {
namespace {

using Route = std::optional<std::string>;

// Sets just the fields that routing looks at. The metadata is passed as JSON text, not as a parsed
// object.
SystemNotification notice(SystemNotificationSource source, std::optional<std::string> assessment,
                          std::optional<std::string> actionUrl = std::nullopt,
                          std::optional<std::string> metadata = std::nullopt) {
  SystemNotification n;
  n.id = "n1";
  n.source = source;
  n.assessmentId = std::move(assessment);
  n.actionUrl = std::move(actionUrl);
  n.metadataJson = std::move(metadata);
  return n;
}

TEST(SystemNotificationLinksTest, AnAssessmentOpensItsPageAndAQuestionOrABoardRunItsChat) {
  const std::string web = Config::webAppUrl();
  // A space is encoded by where it stands: "Q 1" becomes Q+1 in the query, while "a/b c" becomes
  // a%2Fb%20c in the path. An assessment id of blanks counts as absent, so the action URL decides.
  const struct {
    const char* label;
    SystemNotification notification;
    Route route;
  } cases[] = {
      {"ticket", notice(SystemNotificationSource::ticketCreated, "A"), "/assessments/A"},
      {"board run", notice(SystemNotificationSource::boardRunCompleted, "A"), "/assessments/A?chat=1"},
      {"question", notice(SystemNotificationSource::blockingQuestion, "A", std::nullopt, R"({"questionId":"Q 1"})"),
       "/assessments/A?chat=1&question=Q+1"},
      {"encoded id", notice(SystemNotificationSource::ticketCreated, "a/b c"), "/assessments/a%2Fb%20c"},
      {"blank id defers to the action URL", notice(SystemNotificationSource::ticketCreated, "  ", web + "/records/R1"),
       "/records/R1"},
      {"no assessment, no action URL", notice(SystemNotificationSource::ticketCreated, std::nullopt), std::nullopt},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(systemNotificationAppRoute(row.notification), row.route) << row.label;
  }
}

TEST(SystemNotificationLinksTest, WebAppAddressesBecomeRoutesAndOthersStayOutside) {
  const std::string web = Config::webAppUrl();
  // Queries are kept for files and assessments, while the fragment of a report is dropped. A
  // "record_" link needs an id after the prefix and must start the path. On a foreign host only a
  // "recordpub_" link from a share grant is taken, and a path without a host gives no route.
  const struct {
    std::string url;
    SystemNotificationSource source;
    Route route;
  } cases[] = {
      {web + "/files?folder=a&x=1", SystemNotificationSource::adminManual, "/files?folder=a&x=1"},
      {web + "/reports/r1#part", SystemNotificationSource::adminManual, "/reports/r1"},
      {web + "/properties/p1", SystemNotificationSource::adminManual, "/properties/p1"},
      {web + "/assessments/A?tab=2", SystemNotificationSource::adminManual, "/assessments/A?tab=2"},
      {web + "/s/record_X", SystemNotificationSource::adminManual, "/records/X"},
      {web + "/s/record_", SystemNotificationSource::adminManual, std::nullopt},
      {web + "/s/recordpub_T", SystemNotificationSource::adminManual, "/s/recordpub_T"},
      {web + "/x/s/record_X", SystemNotificationSource::adminManual, std::nullopt},
      {web + "/dashboard", SystemNotificationSource::adminManual, std::nullopt},
      {"https://elsewhere.example/s/recordpub_T", SystemNotificationSource::shareGranted, "/s/recordpub_T"},
      {"https://elsewhere.example/s/recordpub_T", SystemNotificationSource::adminManual, std::nullopt},
      {"https://elsewhere.example/s/record_X", SystemNotificationSource::shareGranted, std::nullopt},
      {"/assessments/A", SystemNotificationSource::adminManual, std::nullopt},
      {"mailto:a@b.example", SystemNotificationSource::adminManual, std::nullopt},
      {"  ", SystemNotificationSource::adminManual, std::nullopt},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(systemNotificationActionAppRoute(row.url, row.source), row.route) << row.url;
  }
}

TEST(SystemNotificationLinksTest, OutsideLinksAreHttpHttpsOrMailAndGainASchemeWhenTheyHaveNone) {
  const struct {
    const char* text;
    Route address;
  } cases[] = {
      {"www.example.com", "https://www.example.com"},
      {" https://a.example/x ", "https://a.example/x"},
      {"HTTP://a.example", "HTTP://a.example"},
      {"mailto:a@b.example", "mailto:a@b.example"},
      {"ftp://files.example", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(parseSystemNotificationUri(row.text), row.address) << row.text;
  }
}

TEST(SystemNotificationLinksTest, BareAddressesAreLinkedOnceWithTheirPunctuationOutside) {
  // A closing full stop, comma or exclamation mark stays outside the link, or it would become part
  // of the address. The guide row is already a Markdown link and must come back unchanged, not
  // linked a second time.
  const struct {
    const char* message;
    const char* markdown;
  } cases[] = {
      {"Visit www.example.com.", "Visit [www.example.com](https://www.example.com)."},
      {"See https://a.example/x, then", "See [https://a.example/x](https://a.example/x), then"},
      {"Read [the guide](https://docs.example.com/a) now", "Read [the guide](https://docs.example.com/a) now"},
      {"Plain words only.", "Plain words only."},
      {"two: ab.example and cd.example!",
       "two: [ab.example](https://ab.example) and [cd.example](https://cd.example)!"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(linkifySystemNotificationBareUrls(row.message), row.markdown) << row.message;
  }
}

TEST(SystemNotificationLinksTest, TheMarkdownEscapesTheTitleAndKeepsAShareGrantPlain) {
  // The source keeps its default here, which lets the address in the message become a link. The
  // title's own asterisks and underscores are escaped, so just the outer pair makes it bold, and
  // the blanks around the message go.
  SystemNotification n;
  n.title = "A *bold* _claim_";
  n.message = "  Visit www.example.com.  ";
  EXPECT_EQ(systemNotificationMarkdown(n),
            R"(**A \*bold\* \_claim\_** Visit [www.example.com](https://www.example.com).)");
  // For a share grant the message is escaped like the title: the dots get backslashes, and no link
  // is made from the address.
  n.source = SystemNotificationSource::shareGranted;
  EXPECT_EQ(systemNotificationMarkdown(n), R"(**A \*bold\* \_claim\_** Visit www\.example\.com\.)");
  // Each character gains exactly one backslash, the backslash itself included. Escaping it in a
  // later pass than the others would double the ones just added.
  EXPECT_EQ(escapeSystemNotificationMarkdown(R"(\`*_{}[]()#+-.!|>)"), R"(\\\`\*\_\{\}\[\]\(\)\#\+\-\.\!\|\>)");
}

}  // namespace
}  // namespace tessarel::system_notification_links_test
