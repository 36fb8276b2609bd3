// The bounds every record decoder keeps on outside data: how deep records and values kept as received may nest,
// and how much of a bad value goes into an error message.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "platform/json/format_error.h"
#include "platform/json/json_bounds.h"
#include "shared/src/models/address.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/models/event.h"
#include "shared/src/models/export_response.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/integration_settings.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/message.h"
#include "shared/src/models/product.h"
#include "shared/src/models/property.h"
#include "shared/src/models/rate_book_supplier_summary.h"
#include "shared/src/models/report.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/share_invite.h"
#include "shared/src/models/user.h"

namespace tessarel::record_bounds_test {
namespace {

// `open` repeated `depth` times, then `inner`, then `close` as often: a text nesting that deep, built without
// writing a deep tree (which would recurse).
Json nested(const std::string& open, const std::string& inner, const std::string& close, std::size_t depth) {
  // Repeating the opening part and then the closing part gives balanced JSON: depth 2 with "[" and
  // "]" makes [[inner]].
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += inner;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return Json::parse(text);
}

// Depth counts wrappers around the leaf, so childTree(100) holds 101 items. Each wrapper adds two
// JSON levels, an object and a list.
Json childTree(std::size_t depth) { return nested(R"({"id":"c","childLineItems":[)", R"({"id":"leaf"})", "]}", depth); }

// Follows just the first child, which is enough for the single-child chains built here, and counts
// links: a lone item has depth 0. The loop avoids recursion of its own.
std::size_t treeDepth(const LineItem& item) {
  std::size_t depth = 0;
  for (const LineItem* level = &item; !level->childLineItems.empty(); level = level->childLineItems.front().get()) {
    ++depth;
  }
  return depth;
}

TEST(RecordBoundsTest, ATreeOfAHundredLevelsDecodesAndIsWrittenAgain) {
  const LineItem item = LineItem::fromJson(childTree(100));
  EXPECT_EQ(treeDepth(item), 100u);
  // Decoding the written form again shows that the writer and the reader both accept 100 levels.
  EXPECT_EQ(treeDepth(LineItem::fromJson(item.toJson())), 100u);
}

TEST(RecordBoundsTest, RecordsNestedPastTheBoundFailWithAFormatErrorNamingTheField) {
  // Each row repeats a cycle that leads back to the same type, directly or through a second one,
  // as from a user to a role to a user. The field is the key expected in the message, which for a
  // two-type cycle is one key of the pair.
  const struct {
    const char* name;
    std::function<void(const Json&)> decode;
    std::string open;
    std::string inner;
    std::string close;
    const char* field;
  } cases[] = {
      {"children", [](const Json& j) { (void)LineItem::fromJson(j); }, R"({"id":"c","childLineItems":[)",
       R"({"id":"leaf"})", "]}", "childLineItems"},
      {"parents", [](const Json& j) { (void)LineItem::fromJson(j); }, R"({"id":"p","parentLineItem":)",
       R"({"id":"root"})", "}", "parentLineItem"},
      {"related assessments", [](const Json& j) { (void)LineItem::fromJson(j); },
       R"({"id":"l","relatedAssessment":{"id":"a","lineItems":[)", R"({"id":"leaf"})", "]}}", "relatedAssessment"},
      {"snapshots", [](const Json& j) { (void)Assessment::fromJson(j); }, R"({"id":"a","snapshots":[)",
       R"({"id":"first"})", "]}", "snapshots"},
      {"roles", [](const Json& j) { (void)User::fromJson(j); }, R"({"id":"u","userRoles":[{"id":"r","user":)",
       R"({"id":"last"})", "}]}", "userRoles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 200 levels lie past the bound, while the test above shows 100 within it. 5000 checks that
    // the decoder stops at the bound and does not follow the input to its end.
    for (const std::size_t depth : {std::size_t{200}, std::size_t{5000}}) {
      // Parsed outside the try block, so a failure of the parser cannot pass for the refusal under
      // test.
      const Json input = nested(c.open, c.inner, c.close, depth);
      try {
        c.decode(input);
        ADD_FAILURE() << "decoded " << depth << " levels";
      } catch (const FormatError& error) {
        // The quotes are part of the search, so the message has to show the key itself and not
        // merely contain the word.
        EXPECT_NE(std::string(error.what()).find(std::string("\"") + c.field + "\""), std::string::npos)
            << error.what();
      }
    }
  }
}

TEST(RecordBoundsTest, WritingATreeDeeperThanReadingAllowsFailsTheSameWay) {
  // The chain is built in memory, where no decoder has limited its depth, so the writer has to
  // keep the bound itself.
  auto root = std::make_shared<LineItem>("root");
  LineItem* level = root.get();
  for (int i = 0; i < 300; ++i) {
    level->childLineItems.push_back(std::make_shared<LineItem>("c" + std::to_string(i)));
    // The raw pointer stays valid because the parent's list owns the new child.
    level = level->childLineItems.back().get();
  }
  try {
    (void)root->toJson();
    ADD_FAILURE() << "wrote 300 levels";
  } catch (const FormatError& error) {
    EXPECT_NE(std::string(error.what()).find("\"childLineItems\""), std::string::npos) << error.what();
  }
  // The field map of the same tree can still be taken, so the bound belongs to writing JSON and
  // not to holding a deep tree.
  EXPECT_FALSE(root->toMap().empty());
}

TEST(RecordBoundsTest, ValuesKeptAsReceivedNestingTooDeepAreRefusedOrLeftOut) {
  // 400 objects, one inside the other, around the number 1. The text form serves fields that carry
  // JSON as a string.
  const Json deep = nested(R"({"a":)", "1", "}", 400);
  const Json deepText = deep.dump();
  // Where a value is required to be an object, a deep one is a format error naming the key.
  const struct {
    // The message has to quote the listed key, so a complaint about some other field of the row
    // does not pass.
    const char* name;
    std::function<void()> decode;
    const char* field;
  } refused[] = {
      {"annotation metadata",
       [&] {
         (void)Annotation::fromJson(Json{{"id", "a"},
                                         {"type", "AnnotationType.line"},
                                         {"startPoint", {{"x", 0}, {"y", 0}}},
                                         {"endPoint", {{"x", 1}, {"y", 1}}},
                                         {"paint", {{"color", 1}, {"strokeWidth", 1}}},
                                         {"metadata", deep}});
       },
       "metadata"},
      {"export metadata",
       [&] {
         (void)FergusExportResponse::fromJson(Json{{"metadata", deep}});
       },
       "metadata"},
      {"integration settings",
       [&] {
         (void)XeroSettings::fromJson(Json{{"customSettings", deep}});
       },
       "customSettings"},
      {"preference scope",
       [&] {
         (void)RateBookSupplierSummary::fromJson(Json{{"suppliers", {{{"preferenceScope", {deep}}}}}});
       },
       "preferenceScope"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    try {
      c.decode();
      ADD_FAILURE() << "no format error";
    } catch (const FormatError& error) {
      EXPECT_NE(std::string(error.what()).find(std::string("\"") + c.field + "\""), std::string::npos) << error.what();
    }
  }
  // Where a value is a convenience that never fails, a deep one reads as nothing.
  EXPECT_EQ(Message::fromJson(Json{{"id", "m"}, {"metadata", deep}}).metadata, Json::object());
  // Message metadata may come as an object or as JSON text; both routes need the depth check and
  // give the same empty object.
  EXPECT_EQ(Message::fromJson(Json{{"id", "m"}, {"metadata", deepText}}).metadata, Json::object());
  // A report shows the dropped value as none, where a message shows an empty object.
  EXPECT_EQ(Report::fromJson(Json{{"id", "r"}, {"metadata", deep}}).metadata, std::nullopt);
  // The labels arrive as text, and one label that is too deep empties the whole map.
  EXPECT_TRUE(AssessmentFile::fromJson(Json{{"speakerLabels", Json{{"1", deep}}.dump()}}).speakerLabels.empty());
  LineItem item("i");
  // The shallow "v" is lost along with the deep "fields": the text is judged as a whole, not key
  // by key.
  item.customFieldValues = Json{{"v", 1}, {"fields", deep}}.dump();
  EXPECT_EQ(item.customFieldValuesMap(), Json::object());
  Event event("e");
  event.extractedDetails = deepText;
  EXPECT_EQ(event.extractedDetailsMap(), Json::object());
  // The render payload belongs with the strict readers: a deep reportUid throws instead of reading
  // as nothing.
  EXPECT_THROW((void)ReportRenderPayload::fromJson(Json{{"reportUid", deep}}), FormatError);
}

TEST(RecordBoundsTest, ErrorMessagesCarryOnlyTheStartOfABadValue) {
  // Far longer than the 300 characters allowed for a message below, so an uncut value cannot go
  // unnoticed.
  const std::string huge(100000, 'x');
  // Behind the fixed prefix of the cost type row this pins the cut exactly. Rows that search for
  // it alone would also match a longer run of x, and there the size limit sets the upper end.
  const std::string start = std::string(kMaxExcerptLength, 'x') + "...";
  // Writing this list out in full would recurse 100000 levels, so the excerpt has to be made
  // without doing that.
  const Json deepList = nested("[", "", "]", 100000);
  const struct {
    const char* name;
    std::function<void()> decode;
    std::string expected;  // a part of the message
  } cases[] = {
      {"cost type text", [&] { (void)CostType::fromJson(huge); }, "Unsupported cost type: " + start},
      {"cost type list", [&] { (void)CostType::fromJson(deepList); }, "Unsupported cost type: [[[[[["},
      {"decimal text",
       [&] {
         (void)LineItem::fromJson(Json{{"confidenceScore", huge}});
       },
       start},
      {"date text",
       [&] {
         (void)LineItem::fromJson(Json{{"createdAt", huge}});
       },
       start},
      {"file without key",
       [&] {
         (void)S3Object::fromJson(Json{{"id", "s"}, {"name", huge}});
       },
       "xxx..."},
      {"logo without id",
       [&] {
         (void)BrandLogo::fromJson(Json{{"name", huge}});
       },
       "xxx..."},
      {"invite without id",
       [&] {
         (void)ShareInvite::fromJson(Json{{"token", "secret-" + huge}, {"role", huge}});
       },
       "[redacted]"},
  };
  // Any standard exception is accepted, because this test is about the message and not the error
  // type.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.decode();
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      const std::string message = error.what();
      // Limits the whole message, including its wording around the excerpt.
      EXPECT_LT(message.size(), 300u);
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
      // Checked for all rows, though it matters for the invite, whose token starts with that word
      // and must show as "[redacted]".
      EXPECT_EQ(message.find("secret"), std::string::npos);
    }
  }
}

TEST(RecordBoundsTest, ARealThatIsNotFiniteIsRefusedByAStrictReaderAndNoneToALenientOne) {
  // JSON text has no way to write infinity, so these values are placed in the Json objects
  // directly instead of being parsed.
  const double kInfinity = std::numeric_limits<double>::infinity();
  EXPECT_THROW((void)User::fromJson(Json{{"id", "u"}, {"labourRate", kInfinity}}), FormatError);
  EXPECT_THROW((void)Address::fromJson(Json{{"id", "a"}, {"location", {1.0, kInfinity}}}), FormatError);
  Product product("p");
  // An update is lenient about text that is no number but still refuses a number that is not
  // finite.
  EXPECT_THROW(product.updateFromJson(Json{{"price", kInfinity}}), FormatError);
  // The rates of an assessment and a property's coordinates never fail: what is no usable number is none.
  EXPECT_EQ(Assessment::fromJson(Json{{"id", "a"}, {"labourRate", kInfinity}}).labourRate, std::nullopt);
  // Negative infinity is tried here, so a check against the positive value alone would not be
  // enough.
  EXPECT_EQ(Property::fromJson(Json{{"id", "p"}, {"latitude", -kInfinity}}).latitude, std::nullopt);
}

TEST(RecordBoundsTest, AnExcerptIsCutBeforeAPartialCharacter) {
  // The two-byte character starts on the last byte the limit allows, so a plain cut at
  // kMaxExcerptLength would keep its first byte and leave invalid UTF-8. It is dropped whole,
  // which makes the kept part one byte shorter than the limit.
  const std::string text = std::string(kMaxExcerptLength - 1, 'a') + "\xC3\xA9" + "tail";
  EXPECT_EQ(excerptOf(text), std::string(kMaxExcerptLength - 1, 'a') + "...");
  // Text within the limit comes back unchanged, without the trailing dots.
  EXPECT_EQ(excerptOf("short"), "short");
  EXPECT_EQ(excerptOfValue(Json{{"k", "v"}}), R"({"k":"v"})");
}

}  // namespace
}  // namespace tessarel::record_bounds_test
