/*
 * Pins down the pure rules behind the memory tab with tables of numbers: grid columns and card
 * widths, the header's breakpoint, where a preview goes, which memories a search leaves, and the
 * texts shown. The functions take plain values and return plain values, so no display or window is
 * needed. Table rows carry their input or a label into the failure message. Values are chosen in
 * pairs on both sides of a limit, such as 699 and 700, so that a shifted limit fails.
 */
#include "shared/src/widgets/memory/memory_tab_view_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tessarel {
namespace {

Memory memoryNamed(const std::string& name, const std::string& content = "") {
  Memory memory;
  memory.uid = name;
  memory.name = name;
  memory.content = content;
  return memory;
}

std::vector<std::string> namesOf(const std::vector<Memory>& memories) {
  std::vector<std::string> names;
  for (const Memory& memory : memories) names.push_back(memory.name);
  return names;
}

TEST(MemoryTabViewRulesTest, TheGridHasOneColumnBelow700AndUpToFourAbove) {
  // A card's width is the available width less 12 for each gap, divided by the columns: at 984,
  // (984 - 24) / 3 = 320. Zero or a negative width still gives one column, of width 0.
  const struct {
    double available;
    MemoryGridLayout layout;
  } cases[] = {
      {0, {1, 0}},       {-20, {1, 0}}, {699, {1, 699}}, {700, {2, 344}},  // floor(712 / 332) = 2
      {983, {2, 485.5}},                                                   // (983 + 12) / 332 is just under 3
      {984, {3, 320}},                                                     // (984 + 12) / 332 = 3
      {1248, {3, 408}},                                                    // a 1280 wide body
      {1400, {4, 341}},                                                    // floor(1412 / 332) = 4
      {2400, {4, 591}},                                                    // never more than four
  };
  for (const auto& row : cases) {
    EXPECT_EQ(memoryGridLayout(row.available).columns, row.layout.columns) << row.available;
    EXPECT_DOUBLE_EQ(memoryGridLayout(row.available).cardWidth, row.layout.cardWidth) << row.available;
  }
  // 32 pixels of padding come off the body, 731 - 32 = 699, and the result stops at 0 for a body
  // narrower than that.
  EXPECT_DOUBLE_EQ(memoryGridAvailableWidth(731), 699);
  EXPECT_DOUBLE_EQ(memoryGridAvailableWidth(20), 0);
}

TEST(MemoryTabViewRulesTest, TheHeaderSharesOneRowFrom520) {
  EXPECT_FALSE(memoryHeaderSharesRow(519));
  EXPECT_TRUE(memoryHeaderSharesRow(520));
}

TEST(MemoryTabViewRulesTest, APreviewKeepsInsideTheAreaAndOpensWhereThereIsRoom) {
  // The preview takes the card's width held between 280 and 500, but never more than the area less
  // 8 on each side: an area of 250 leaves 234, even under the minimum. Its left edge is then moved
  // inside: with a width of 300 in 1280 it can start at 972 at most.
  const struct {
    const char* label;
    double x, y, w, h, areaWidth, areaHeight;
    // The room on a side is what remains there less 8, and the height is that room, at most 350.
    // For a card from 300 to 580 in an area of 800, below has 212 and above 292, but above counts
    // as 200 in the choice, so below wins. The edge lies 4 from the card: its y for the preview's
    // top if below, or for its bottom if above.
    MemoryPreviewPlacement placement;
  } cases[] = {
      {"below a card with room", 100, 100, 300, 120, 1280, 800, {100, 300, false, 350, 224}},
      {"a narrow card gets 280", 100, 100, 200, 120, 1280, 800, {100, 280, false, 350, 224}},
      {"a wide card at most 500", 100, 100, 900, 120, 1280, 800, {100, 500, false, 350, 224}},
      {"kept 8 from the right edge", 1100, 100, 300, 120, 1280, 800, {972, 300, false, 350, 224}},
      {"kept 8 from the left edge", 2, 100, 300, 120, 1280, 800, {8, 300, false, 350, 224}},
      {"a narrow area: its width less 16", 0, 100, 300, 120, 250, 800, {8, 234, false, 350, 224}},
      {"near the bottom: above", 100, 600, 300, 120, 1280, 800, {100, 300, true, 350, 596}},
      {"space above counts at most 200", 100, 300, 300, 280, 1280, 800, {100, 300, false, 212, 584}},
      {"little room either way: below wins a tie", 100, 8, 300, 784, 1280, 800, {100, 300, false, 0, 796}},
      {"above, the height of the space above", 100, 150, 300, 600, 1280, 800, {100, 300, true, 142, 146}},
  };
  for (const auto& row : cases) {
    const MemoryPreviewPlacement placed = placeMemoryPreview(row.x, row.y, row.w, row.h, row.areaWidth, row.areaHeight);
    EXPECT_DOUBLE_EQ(placed.left, row.placement.left) << row.label;
    EXPECT_DOUBLE_EQ(placed.width, row.placement.width) << row.label;
    EXPECT_EQ(placed.above, row.placement.above) << row.label;
    EXPECT_DOUBLE_EQ(placed.maxHeight, row.placement.maxHeight) << row.label;
    EXPECT_DOUBLE_EQ(placed.edge, row.placement.edge) << row.label;
  }
}

TEST(MemoryTabViewRulesTest, TheFilterHidesTheAgentsOwnAndSearchesNameAndContentInAnyCase) {
  const std::vector<Memory> memories = {
      memoryNamed("TESSAREL", "Tessarel context."), memoryNamed("Roof-Materials", "Colorbond"),
      memoryNamed("client", "Quote the ROOF last"), memoryNamed("rate-calibration", "roofer $88/h"),
      memoryNamed("Rate-Calibration", "roofer")};
  // Hidden names are matched whole and with their case: "rate-calibration" disappears, while
  // "Rate-Calibration" stays and can be found.
  const std::set<std::string> hidden = {"memory-fingerprints", "rate-calibration", "CALIBRATION_REPORT"};
  const struct {
    const char* typed;
    std::vector<std::string> names;
  } cases[] = {
      {"", {"TESSAREL", "Roof-Materials", "client", "Rate-Calibration"}},
      {"  Roof ", {"Roof-Materials", "client", "Rate-Calibration"}},
      {"COLORBOND", {"Roof-Materials"}},
      {"gutter", {}},
      {"tessarel", {"TESSAREL"}},
  };
  // The typed text is trimmed and lowercased first. "  Roof " thus finds one memory by its name
  // and two by their content, and the hidden one stays out although its content matches too.
  for (const auto& row : cases) {
    EXPECT_EQ(namesOf(filterMemories(memories, hidden, memorySearchQuery(row.typed))), row.names) << row.typed;
  }
  // The capitals here are outside ASCII, so lowercasing byte by byte would not do.
  EXPECT_EQ(memorySearchQuery("  ÉTÉ "), "été");
  EXPECT_EQ(memoryNoMatchesText("roof"), "No matches for \"roof\"");
}

TEST(MemoryTabViewRulesTest, TheUpdatedLineIsInLocalTime) {
  // In a POSIX zone string the sign is reversed: -10 means ten hours ahead of UTC. 14:40 on 11 May
  // in UTC is therefore 00:40 on 12 May locally, which a date taken in UTC would miss.
  setenv("TZ", "<+1000>-10", 1);
  // The first 21 characters end with the space after the year, so the form of the time of day is
  // left open.
  EXPECT_EQ(memoryUpdatedText(DateTime::utc(2026, 5, 11, 14, 40)).substr(0, 21), "Updated May 12, 2026 ");
}

}  // namespace
}  // namespace tessarel
