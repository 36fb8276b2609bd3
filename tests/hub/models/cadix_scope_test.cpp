/*
 * Checks both directions between a location and a scope: reading module, project, section and
 * audience out of a path and query, and building the location to go to next. The reading cases
 * share one parameterized test that flattens the scope into a short text. The building cases
 * compare whole locations, so the order of the query keys matters.
 */
#include "hub/models/cadix_scope.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "hub/models/cadix_location.h"

namespace cadix {
namespace {

struct ScopeCase {
  const char* location;
  const char* expected;  // module, project ("-" for none), section id, audience
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// so a failure shows the location and not raw bytes.
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.location; }

// Joins the four parts with spaces so that one comparison covers them all. "-" stands for a scope
// without a project.
std::string described(const CadixScope& scope) {
  return std::string(scope.module == CadixModule::finance ? "finance " : "project ") + scope.projectId.value_or("-") +
         " " + std::string(scope.section.id) + " " + (scope.dayRailScope == DayRailScope::team ? "team" : "mine");
}

class ScopeOfLocation : public testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeOfLocation, ReadsModuleProjectSectionAndAudience) {
  EXPECT_EQ(described(CadixScope::fromUri(GetParam().location)), GetParam().expected);
}

// An unknown section falls back to overview, and a path with neither marker reads as project.
// Finance stays "mine" even with who=team, and "Team" does not match because case counts. Escapes
// are decoded after the path is split, so a%2Fb is the single id a/b and te%61m reads as team.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScopeOfLocation,
    testing::Values(ScopeCase{"/cadix/finance/pool?who=team", "finance - pool mine"},
                    ScopeCase{"/cadix/finance", "finance - overview mine"},
                    ScopeCase{"/cadix/finance/unknown", "finance - overview mine"},
                    ScopeCase{"/cadix/projects/p1/unknown", "project p1 overview mine"},
                    ScopeCase{"/cadix/projects/p1/flow?who=team", "project p1 flow team"},
                    ScopeCase{"/cadix/projects/-/schedule", "project - schedule mine"},
                    ScopeCase{"/cadix/projects/-", "project - overview mine"},
                    ScopeCase{"/cadix/projects", "project - overview mine"},
                    ScopeCase{"/cadix/crm?who=team", "project - overview team"},
                    ScopeCase{"/cadix/files", "project - overview mine"}, ScopeCase{"/", "project - overview mine"},
                    ScopeCase{"", "project - overview mine"},
                    ScopeCase{"/cadix/today?who=Team", "project - overview mine"},
                    ScopeCase{"/cadix/projects/p1/issues/i9", "project p1 overview mine"},
                    ScopeCase{"/cadix/projects/p1/Schedule", "project p1 overview mine"},
                    // The markers are tried in order, wherever they occur: "/finance" wins over an earlier
                    // "/projects", and the text before it is the host's prefix.
                    ScopeCase{"/cadix/projects/p1/finance", "finance - overview mine"},
                    ScopeCase{"/cadix/projects/a%2Fb/log", "project a/b log mine"},
                    ScopeCase{"/cadix/projects/p%201?who=te%61m", "project p 1 overview team"},
                    ScopeCase{"/cadix//projects//p1//variations", "project p1 variations mine"}));

TEST(CadixGoTest, KeepsEveryOtherQueryKeyInItsOrderAndDropsWhoUnlessTeam) {
  const CadixConfig config{.basePath = "/cadix", .embedded = true};
  const std::string from = "/cadix/finance/cash?pane=programme:p1&who=team&inspect=task:p1:t1,contact:c9&z=1";
  // The overview section adds nothing to the path, and the other keys keep their order once who is
  // gone.
  EXPECT_EQ(cadixGoLocation(config, CadixModule::project, from,
                            {.section = overviewSection(CadixModule::project), .projectId = "p1"}),
            "/cadix/projects/p1?pane=programme:p1&inspect=task:p1:t1,contact:c9&z=1");
  // The p1 in the current location is not carried over: with no projectId in the target, "-" takes
  // its place. The new who is added after the keys that were kept.
  EXPECT_EQ(cadixGoLocation(config, CadixModule::project, "/cadix/projects/p1?z=1&a=2",
                            {.section = sectionById(CadixModule::project, "flow"), .dayRailScope = DayRailScope::team}),
            "/cadix/projects/-/flow?z=1&a=2&who=team");
  // A projectId given for finance leaves no trace in the path.
  EXPECT_EQ(cadixGoLocation(config, CadixModule::finance, "/cadix/projects/p1?who=team",
                            {.section = overviewSection(CadixModule::finance), .projectId = "p1"}),
            "/cadix/finance");
  EXPECT_EQ(cadixGoLocation(config, CadixModule::finance, "/cadix/projects/p1",
                            {.section = sectionById(CadixModule::finance, "pool")}),
            "/cadix/finance/pool");
  // The slash within the id is escaped, otherwise it would read as a further path segment.
  EXPECT_EQ(cadixGoLocation(config, CadixModule::project, "/cadix/finance",
                            {.section = sectionById(CadixModule::project, "log"), .projectId = "p/1"}),
            "/cadix/projects/p%2F1/log");
  EXPECT_EQ(cadixGoLocation(CadixConfig{}, CadixModule::project, "/", {}), "/projects");
}

// The value must be carried over still escaped. Written out decoded, a&b=c would split into note=a
// and a second key b; parsing the result shows that it is still one value.
TEST(CadixGoTest, AValueWithQuerySyntaxStaysOneValue) {
  const CadixConfig config{.basePath = "/cadix", .embedded = true};
  const std::string to =
      cadixGoLocation(config, CadixModule::project, "/cadix/projects?note=a%26b%3Dc&sheet=capture:p1", {});
  EXPECT_EQ(to, "/cadix/projects?note=a%26b%3Dc&sheet=capture:p1");
  EXPECT_EQ(CadixLocation::parse(to).queryValue("note"), "a&b=c");
}

}  // namespace
}  // namespace cadix
