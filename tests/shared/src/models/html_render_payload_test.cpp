/*
 * Checks how four kinds of render payload (report, report template, summary and calibration) are
 * read from JSON. The table tests start from a fixture that passes, let a row's edit spoil it,
 * hand it to fromJson and compare what outcomeOf returns with "valid" or the exact error message.
 * Since the messages differ by rule, a row can also show which check answers first. The other
 * tests read accepted payloads: emptiness, the kept copy of the object, the logo source and the
 * edit constraints of named blocks. Many anchors use byte offsets counted in kBody, so changing
 * that text means recounting them.
 */
#include "shared/src/models/html_render_payload.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/http/argument_error.h"
#include "platform/json/format_error.h"
#include "tests/shared/src/models/html_render_payload_fixtures.h"

namespace tessarel::html_render_payload_test {
namespace {

using test::anchor;
using test::calibrationPayload;
using test::reportPayload;
using test::sha256;
using test::summaryPayload;
using test::templatePayload;

// One row of a table test. The payload is held as a function, so its object is built when the row
// runs and an edit made for one row cannot leak into the next.
struct PayloadCase {
  std::string label;
  std::function<Json()> payload;
  // "valid" or the error message.
  std::string outcome;
};

// Turns a parse into text that a row can compare. The message is copied into the returned string
// before the exception object goes away. An exception of a type not derived from FormatError
// passes through and fails the test, so a row cannot pass on the wrong kind of error.
std::string outcomeOf(const std::function<void()>& parse) {
  try {
    parse();
    return "valid";
  } catch (const FormatError& error) {
    return error.what();
  }
}

const std::string kBody = "<p>One</p>\r\n<p>Two</p>";

// The fixture's hashes and anchor are already right, so an edit normally breaks one rule alone. An
// absent html counts as an empty body: the row that erases it keeps the hash of "" and is still
// valid.
TEST(HtmlRenderPayloadTest, AReportPayloadIsAcceptedOnlyWhenEveryRuleHolds) {
  // Wraps an edit into a payload function. Both the edit and the body are captured by value,
  // because the rows call the result long after the temporaries they were written with are gone.
  // The hash and anchor are computed from the body before the edit runs, so an edit that changes
  // html alone leaves them stale.
  const auto edited = [](std::function<void(Json&)> edit, std::string body = kBody) {
    return [edit, body] {
      Json payload = reportPayload(body);
      edit(payload);
      return payload;
    };
  };
  // The hash of the second block is computed from the start that is passed in, so it matches its
  // range even when that start is wrong. With 11 the block begins at the LF, inside the first
  // block's [0, 12), and the overlap is what gets refused.
  const auto twoBlocks = [](std::size_t secondStart, int secondStartLine) {
    return [secondStart, secondStartLine] {
      Json payload = reportPayload(kBody);
      payload["anchors"] = Json::array({anchor("0a1b2c3d", 0, kBody, 0, 12, 1, 2),
                                        anchor("block-12", 1, kBody, secondStart, kBody.size(), secondStartLine, 2)});
      return payload;
    };
  };
  const std::vector<PayloadCase> cases = {
      {"a body with one anchor", [] { return reportPayload(kBody); }, "valid"},
      {"no html and no anchors", edited([](Json& p) { p.erase("html"); }, ""), "valid"},
      {"a blank body with empty anchors", edited([](Json& p) { p["anchors"] = Json::array(); }, "  \n "), "valid"},
      {"a blank body without anchors", edited([](Json& p) { p.erase("anchors"); }, " \r\n\t"), "valid"},
      {"a blank body with null anchors", edited([](Json& p) { p["anchors"] = nullptr; }, " \r\n\t"), "valid"},
      {"two blocks meeting at a byte on one line", twoBlocks(12, 2), "valid"},
      {"a second block starting one byte early", twoBlocks(11, 2), "HTML render payload anchor is invalid"},
      {"blocks after a lone CR, a lone LF and between the CR and LF of a pair",
       [] {
         const std::string body = "A\rB\nC\r\nD";
         Json payload = reportPayload(body);
         // The fixture's own anchor counts LF only and would give this body the wrong end line, so
         // the anchors are spelled out here.
         payload["anchors"] =
             Json::array({anchor("block-1", 0, body, 0, 2, 1, 2), anchor("block-2", 1, body, 2, 4, 2, 3),
                          anchor("block-3", 2, body, 4, 6, 3, 4), anchor("block-4", 3, body, 6, 8, 4, 4)});
         return payload;
       },
       "valid"},
      {"a line count that ignores CR LF", twoBlocks(12, 3), "HTML render payload anchor is invalid"},
      {"an unknown key", edited([](Json& p) { p["extra"] = 1; }), "HTML render payload has unsupported fields"},
      {"a missing required key", edited([](Json& p) { p.erase("defaultTemplate"); }),
       "HTML render payload has unsupported fields"},
      {"a token key inside metadata", edited([](Json& p) {
         // The metadata key itself is allowed; the name nested in it causes the refusal. This row
         // and the next two show the search going into objects and lists at several depths, and
         // matching names written in camel case, with an underscore or with a hyphen.
         p["metadata"] = Json{{"pageToken", "x"}};
       }),
       "HTML render payload has unsupported fields"},
      {"an authorization key inside a listed object", edited([](Json& p) {
         p["theme"] = Json::array({Json{{"Authorization_Header", "x"}}});
       }),
       "HTML render payload has unsupported fields"},
      {"a refresh-token key inside media", edited([](Json& p) {
         p["media"] = Json{{"assessmentImages", {{"i1", {{"refresh-token", "x"}}}}}};
       }),
       "HTML render payload has unsupported fields"},
      {"keys x-auth and tokens are no secrets", edited([](Json& p) {
         // Guards against matching too broadly: a name that merely resembles a secret one, such as
         // the plural "tokens", must stay usable in metadata.
         p["metadata"] = Json{{"x-auth", "a"}, {"tokens", "b"}};
       }),
       "valid"},
      {"a markdown text", edited([](Json& p) { p["markdown"] = "# old"; }), "HTML render payload metadata is invalid"},
      {"a uid without hex digits", edited([](Json& p) { p["reportUid"] = "0x"; }),
       "HTML render payload metadata is invalid"},
      {"a uid without 0x", edited([](Json& p) { p["reportUid"] = "abc"; }), "HTML render payload metadata is invalid"},
      {"a uid of 129 characters", edited([](Json& p) { p["reportUid"] = "0x" + std::string(127, 'a'); }),
       "HTML render payload metadata is invalid"},
      {"an upper-case hash", edited([](Json& p) { p["bodySha256"] = std::string(64, 'A'); }),
       "HTML render payload metadata is invalid"},
      {"a well-formed wrong hash", edited([](Json& p) { p["bodySha256"] = std::string(64, 'a'); }),
       "HTML render payload body hash is invalid"},
      {"a body without anchors", edited([](Json& p) { p.erase("anchors"); }), "HTML render payload is missing anchors"},
      {"a body with empty anchors", edited([](Json& p) { p["anchors"] = Json::array(); }),
       "Non-empty HTML payload requires anchors"},
      {"anchors that are no list", edited([](Json& p) { p["anchors"] = Json::object(); }),
       "HTML render payload anchors are invalid"},
      {"an anchor ending past the body", edited([](Json& p) { p["anchors"][0]["endByte"] = kBody.size() + 1; }),
       "HTML render payload anchor is invalid"},
      {"an upper-case stored block id", edited([](Json& p) { p["anchors"][0]["anchor"] = "0A1B2C3D"; }),
       "HTML render payload anchor is invalid"},
      {"block-0", edited([](Json& p) { p["anchors"][0]["anchor"] = "block-0"; }),
       "HTML render payload anchor is invalid"},
      {"BLOCK-1", edited([](Json& p) { p["anchors"][0]["anchor"] = "BLOCK-1"; }),
       "HTML render payload anchor is invalid"},
      {"a block id seen before",
       [] {
         // Both blocks have correct ranges, lines, indexes and hashes, which leaves the repeated
         // id as the sole reason for the refusal.
         Json payload = reportPayload(kBody);
         payload["anchors"] = Json::array(
             {anchor("block-1", 0, kBody, 0, 12, 1, 2), anchor("block-1", 1, kBody, 12, kBody.size(), 2, 2)});
         return payload;
       },
       "HTML render payload anchor is invalid"},
      {"an index out of place", edited([](Json& p) { p["anchors"][0]["index"] = 1; }),
       "HTML render payload anchor is invalid"},
      {"an anchor with an eighth key", edited([](Json& p) { p["anchors"][0]["note"] = "x"; }),
       "HTML render payload anchor is invalid"},
      {"more than 10,000 anchors", edited([](Json& p) {
         // The 10,001 entries are empty objects that would each fail as an anchor. The expected
         // message is the plural one about the list, so its size has to be judged before the
         // entries are read.
         p["anchors"] = Json::array();
         for (int i = 0; i < 10001; ++i) p["anchors"].push_back(Json::object());
       }),
       "HTML render payload anchors are invalid"},
      {"a block hash that does not match",
       edited([](Json& p) { p["anchors"][0]["blockSha256"] = std::string(64, '0'); }),
       "HTML render payload anchor does not match its body range"},
      {"a block that splits a character",
       [] {
         // The two bytes C3 A9 encode one character at offsets 3 and 4. An anchor over [0, 4) ends
         // between them, and since its hash is taken over those same four bytes, the hash check
         // passes and the UTF-8 check is the one that answers.
         const std::string body = "<p>\xC3\xA9</p>";
         Json payload = reportPayload(body);
         payload["anchors"] = Json::array({anchor("block-1", 0, body, 0, 4, 1, 1)});
         return payload;
       },
       "HTML render payload anchor splits a UTF-8 sequence"},
      {"a block holding U+0000",
       [] {
         // The NUL is appended as a single char, because a string built from one literal holding
         // it would stop there and lose the rest of the body.
         const std::string body = std::string("<p>a") + '\0' + "b</p>";
         return reportPayload(body);
       },
       "valid"},
      {"a body of one no-break space without anchors", edited([](Json& p) { p.erase("anchors"); }, "\xC2\xA0"),
       "valid"},
      {"metadata holding a number", edited([](Json& p) {
         p["metadata"] = Json{{"a", 1}};
       }),
       "HTML render payload metadata is invalid"},
      {"a media entry with only a signed URL", edited([](Json& p) {
         p["media"] = Json{{"assessmentImages", {{"i1", {{"signedUrl", "https://x"}}}}}};
       }),
       "valid"},
      {"a media size given as text", edited([](Json& p) {
         p["media"] = Json{{"assessmentFiles", {{"f1", {{"size", "12"}}}}}};
       }),
       "HTML render payload media is invalid"},
  };
  for (const PayloadCase& row : cases) {
    SCOPED_TRACE(row.label);
    // The result is discarded on purpose; acceptance is shown by the absence of an exception. The
    // lambda may hold the row by reference because outcomeOf calls it before returning.
    EXPECT_EQ(outcomeOf([&row] { (void)ReportRenderPayload::fromJson(row.payload()); }), row.outcome);
  }
}

// One row of bytes to place inside a block, with whether they form valid UTF-8.
struct BlockBytesCase {
  std::string label;
  std::string bytes;
  bool valid;
};

// The accepted rows reach the upper end, U+10FFFF, and NUL. The refused ones cover overlong forms,
// surrogates, values above U+10FFFF, stray or missing continuation bytes and a byte that can never
// occur. The long ASCII runs put the interesting bytes well away from either end of the block.
TEST(HtmlRenderPayloadTest, ABlockMustBeStrictUtf8) {
  const std::vector<BlockBytesCase> cases = {
      {"two, three and four-byte characters", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"the last character, U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"NUL between words", std::string("a\0b\0", 4), true},
      {"a long ASCII run around one character", std::string(40, 'a') + "\xC3\xA9" + std::string(17, 'b'), true},
      {"an overlong slash", "\xC0\xAF", false},
      {"an overlong three-byte form", "\xE0\x80\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"a lone continuation byte", "a\x80", false},
      {"a lone continuation byte inside a long ASCII run", std::string(20, 'a') + "\x80" + std::string(10, 'a'), false},
      {"a cut four-byte character", "\xF0\x9F\x98", false},
      {"a lead byte that is never valid", "\xFF", false},
  };
  for (const BlockBytesCase& row : cases) {
    SCOPED_TRACE(row.label);
    // The fixture hashes the raw bytes and anchors the whole body, so hash and range agree even
    // for broken text and the encoding alone decides the outcome. The tags also keep the body from
    // being blank.
    const std::string body = "<p>" + row.bytes + "</p>";
    EXPECT_EQ(outcomeOf([&body] { (void)ReportRenderPayload::fromJson(reportPayload(body)); }),
              row.valid ? "valid" : "HTML render payload anchor splits a UTF-8 sequence");
  }
}

// C2 A0 is the UTF-8 form of U+00A0, which counts as blank here although it is not ASCII
// whitespace. The anchors are erased since a blank body can go without them.
TEST(HtmlRenderPayloadTest, ABodyOfOneNoBreakSpaceIsEmpty) {
  Json source = reportPayload("\xC2\xA0");
  source.erase("anchors");
  EXPECT_TRUE(ReportRenderPayload::fromJson(source).isEmpty());
  EXPECT_FALSE(ReportRenderPayload::fromJson(reportPayload(kBody)).isEmpty());
}

TEST(HtmlRenderPayloadTest, AReportPayloadKeepsItsOwnCopyOfTheObject) {
  Json source = reportPayload("");
  source.erase("html");
  const ReportRenderPayload payload = ReportRenderPayload::fromJson(source);
  // Changing the source after the parse must not show through, so the next line still expects the
  // uid that was read, with its letter case kept.
  source["reportUid"] = "0xFF";
  EXPECT_EQ(payload.reportUid(), "0xAbC");
  // Every level of the copy is reached through a const reference only.
  static_assert(std::is_same_v<decltype(payload.json()), const Json&>);
  EXPECT_EQ(payload.html(), "");
  EXPECT_TRUE(payload.isEmpty());
}

// The logo is set on a new payload instead of the existing one, and an empty string takes it away
// again. Refusals come as ArgumentError, not FormatError, because the value is passed by a caller
// and is not read from JSON. The check looks at the start of the text strictly: even a leading
// space before "data:image/" is refused.
TEST(HtmlRenderPayloadTest, AReportPayloadShowsOnlyADataImageAsItsLogoAndKeepsItsObject) {
  const ReportRenderPayload payload = ReportRenderPayload::fromJson(reportPayload(kBody));
  EXPECT_EQ(payload.brandLogoSource(), "");
  const ReportRenderPayload shown = payload.withBrandLogoSource("data:image/png;base64,iVBORw0KGgo=");
  EXPECT_EQ(shown.brandLogoSource(), "data:image/png;base64,iVBORw0KGgo=");
  // The logo source stays outside the JSON object, so setting it leaves json() equal to what was
  // parsed.
  EXPECT_EQ(shown.json(), payload.json());
  EXPECT_EQ(payload.brandLogoSource(), "") << "the payload it was made from changed";
  EXPECT_EQ(shown.withBrandLogoSource("").brandLogoSource(), "");
  for (const char* refused :
       {"https://files.example/logo.png", "brand-logo:", "data:text/html,<script>", " data:image/png"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW((void)payload.withBrandLogoSource(refused), platform::ArgumentError);
  }
}

// Unlike the report's message, this one lists the unexpected and the missing keys, and a payload
// with both kinds gets both lists.
TEST(HtmlRenderPayloadTest, ATemplatePayloadNamesItsUnexpectedAndMissingKeys) {
  const auto edited = [](std::function<void(Json&)> edit) {
    return [edit] {
      Json payload = templatePayload("");
      edit(payload);
      return payload;
    };
  };
  const std::vector<PayloadCase> cases = {
      {"a plain template", [] { return templatePayload(""); }, "valid"},
      {"an editable template", edited([](Json& p) {
         // Body and hash have to change together, since the fixture was built for an empty body
         // and its hash would no longer match.
         p["html"] = kBody;
         p["bodySha256"] = sha256(kBody);
         p["editKind"] = "report-template";
         p["anchors"] = Json::array({anchor("block-1", 0, kBody, 0, kBody.size(), 1, 2)});
       }),
       "valid"},
      {"an extra key and no html", edited([](Json& p) {
         p.erase("html");
         p["foo"] = 1;
       }),
       "Report template HTML payload has unsupported fields (unexpected: [foo]) (missing: [html])"},
      {"a secret key among the allowed ones", edited([](Json& p) {
         // All top-level keys are allowed and present here, so the message ends without a list;
         // the refusal comes from the nested name.
         p["metadata"] = Json{{"jwt", "x"}};
       }),
       "Report template HTML payload has unsupported fields"},
      {"another document kind", edited([](Json& p) { p["documentKind"] = "assessment-summary"; }),
       "Report template HTML payload metadata is invalid"},
      {"a wrong hash", edited([](Json& p) { p["bodySha256"] = std::string(64, 'b'); }),
       "Report template HTML payload metadata is invalid"},
      {"an edit kind without anchors", edited([](Json& p) { p["editKind"] = "report-template"; }),
       "Report template HTML payload edit metadata is invalid"},
      {"the summary's edit kind", edited([](Json& p) {
         // The anchors are supplied, and an empty list suits the empty body, so the kind that
         // belongs to summaries is what makes this fail.
         p["editKind"] = "assessment-summary";
         p["anchors"] = Json::array();
       }),
       "Report template HTML payload edit metadata is invalid"},
      {"metadata holding a list", edited([](Json& p) {
         p["metadata"] = Json{{"a", Json::array()}};
       }),
       "HTML render payload metadata is invalid"},
  };
  for (const PayloadCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(outcomeOf([&row] { (void)ReportTemplateHtmlRenderPayload::fromJson(row.payload()); }), row.outcome);
  }
}

// A summary carries the uid of its assessment twice, as documentUid and assessmentUid, and the two
// must agree: changing one to 0xB2 while the other stays 0xA1 is refused. A stale body hash is
// reported as invalid metadata, where a report has a message of its own for it.
TEST(HtmlRenderPayloadTest, ASummaryPayloadIsAcceptedOnlyForItsOwnAssessmentAndBody) {
  const auto edited = [](std::function<void(Json&)> edit) {
    return [edit] {
      Json payload = summaryPayload(kBody);
      edit(payload);
      return payload;
    };
  };
  // Sets the two keys that make a summary editable. They are accepted as a pair only; rows below
  // drop one or the other and expect the edit metadata error.
  const auto editable = [](Json& p) {
    p["editKind"] = "assessment-summary";
    p["anchors"] = Json::array({anchor("block-1", 0, kBody, 0, kBody.size(), 1, 2)});
  };
  const std::vector<PayloadCase> cases = {
      {"a plain summary", [] { return summaryPayload(kBody); }, "valid"},
      {"an editable summary", edited(editable), "valid"},
      {"with media", edited([](Json& p) {
         p["media"] = Json{{"assessmentImages", {{"i1", {{"size", 3}}}}}};
       }),
       "valid"},
      {"an extra key", edited([](Json& p) { p["theme"] = "dark"; }),
       "Summary HTML render payload has unsupported fields"},
      {"a secret key", edited([](Json& p) {
         p["media"] = Json{{"accessToken", "x"}};
       }),
       "Summary HTML render payload has unsupported fields"},
      {"no assessment uid", edited([](Json& p) { p.erase("assessmentUid"); }),
       "Summary HTML render payload has unsupported fields"},
      {"another assessment", edited([](Json& p) { p["assessmentUid"] = "0xB2"; }),
       "Summary HTML render payload metadata is invalid"},
      {"a template's kind", edited([](Json& p) { p["documentKind"] = "report-template"; }),
       "Summary HTML render payload metadata is invalid"},
      {"a hash of another body", edited([](Json& p) { p["html"] = "<p>Three</p>"; }),
       "Summary HTML render payload metadata is invalid"},
      {"an edit kind without anchors", edited([](Json& p) { p["editKind"] = "assessment-summary"; }),
       "Summary HTML render payload edit metadata is invalid"},
      {"anchors without an edit kind", edited([editable](Json& p) {
         editable(p);
         p.erase("editKind");
       }),
       "Summary HTML render payload edit metadata is invalid"},
      {"a template's edit kind", edited([editable](Json& p) {
         editable(p);
         p["editKind"] = "report-template";
       }),
       "Summary HTML render payload edit metadata is invalid"},
      {"an anchor off its range", edited([editable](Json& p) {
         editable(p);
         // The value has the form of a hash, 64 lower-case hex digits, so it passes the format
         // check and fails on comparison with the bytes of the block.
         p["anchors"][0]["blockSha256"] = std::string(64, 'c');
       }),
       "HTML render payload anchor does not match its body range"},
      {"media of another kind", edited([](Json& p) {
         p["media"] = Json{{"reports", Json::object()}};
       }),
       "HTML render payload media is invalid"},
  };
  for (const PayloadCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(outcomeOf([&row] { (void)SummaryHtmlRenderPayload::fromJson(row.payload()); }), row.outcome);
  }
  // Beyond being accepted, an editable summary must report itself as such, while the same body
  // without the edit keys must not.
  Json source = summaryPayload(kBody);
  editable(source);
  const SummaryHtmlRenderPayload payload = SummaryHtmlRenderPayload::fromJson(source);
  EXPECT_EQ(payload.assessmentUid(), "0xA1");
  EXPECT_TRUE(payload.isEditable());
  EXPECT_FALSE(SummaryHtmlRenderPayload::fromJson(summaryPayload(kBody)).isEditable());
}

// No key is optional here, not even anchors, and a blank body is refused although its hash is
// right. Reports, by contrast, accept a blank body.
TEST(HtmlRenderPayloadTest, ACalibrationPayloadHasExactlyItsFiveKeysAndABody) {
  const auto edited = [](std::function<void(Json&)> edit) {
    return [edit] {
      Json payload = calibrationPayload(kBody);
      edit(payload);
      return payload;
    };
  };
  const std::vector<PayloadCase> cases = {
      {"a calibration report", [] { return calibrationPayload(kBody); }, "valid"},
      {"an extra key", edited([](Json& p) { p["anchors"] = Json::array(); }),
       "Calibration HTML render payload has unsupported fields"},
      {"a missing key", edited([](Json& p) { p.erase("contentFormat"); }),
       "Calibration HTML render payload has unsupported fields"},
      {"a token in place of a key", edited([](Json& p) {
         // The swap keeps the number of keys at five, so a check that merely counted them would
         // let it through.
         p.erase("contentFormat");
         p["token"] = "HTML";
       }),
       "Calibration HTML render payload has unsupported fields"},
      {"a uid without 0x", edited([](Json& p) { p["documentUid"] = "abc"; }),
       "Calibration HTML render payload metadata is invalid"},
      {"another kind", edited([](Json& p) { p["documentKind"] = "report-template"; }),
       "Calibration HTML render payload metadata is invalid"},
      {"a body of one no-break space", [] { return calibrationPayload("\xC2\xA0"); },
       "Calibration HTML render payload metadata is invalid"},
      {"a body that is no text", edited([](Json& p) { p["html"] = 1; }),
       "Calibration HTML render payload metadata is invalid"},
      {"a hash of another body", edited([](Json& p) { p["bodySha256"] = sha256("x"); }),
       "Calibration HTML render payload metadata is invalid"},
  };
  for (const PayloadCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(outcomeOf([&row] { (void)CalibrationHtmlRenderPayload::fromJson(row.payload()); }), row.outcome);
  }
}

// A payload built from a uid and a body has to match one read from JSON and fail with the same
// messages. The last body is blank too: a space, U+3000 as E3 80 80, and a line feed.
TEST(HtmlRenderPayloadTest, ACalibrationPayloadFromADocumentIsCheckedTheSameWay) {
  const CalibrationHtmlRenderPayload payload = CalibrationHtmlRenderPayload::fromDocument("0xC0", kBody);
  EXPECT_EQ(payload.json(), calibrationPayload(kBody));
  // Comparing the dumped text as well pins the exact output, including the order in which the keys
  // are written.
  EXPECT_EQ(payload.json().dump(), calibrationPayload(kBody).dump());
  EXPECT_EQ(outcomeOf([] { (void)CalibrationHtmlRenderPayload::fromDocument("c0", kBody); }),
            "Calibration HTML render payload metadata is invalid");
  EXPECT_EQ(outcomeOf([] { (void)CalibrationHtmlRenderPayload::fromDocument("0xC0", " \xE3\x80\x80\n"); }),
            "Calibration HTML render payload metadata is invalid");
}

// The two blocks of kBody, block-1 and 0a1b2c3d.
Json twoBlockAnchors() {
  // The first block ends at byte 12, where the second starts, and both ids are of a form that is
  // accepted: a numbered one and eight lower-case hex digits.
  return Json::array({anchor("block-1", 0, kBody, 0, 12, 1, 2), anchor("0a1b2c3d", 1, kBody, 12, kBody.size(), 2, 2)});
}

// A constraint pairs the uid of the document with the id of a block found in its anchors. A
// well-formed id that no anchor has, such as block-2 here, yields nullopt and not an exception.
// Reports need no edit kind for this; summaries and templates do.
TEST(HtmlRenderPayloadTest, AConstraintIsGivenOnlyForABlockOfAnEditablePayload) {
  Json report = reportPayload(kBody);
  report["anchors"] = twoBlockAnchors();
  const ReportRenderPayload shownReport = ReportRenderPayload::fromJson(report);
  EXPECT_EQ(shownReport.constraintForAnchor("0a1b2c3d"), ReportEditConstraint("0xAbC", "0a1b2c3d"));
  EXPECT_EQ(shownReport.constraintForAnchor("block-2"), std::nullopt);
  EXPECT_EQ(shownReport.constraintForAnchor("block-1")->toJson().dump(),
            R"({"reportUid":"0xAbC","blockId":"block-1"})");

  Json summary = summaryPayload(kBody);
  summary["anchors"] = twoBlockAnchors();
  summary["editKind"] = "assessment-summary";
  const SummaryHtmlRenderPayload editableSummary = SummaryHtmlRenderPayload::fromJson(summary);
  EXPECT_EQ(editableSummary.constraintForAnchor("block-1"), AssessmentSummaryEditConstraint("0xA1", "block-1"));
  EXPECT_EQ(editableSummary.constraintForAnchor("block-1")->toJson().dump(),
            R"({"assessmentUid":"0xA1","blockId":"block-1"})");
  // This id differs from an existing one in its last digit only, which shows that ids are compared
  // in full.
  EXPECT_EQ(editableSummary.constraintForAnchor("0a1b2c3e"), std::nullopt);
  // Without an edit kind a summary keeps no anchors, so no block of it can be named.
  EXPECT_EQ(SummaryHtmlRenderPayload::fromJson(summaryPayload(kBody)).constraintForAnchor("block-1"), std::nullopt);

  Json editableTemplate = templatePayload(kBody);
  editableTemplate["anchors"] = twoBlockAnchors();
  editableTemplate["editKind"] = "report-template";
  const ReportTemplateHtmlRenderPayload shownTemplate = ReportTemplateHtmlRenderPayload::fromJson(editableTemplate);
  EXPECT_EQ(shownTemplate.templateUid(), "0x1");
  EXPECT_TRUE(shownTemplate.isEditable());
  EXPECT_EQ(shownTemplate.constraintForAnchor("0a1b2c3d"), ReportTemplateEditConstraint("0x1", "0a1b2c3d"));
  // The JSON key for a template is templateId, although the accessor is templateUid. The dumped
  // text fixes that name and puts it before blockId.
  EXPECT_EQ(shownTemplate.constraintForAnchor("0a1b2c3d")->toJson().dump(),
            R"({"templateId":"0x1","blockId":"0a1b2c3d"})");
  EXPECT_FALSE(ReportTemplateHtmlRenderPayload::fromJson(templatePayload(kBody)).isEditable());
  EXPECT_EQ(ReportTemplateHtmlRenderPayload::fromJson(templatePayload(kBody)).constraintForAnchor("block-1"),
            std::nullopt);
}

}  // namespace
}  // namespace tessarel::html_render_payload_test
