/*
 * Checks how free tag text becomes tags: it is split, each piece is normalised, known aliases are
 * replaced by their work category's key, and repeats are dropped. Labels, colours and the display
 * order are then derived from those keys, so the tests mostly compare lists of keys. The Unicode
 * cases hold the same path to letters and spaces beyond ASCII.
 */
#include "app/services/line_items/line_item_tag.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_tag_test {
namespace {

using Texts = std::vector<std::string>;

Texts keysOf(const std::vector<LineItemTag>& tags) {
  Texts keys;
  for (const auto& tag : tags) keys.push_back(tag.key);
  return keys;
}

TEST(LineItemTagTest, NormalisingLowersJoinsAndStripsHyphens) {
  // Underscores count as hyphens, runs of them shrink to one and those at the ends go, so
  // "--Roof--Repair--" and "roof__repair" meet in one key. An inner space stays, as splitting is
  // the parser's work, and text made of separators alone becomes empty.
  const struct {
    const char* text;
    const char* normalized;
  } cases[] = {
      {"  Site_Works  ", "site-works"},
      {"--Roof--Repair--", "roof-repair"},
      {"roof__repair", "roof-repair"},
      {"a b", "a b"},
      {"-_-_", ""},
      {"P&G", "p&g"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(normalizeTag(c.text), c.normalized);
  }
  EXPECT_EQ(tagLabel("client-request"), "Client Request");
  EXPECT_EQ(tagLabel("x"), "X");
  // Empty parts between or after hyphens add no blanks to the label.
  EXPECT_EQ(tagLabel("a--b-"), "A B");
}

TEST(LineItemTagTest, TagsAreParsedInFirstOccurrenceOrderWithCategoriesResolved) {
  const auto tags = parseLineItemTags("Roofing, demo  rebar");
  EXPECT_EQ(keysOf(tags), (Texts{"roofing", "demolition", "reinforcement"}));
  // Asserted, because the next line reads through the pointer.
  ASSERT_NE(tags[1].category, nullptr);
  EXPECT_EQ(tags[1].label, tags[1].category->label);
  EXPECT_EQ(tags[1].category, WorkCategory::resolve("demolition"));

  // Repeats are judged after aliases are resolved: "P&G" and "prelims" both become preliminaries
  // and leave one tag. Pieces that normalise to nothing, such as "---", leave no tag.
  const struct {
    std::optional<std::string> text;
    Texts keys;
  } cases[] = {
      {"demo demolition DEMO", {"demolition"}},
      {"p&g", {"preliminaries"}},
      {"P&G,prelims", {"preliminaries"}},
      {"roof__repair Roof-Repair", {"roof-repair"}},
      {"--- ___, x", {"x"}},
      {",, ,\n", {}},
      {std::nullopt, {}},
      {"b\ta\nb", {"b", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("<none>"));
    EXPECT_EQ(keysOf(parseLineItemTags(c.text)), c.keys);
  }
}

// "\u00a0" is a no-break space, "\u2003" an em space, "\u3000" an ideographic space.
TEST(LineItemTagTest, CaseIsFoldedAndSpacesAreSplitByUnicode) {
  // Plain lowercasing would keep "straße" apart from "strasse"; full case folding turns ß into ss,
  // so the two words give one key.
  const struct {
    const char* text;
    Texts keys;
  } cases[] = {
      {"Ōtaki ōtaki ŌTAKI", {"ōtaki"}},     {"alpha\u00a0beta", {"alpha", "beta"}},
      {"a\u2003b\u3000c", {"a", "b", "c"}}, {"\u00a0\u00a0", {}},
      {"Straße STRASSE", {"strasse"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(keysOf(parseLineItemTags(c.text)), c.keys);
  }
  EXPECT_EQ(parseLineItemTags("ōtaki").front().label, "Ōtaki");
  EXPECT_EQ(normalizeTag("\u00a0Ōtaki_Gorge\u00a0"), "ōtaki-gorge");
  EXPECT_EQ(tagLabel("ōtaki-éa"), "Ōtaki Éa");
}

TEST(LineItemTagTest, TagsWithoutCategoryAreLabelledFromTheirKey) {
  // Without a category the label comes from the key: client-request is capitalised word by word,
  // while soq is written wholly in capitals.
  EXPECT_EQ(parseLineItemTags("soq, Client_Request"),
            (std::vector<LineItemTag>{{"soq", "SOQ", nullptr}, {"client-request", "Client Request", nullptr}}));
  EXPECT_EQ(parseLineItemTags("p&g").front().label, "Preliminaries & General");
}

TEST(LineItemTagTest, EveryKeyHasTheSameColourOfItsThemesPalette) {
  const struct {
    const char* key;
    std::uint32_t light;
    std::uint32_t dark;
  } cases[] = {
      {"a", 0xFF1D4ED8, 0xFF93C5FD},  // 97 mod 8 = 1
      {"soq", 0xFF047857, 0xFF6EE7B7},
      {"roofing", 0xFF0369A1, 0xFF7DD3FC},
      {"\xF0\x9F\x98\x80", 0xFFBE123C, 0xFFFDA4AF},  // hashed as its two UTF-16 units
      {"", 0xFF0F766E, 0xFF5EEAD4},
  };
  // One key is looked up under both brightnesses, so a change to the hash shows in both columns, a
  // change to one palette in its own.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(lineItemTagColor(Brightness::light, c.key).argb, c.light);
    EXPECT_EQ(lineItemTagColor(Brightness::dark, c.key).argb, c.dark);
  }
}

TEST(LineItemTagTest, DisplayedTagsDropTheItemsOwnTypeAndPutSoqThenCategoriesFirst) {
  LineItem item("i");
  item.tags = "client_request roofing soq demo misc";
  // The type MATERIAL matches none of the tags, so all five stay: soq moves to the front, the two
  // with a category follow in text order, then the other two in text order.
  item.lineItemType = "MATERIAL";
  EXPECT_EQ(keysOf(lineItemTagsForDisplay(item)), (Texts{"soq", "roofing", "demolition", "client-request", "misc"}));

  // The type is matched to the tag key regardless of case, so "SOQ" removes soq.
  item.lineItemType = "SOQ";
  EXPECT_EQ(keysOf(lineItemTagsForDisplay(item)), (Texts{"roofing", "demolition", "client-request", "misc"}));
  EXPECT_EQ(keysOf(lineItemTags(item)).size(), 5u) << "the tag itself stays for filters";
}

}  // namespace
}  // namespace tessarel::line_item_tag_test
