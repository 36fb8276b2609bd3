/*
 * Declares three small records and runs them through the field codec, which reads and writes a
 * record from a constexpr list of its fields. Leaf is flat and goes both ways, Holder keeps other
 * records by value and is only read, and Node links to others through shared pointers and can form
 * a cycle. Each fromJson starts from a default record and lets readFields fill it in.
 */
#include "platform/json/json_fields.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_rules.h"

namespace tessarel {
namespace {

// A record of no layer above this one: what the theme and the REST clients declare with the same codec.
struct Leaf {
  std::string name;
  std::int64_t count = 0;

  [[nodiscard]] static Leaf fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;
};

// Stands after the struct, because it needs the member pointers, and before the two methods that
// use it as a template argument. Its order is the order in which the keys are written.
constexpr auto kLeafFields = recordFields(field("name", &Leaf::name, text), field("count", &Leaf::count, integer));

Leaf Leaf::fromJson(const Json& object) {
  Leaf leaf;
  readFields<kLeafFields>(leaf, object);
  return leaf;
}

Json Leaf::toJson() const { return writeFields<kLeafFields>(*this); }

struct Holder {
  // Stays empty when the key holds something other than an object.
  std::optional<Leaf> leaf;
  std::vector<Leaf> leaves;
  std::vector<std::string> tags;

  [[nodiscard]] static Holder fromJson(const Json& object);
};

// "version" is checked but names no member, so its value is verified and then not kept. The key
// must be there, while the three fields after it may be absent.
constexpr auto kHolderFields =
    recordFields(checked("version", integer).required(), field("leaf", &Holder::leaf, nestedIfObject<Leaf>),
                 field("leaves", &Holder::leaves, objectEntries<Leaf>), field("tags", &Holder::tags, textEntries));

Holder Holder::fromJson(const Json& object) {
  Holder holder;
  readFields<kHolderFields>(holder, object);
  return holder;
}

// A record that links to others and tells the codec what to write for itself met again.
struct Node {
  std::optional<std::string> id;
  std::vector<std::shared_ptr<Node>> links;

  [[nodiscard]] static Node fromJson(const Json& object);
  [[nodiscard]] Json toJson() const;
};

// A node without an id gives a null "ref", so the reference is still an object with the same key.
Json cycleReference(const Node& node) { return Json{{"ref", node.id ? Json(*node.id) : Json()}}; }

constexpr auto kNodeFields = recordFields(field("id", &Node::id, text), field("links", &Node::links, recordList<Node>));

Node Node::fromJson(const Json& object) {
  Node node;
  readFields<kNodeFields>(node, object);
  return node;
}

Json Node::toJson() const { return writeFields<kNodeFields>(*this); }

TEST(JsonFieldsTest, ARecordOfAnyLayerReadsAndWritesItsFieldsInListOrder) {
  const Leaf leaf = Leaf::fromJson(Json{{"count", 3}, {"name", "a"}});
  EXPECT_EQ(leaf.name, "a");
  EXPECT_EQ(leaf.count, 3);
  // The input had "count" first, and sorting would put it first as well. Only the field list
  // explains "name" leading here.
  EXPECT_EQ(leaf.toJson().dump(), R"({"name":"a","count":3})");
}

TEST(JsonFieldsTest, NestedRecordsAndListsHeldByValueSkipWhatIsNoObject) {
  // The string under "leaf", the 5 among the leaves and the 2 among the tags are passed over
  // without an error, and the entries around them keep their order.
  const Holder holder = Holder::fromJson(Json::parse(
      R"({"version": 1, "leaf": "no object", "leaves": [{"name": "x"}, 5, {"name": "y"}], "tags": ["a", 2, "b"]})"));
  EXPECT_FALSE(holder.leaf);
  ASSERT_EQ(holder.leaves.size(), 2u);
  EXPECT_EQ(holder.leaves[1].name, "y");
  EXPECT_EQ(holder.tags, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonFieldsTest, ARequiredCheckedKeyThatIsAbsentIsATypeErrorNamingIt) {
  // An absent key and an explicit null give the same message. The last two cases show the limit of
  // the leniency: a wrong entry in a list is skipped, but a value that is no list at all is an
  // error.
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({})", R"(JSON field "version": expected integer, found null)"},
      {R"({"version": null})", R"(JSON field "version": expected integer, found null)"},
      {R"({"version": "1"})", R"(JSON field "version": expected integer, found string)"},
      {R"({"version": 1, "leaves": {}})", R"(JSON field "leaves": expected array, found object)"},
      {R"({"version": 1, "tags": "a"})", R"(JSON field "tags": expected array, found string)"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.json);
    try {
      (void)Holder::fromJson(Json::parse(each.json));
      // Records the failure and goes on, where FAIL would return and leave the later cases
      // untried.
      ADD_FAILURE() << "decoded";
    } catch (const JsonTypeError& error) {
      EXPECT_STREQ(error.what(), each.message);
    }
  }
}

TEST(JsonFieldsTest, ARecordMetAgainWhileItIsWrittenIsWrittenAsTheReferenceItsTypeGives) {
  auto root = std::make_shared<Node>(Node{"root", {}});
  auto child = std::make_shared<Node>(Node{"child", {root}});
  root->links.push_back(child);
  // Writing goes from root to child and meets root again while root is still being written. That
  // inner root becomes {"ref":"root"}, which ends the recursion.
  EXPECT_EQ(root->toJson().dump(), R"({"id":"root","links":[{"id":"child","links":[{"ref":"root"}]}]})");
  // The two nodes own each other through shared pointers, so without this neither would ever be
  // freed.
  root->links.clear();
}

}  // namespace
}  // namespace tessarel
