#include "shared/src/models/html_render_payload.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/json/format_error.h"

namespace tessarel {
namespace {

std::string sha256(const std::string& bytes) {
  gchar* digest =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string hex(digest);
  g_free(digest);
  return hex;
}

// An anchor entry for the bytes [start, end) of `body` on the given lines.
Json anchor(const std::string& id, int index, const std::string& body, std::size_t start, std::size_t end,
            int startLine, int endLine) {
  Json entry = Json::object();
  entry["anchor"] = id;
  entry["index"] = index;
  entry["startByte"] = start;
  entry["endByte"] = end;
  entry["startLine"] = startLine;
  entry["endLine"] = endLine;
  entry["blockSha256"] = sha256(body.substr(start, end - start));
  return entry;
}

// A valid report payload of `body` with one anchor over all of it (none for a blank body).
Json reportPayload(const std::string& body) {
  Json payload = Json::object();
  payload["reportUid"] = "0xAbC";
  payload["assessmentUid"] = "";
  payload["markdown"] = "";
  payload["contentFormat"] = "HTML";
  payload["bodySha256"] = sha256(body);
  payload["defaultTemplate"] = "classic";
  payload["html"] = body;
  // Test bodies end lines with CR LF or LF only.
  const auto lines = 1 + static_cast<int>(std::count(body.begin(), body.end(), '\n'));
  if (!body.empty()) payload["anchors"] = Json::array({anchor("block-1", 0, body, 0, body.size(), 1, lines)});
  return payload;
}

Json templatePayload(const std::string& body) {
  Json payload = Json::object();
  payload["documentUid"] = "0x1";
  payload["documentKind"] = "report-template";
  payload["html"] = body;
  payload["contentFormat"] = "HTML";
  payload["bodySha256"] = sha256(body);
  return payload;
}

struct PayloadCase {
  std::string label;
  std::function<Json()> payload;
  // "valid" or the error message.
  std::string outcome;
};

std::string outcomeOf(const std::function<void()>& parse) {
  try {
    parse();
    return "valid";
  } catch (const FormatError& error) {
    return error.what();
  }
}

const std::string kBody = "<p>One</p>\r\n<p>Two</p>";

TEST(HtmlRenderPayloadTest, AReportPayloadIsAcceptedOnlyWhenEveryRuleHolds) {
  const auto edited = [](std::function<void(Json&)> edit, std::string body = kBody) {
    return [edit, body] {
      Json payload = reportPayload(body);
      edit(payload);
      return payload;
    };
  };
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
      {"two blocks meeting at a byte on one line", twoBlocks(12, 2), "valid"},
      {"a second block starting one byte early", twoBlocks(11, 2), "HTML render payload anchor is invalid"},
      {"a line count that ignores CR LF", twoBlocks(12, 3), "HTML render payload anchor is invalid"},
      {"an unknown key", edited([](Json& p) { p["extra"] = 1; }), "HTML render payload has unsupported fields"},
      {"a missing required key", edited([](Json& p) { p.erase("defaultTemplate"); }),
       "HTML render payload has unsupported fields"},
      {"a token key inside metadata", edited([](Json& p) {
         p["metadata"] = Json{{"pageToken", "x"}};
       }),
       "HTML render payload has unsupported fields"},
      {"an authorization key inside a listed object", edited([](Json& p) {
         p["theme"] = Json::array({Json{{"Authorization_Header", "x"}}});
       }),
       "HTML render payload has unsupported fields"},
      {"keys x-auth and tokens are no secrets", edited([](Json& p) {
         p["metadata"] = Json{{"x-auth", "a"}, {"tokens", "b"}};
       }),
       "valid"},
      {"a markdown text", edited([](Json& p) { p["markdown"] = "# old"; }), "HTML render payload metadata is invalid"},
      {"a uid without hex digits", edited([](Json& p) { p["reportUid"] = "0x"; }),
       "HTML render payload metadata is invalid"},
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
      {"a block hash that does not match",
       edited([](Json& p) { p["anchors"][0]["blockSha256"] = std::string(64, '0'); }),
       "HTML render payload anchor does not match its body range"},
      {"a block that splits a character",
       [] {
         const std::string body = "<p>\xC3\xA9</p>";
         Json payload = reportPayload(body);
         payload["anchors"] = Json::array({anchor("block-1", 0, body, 0, 4, 1, 1)});
         return payload;
       },
       "HTML render payload anchor splits a UTF-8 sequence"},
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
    EXPECT_EQ(outcomeOf([&row] { (void)ReportRenderPayload::fromJson(row.payload()); }), row.outcome);
  }
}

TEST(HtmlRenderPayloadTest, AReportPayloadKeepsItsOwnCopyOfTheObject) {
  Json source = reportPayload("");
  source.erase("html");
  const ReportRenderPayload payload = ReportRenderPayload::fromJson(source);
  source["reportUid"] = "0xFF";
  EXPECT_EQ(payload.reportUid(), "0xAbC");
  EXPECT_EQ(payload.html(), "");
  EXPECT_TRUE(payload.isEmpty());
}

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

}  // namespace
}  // namespace tessarel
