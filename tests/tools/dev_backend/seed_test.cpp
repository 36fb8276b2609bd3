// The seed's formats on their own: loading, references, and the priced line-item tree.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/sandbox.h"
#include "tools/dev_backend/line_item_tree_reply.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {
namespace {

const std::filesystem::path kSeed = TESSAREL_DEV_BACKEND_SEED;

// A folder holding one file `name` with `text`.
std::filesystem::path folderWith(const std::string& folder, const std::string& name, const std::string& text) {
  const std::filesystem::path dir = test::sandboxDir() / folder;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name) << text;
  return dir;
}

struct RefusedCase {
  const char* label;
  const char* text;
  std::string message;  // after the file's name
};

// Runs `load` on a folder holding one file of each case's text and checks the refusal it gives.
template <class Load>
void expectRefusals(const std::vector<RefusedCase>& cases, Load load) {
  for (const RefusedCase& each : cases) {
    const std::filesystem::path dir = folderWith("refused", "things.json", each.text);
    std::string refusal = "accepted";
    try {
      load(dir);
    } catch (const SeedError& error) {
      refusal = error.what();
    }
    EXPECT_EQ(refusal, "Seed file " + (dir / "things.json").string() + each.message) << each.label;
  }
}

TEST(SeedTest, TheSeedLoadsWithEveryRecordFamilyAndRoute) {
  const SeedStore store = SeedStore::load(kSeed / "records");
  const std::pair<const char*, std::size_t> families[] = {
      {"users", 2},           {"companies", 1},      {"assessments", 6}, {"images", 17},    {"files", 4},
      {"todos", 2},           {"damageItems", 13},   {"lineItems", 49},  {"s3Objects", 22}, {"reports", 9},
      {"reportTemplates", 3}, {"reportSnippets", 2}, {"brandLogos", 2}};
  for (const auto& [collection, count] : families) {
    EXPECT_EQ(store.size(collection), count) << collection;
  }
  EXPECT_GT(SeedRoutes::load(kSeed / "routes").size(), 30u);
}

TEST(SeedTest, UnusableRecordFilesAreRefusedNamingTheFile) {
  expectRefusals(
      {
          {"not an array", R"({"id": "a"})", " must hold a JSON array of records"},
          {"a record without an id", R"([{"name": "x"}])", ": every record must be an object with a text \"id\""},
          {"an id that is no text", R"([{"id": 7}])", ": every record must be an object with a text \"id\""},
          {"a repeated id", R"([{"id": "a"}, {"id": "a"}])", ": the id \"a\" repeats"},
          {"no JSON", R"([{"id": )", " is not valid JSON (at byte 9)"},
      },
      [](const std::filesystem::path& dir) { (void)SeedStore::load(dir); });
}

TEST(SeedTest, UnusableRoutesAreRefusedNamingTheFileAndTheRoute) {
  expectRefusals(
      {
          {"a path without its slash", R"([{"method": "GET", "path": "go-api/x", "reply": {"value": 1}}])",
           " route 1: a route needs a \"method\" and a \"path\" starting with \"/\""},
          {"an unknown reply", R"([{"method": "GET", "path": "/x", "reply": {"records": "users"}}])",
           " route 1: the reply has no known form"},
          {"an unknown part of a composed reply",
           R"([{"method": "GET", "path": "/a", "reply": {"value": 1}},
           {"method": "GET", "path": "/x", "reply": {"object": {"items": {"lists": "users"}}}}])",
           " route 2 \"items\": the reply has no known form"},
      },
      [](const std::filesystem::path& dir) { (void)SeedRoutes::load(dir); });
}

TEST(SeedTest, ReferencesExpandToTheRecordButNotRoundACycle) {
  const std::filesystem::path dir = folderWith("records", "people.json",
                                               R"([{"id": "a", "name": "Ada", "friend": {"$ref": "people", "id": "b"}},
          {"id": "b", "name": "Bo", "friend": {"$ref": "people", "id": "a"}, "boss": {"$ref": "people", "id": "z"}}])");
  const SeedStore store = SeedStore::load(dir);
  const Json expanded = store.expanded("people", *store.find("people", "a"));
  EXPECT_EQ(expanded["friend"]["name"], "Bo");
  EXPECT_EQ(expanded["friend"]["friend"], Json({{"id", "a"}}));
  EXPECT_EQ(expanded["friend"]["boss"], Json({{"id", "z"}})) << "a reference to no record";
  EXPECT_EQ(store.select("people", {{"friend.id", "a"}}).size(), 1u) << "queries see the reference's id";
}

Json item(const std::string& id, Json fields) {
  fields["id"] = id;
  return fields;
}

TEST(LineItemPricingTest, GroupsSumTheirCountedChildrenAndLeavesArePriced) {
  const Json tree = lineItemTree({
      item("g", {{"lineItemType", "GROUP"}, {"unit", "m2"}, {"quantity", 10.0}}),
      item("b", {{"parentLineItem", {{"id", "g"}}},
                 {"orderKey", 2},
                 {"unitPrice", 50.0},
                 {"quantity", 10.0},
                 {"margin", 0.2}}),
      item("a", {{"parentLineItem", {{"id", "g"}}},
                 {"orderKey", 1},
                 {"unitPrice", 20.0},
                 {"quantity", 5.0},
                 {"discount", 0.1}}),
      item("p", {{"parentLineItem", {{"id", "g"}}},
                 {"orderKey", 3},
                 {"lineItemType", "PRODUCT"},
                 {"unitPrice", 99.0},
                 {"quantity", 1.0}}),
  });
  const Json& group = tree["allItems"][0];
  EXPECT_EQ(group["childLineItems"][0]["id"], "a") << "children in orderKey order";
  EXPECT_EQ(group["childLineItems"][0]["cost"], 90.0);
  EXPECT_EQ(group["childLineItems"][1]["cost"], 625.0);
  EXPECT_EQ(group["cost"], 715.0) << "the PRODUCT line is a purchase, not part of the group";
  EXPECT_EQ(group["costBeforeMargin"], 590.0);
  EXPECT_EQ(group["pricingMode"], "rateBased");
  EXPECT_EQ(group["unitPrice"], 59.0);
  EXPECT_EQ(tree["totalCount"], 4);
  EXPECT_EQ(tree["totalCost"], 715.0);
}

TEST(LineItemPricingTest, ItemsInACycleOfParentsBecomeRoots) {
  const Json tree = lineItemTree({
      item("x", {{"parentLineItem", {{"id", "y"}}}, {"cost", 10.0}}),
      item("y", {{"parentLineItem", {{"id", "x"}}}, {"cost", 5.0}}),
      item("self", {{"parentLineItem", {{"id", "self"}}}, {"cost", 1.0}}),
  });
  EXPECT_EQ(tree["totalCount"], 3);
  ASSERT_EQ(tree["allItems"].size(), 2u);
  EXPECT_EQ(tree["allItems"][0]["childLineItems"][0]["id"], "y") << "the first of the cycle holds the rest";
  EXPECT_EQ(tree["totalCost"], 6.0);
}

}  // namespace
}  // namespace tessarel::devbackend
