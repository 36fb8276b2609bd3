/*
 * Pins how messages are read and written, above all their metadata, which may arrive as an object
 * or as JSON text but leaves as text. Because the reader takes both, written messages can be read
 * again.
 */
#include "shared/src/models/message.h"

#include <gtest/gtest.h>

namespace tessarel::message_test {
namespace {

TEST(MessageTest, MetadataIsReadFromAnObjectOrItsTextAndAnythingElseGivesAnEmptyObject) {
  const struct {
    const char* metadata;
    const char* expected;
  } cases[] = {
      {R"({"a":1})", R"({"a":1})"},
      {R"("{\"a\":1}")", R"({"a":1})"},
      {R"("{bad")", "{}"},
      {R"("[1,2]")", "{}"},
      {"[1]", "{}"},
      {"null", "{}"},
      {"7", "{}"},
      {R"("{}")", "{}"},
  };
  // Text is parsed a second time and must yield an object: "{bad" doesn't parse and "[1,2]" parses
  // to a list, so both give {} without an error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.metadata);
    const Message message = Message::fromJson(Json::parse(std::string(R"({"id":"m1","metadata":)") + c.metadata + "}"));
    EXPECT_EQ(message.metadata.dump(), c.expected);
  }
}

// Content and sender are written even when blank; photoIds and metadata are dropped when empty.
TEST(MessageTest, TheWriterSendsMetadataAsTextAndLeavesOutEmptyParts) {
  EXPECT_EQ(Message::fromJson(Json::parse(R"({"id":"m1","content":null,"metadata":{},"photoIds":[]})")).toJson().dump(),
            R"({"id":"m1","content":"","sender":""})");
  EXPECT_EQ(Message::fromJson(Json::parse(R"({"id":"m1","sender":"s","photoIds":["p"],"metadata":{"k":"v"}})"))
                .toJson()
                .dump(),
            R"({"id":"m1","content":"","sender":"s","photoIds":["p"],"metadata":"{\"k\":\"v\"}"})");
}

// The first row fails because a message must have an id.
TEST(MessageTest, MistypedValuesFailTheRead) {
  for (const char* wire : {R"({"content":"x"})", R"({"id":"m1","photoIds":[1]})", R"({"id":"m1","sender":2})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)Message::fromJson(Json::parse(wire)), JsonTypeError);
  }
}

}  // namespace
}  // namespace tessarel::message_test
