/*
 * Checks which action a link in a chat message leads to: the citation scheme goes to the host, web
 * and mail addresses open outside, and the other targets tested are ignored.
 */
#include "shared/src/widgets/chat/state/chat_link_target.h"

#include <gtest/gtest.h>

namespace tessarel::chat_link_target_test {
namespace {

TEST(ChatLinkTargetTest, CitationsGoToTheHostAndOnlyWebAndMailAddressesOpenOutside) {
  struct Case {
    const char* target;
    ChatLinkAction action;
  };
  // The upper-case row requires the scheme to be matched without regard to case.
  const Case cases[] = {
      {"citation:?type=assessment_file&file=file-1001-1&page=1", ChatLinkAction::citation},
      {"https://example.com/a?b=c", ChatLinkAction::openExternal},
      {"http://example.com", ChatLinkAction::openExternal},
      {"mailto:claims@example.com", ChatLinkAction::openExternal},
      {"HTTPS://example.com", ChatLinkAction::openExternal},
  };
  for (const Case& c : cases) EXPECT_EQ(chatLinkActionFor(c.target), c.action) << c.target;
}

TEST(ChatLinkTargetTest, AbsentUnparsableAndOtherSchemesAreIgnored) {
  // The last target has an accepted scheme but an unclosed bracket in its host, so a matching
  // prefix alone must not be enough to open it.
  for (const char* target : {"", "not a uri", "/relative/path", "file:///etc/passwd", "javascript:alert(1)",
                             "smb://host/share", "x-scheme-handler:run", "https://[::1"}) {
    EXPECT_EQ(chatLinkActionFor(target), ChatLinkAction::ignore) << target;
  }
}

}  // namespace
}  // namespace tessarel::chat_link_target_test
