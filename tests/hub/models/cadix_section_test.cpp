/*
 * Checks how paths are resolved against a base path, which sections each module lists, how a
 * section is found by its id, and how a scope is read from query text. The section tests go
 * through free functions that take the module as an argument, so the two modules can reuse an id.
 * Nothing is shared between tests, so they can run in any order.
 */
#include "hub/models/cadix_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/models/cadix_config.h"

namespace cadix {
namespace {

// Flattens each section to "index id label", so one vector comparison checks order, zero-padded
// numbering, ids and labels together.
std::vector<std::string> describedSections(CadixModule module) {
  std::vector<std::string> lines;
  for (const CadixSection& section : sectionsOf(module)) {
    lines.push_back(section.indexLabel() + " " + std::string(section.id) + " " + std::string(section.label));
  }
  return lines;
}

TEST(CadixConfigTest, ResolvesTheRootToTheBasePathAndPrefixesEverythingElse) {
  const CadixConfig host{.basePath = "/cadix", .embedded = true};
  // The root becomes the base path itself, without a trailing slash, while "/projects" is appended
  // to it.
  EXPECT_EQ(host.resolve("/"), "/cadix");
  EXPECT_EQ(host.resolve("/projects"), "/cadix/projects");
  // With the default base path, "/" has to stay "/" and not shrink to an empty path.
  const CadixConfig bare;
  EXPECT_EQ(bare.resolve("/"), "/");
  EXPECT_EQ(bare.resolve("/projects"), "/projects");
  EXPECT_FALSE(bare.embedded);
}

TEST(CadixSectionTest, BothModulesListTheirSectionsInRailOrder) {
  EXPECT_EQ(describedSections(CadixModule::project),
            (std::vector<std::string>{"01 overview Overview", "02 flow Task flow", "03 schedule Schedule",
                                      "04 materials Materials", "05 log Daily log", "06 variations Variations",
                                      "07 invoices Invoices", "08 intercept Intercept"}));
  EXPECT_EQ(describedSections(CadixModule::finance),
            (std::vector<std::string>{"01 overview Overview", "02 projects Projects", "03 intake Quote intake",
                                      "04 invoices Invoices in", "05 pool Order pool", "06 cash Receivables & payables",
                                      "07 backcost Backcosting", "08 reports Reports", "09 intercept Intercept"}));
}

TEST(CadixSectionTest, LooksSectionsUpByExactIdWithOverviewForNone) {
  EXPECT_EQ(sectionById(CadixModule::project, std::nullopt)->id, "overview");
  EXPECT_EQ(sectionById(CadixModule::project, "")->id, "overview");
  EXPECT_EQ(sectionById(CadixModule::finance, "")->label, "Overview");
  EXPECT_EQ(sectionById(CadixModule::finance, "pool")->number, 5);
  // The id "invoices" is number 7 in project and labelled "Invoices in" in finance, so a lookup
  // must name its module.
  EXPECT_EQ(sectionById(CadixModule::project, "invoices")->number, 7);
  EXPECT_EQ(sectionById(CadixModule::finance, "invoices")->label, "Invoices in");
  EXPECT_FALSE(sectionById(CadixModule::finance, "flow"));
  // Case is not folded and blanks are not trimmed, so near misses find nothing rather than the
  // overview.
  EXPECT_FALSE(sectionById(CadixModule::project, "Flow"));
  EXPECT_FALSE(sectionById(CadixModule::project, "flow "));
}

TEST(CadixSectionTest, OnlyTheExactTextTeamMeansTheTeam) {
  EXPECT_EQ(dayRailScopeFromParam("team"), DayRailScope::team);
  EXPECT_EQ(dayRailScopeFromParam("Team"), DayRailScope::mine);
  EXPECT_EQ(dayRailScopeFromParam(""), DayRailScope::mine);
  EXPECT_EQ(dayRailScopeFromParam("mine"), DayRailScope::mine);
  EXPECT_EQ(dayRailScopeFromParam(std::nullopt), DayRailScope::mine);
}

}  // namespace
}  // namespace cadix
