/*
 * Runs a table of share references through resolveShareReference and compares the route, the
 * reason and valid() for each row.
 */
#include "app/screens/share/share_resolver_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

// In each row exactly one of location and reason is filled: a route for a good reference, a reason
// for a refused one.
struct Case {
  std::string ref;
  std::string location;
  std::string reason;
};

TEST(ShareReferenceTest, APlainIdOfAKnownPrefixBecomesItsScreensRouteAndAnythingElseSaysWhyNot) {
  // The id becomes part of a path, so a slash, a percent sign or a space is refused. REPORT_x
  // shows that the prefix is matched by case.
  const std::vector<Case> cases = {
      {"record_abc-1_2", "/records/abc-1_2", ""},
      {"report_0x5eed0001", "/reports/0x5eed0001", ""},
      {"record_", "", "record ref has empty id"},
      {"report_", "", "report ref has empty id"},
      {"REPORT_x", "", "unrecognised ref prefix"},
      {"folder_1", "", "unrecognised ref prefix"},
      {"", "", "unrecognised ref prefix"},
      {"record_x/../settings", "", "record ref has invalid id"},
      {"report_a%2Fb", "", "report ref has invalid id"},
      {"report_a b", "", "report ref has invalid id"},
  };
  for (const Case& c : cases) {
    const ShareReferenceTarget target = resolveShareReference(c.ref);
    EXPECT_EQ(target.location, c.location) << c.ref;
    EXPECT_EQ(target.reason, c.reason) << c.ref;
    EXPECT_EQ(target.valid(), !c.location.empty()) << c.ref;
  }
}

}  // namespace
}  // namespace tessarel
