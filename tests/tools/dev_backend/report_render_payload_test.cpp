/*
 * Checks how report HTML is cut into top-level blocks and two things tied to blocks: the render
 * payload and the scripted edit of one block. The payload is judged by feeding it to the shared
 * model's fromJson, so builder and reader have to agree on its form. Blocks are named block-1,
 * block-2 and so on in document order, and an edit finds its target by that name.
 */
#include "tools/dev_backend/report_render_payload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/html_render_payload.h"

namespace tessarel::devbackend::report_render_payload_test {
namespace {

// The ranges are half-open offsets into html, so end - start is the length that substr takes.
std::vector<std::string> blocksOf(const std::string& html) {
  std::vector<std::string> blocks;
  for (const auto& [start, end] : topLevelBlocks(html)) blocks.push_back(html.substr(start, end - start));
  return blocks;
}

TEST(ReportRenderPayloadTest, EveryTopLevelElementCommentAndTextRunIsOneBlock) {
  struct Case {
    std::string html;
    std::vector<std::string> blocks;
  };
  // Whitespace between blocks belongs to none of them, and a ">" inside a quoted attribute or a
  // style element must not end a tag.
  const std::vector<Case> cases = {
      {"<h1>A</h1>\n<p>b <b>c</b></p>", {"<h1>A</h1>", "<p>b <b>c</b></p>"}},
      {"<div><div>x</div></div><hr><img src=\"a>b.png\"/>",
       {"<div><div>x</div></div>", "<hr>", "<img src=\"a>b.png\"/>"}},
      {"<style>p > b { color: red }</style><p>x</p>", {"<style>p > b { color: red }</style>", "<p>x</p>"}},
      {"<!-- note --> loose text \n<p>x</p>", {"<!-- note -->", "loose text", "<p>x</p>"}},
      {"  \n ", {}},
  };
  for (const Case& row : cases) EXPECT_EQ(blocksOf(row.html), row.blocks) << row.html;
}

TEST(ReportRenderPayloadTest, ThePayloadOfAStoredReportPassesTheClientsChecks) {
  const Json report{{"id", "0xab12"},
                    {"assessment", Json{{"id", "0xcd"}}},
                    {"renderTheme", R"({"primary": "#123456"})"},
                    {"reportContent", "<h1>Grüße</h1>\r\n<p>one</p>\n<p>two</p>\n"}};
  const Json built = reportRenderPayload(report);
  const ReportRenderPayload payload = ReportRenderPayload::fromJson(built);
  EXPECT_EQ(payload.reportUid(), "0xab12");
  EXPECT_EQ(built["assessmentUid"], "0xcd");
  EXPECT_EQ(built["defaultTemplate"], "standard");
  EXPECT_EQ(built["anchors"].size(), 3u);
  EXPECT_EQ(built["anchors"][1]["startLine"], 2);
  EXPECT_EQ(built["theme"]["primary"], "#123456");

  Json tampered = report;
  tampered["devTamperedChecksum"] = true;
  EXPECT_THROW((void)ReportRenderPayload::fromJson(reportRenderPayload(tampered)), std::exception);
  // An assessment id that is no uid is left out.
  EXPECT_EQ(reportRenderPayload(Json{{"id", "0x1"}, {"assessment", "asm-1"}, {"reportContent", ""}})["assessmentUid"],
            "");
}

TEST(ReportRenderPayloadTest, TheScriptedEditRewritesTheNamedBlockAndNothingElse) {
  struct Case {
    std::string html;
    std::string anchor;
    std::string rewritten;
  };
  // A paragraph or heading keeps its own tag and attributes while inline markup inside it is
  // flattened to text; a list or a loose text run is replaced by a plain paragraph.
  const std::vector<Case> rewrites = {
      {"<h1>A</h1>\n<p class=\"x\">b <b>c</b></p>", "block-2", "<h1>A</h1>\n<p class=\"x\">[Say <more> & go] b c</p>"},
      {"<h2>Title</h2>", "block-1", "<h2>[Say <more> & go] Title</h2>"},
      {"<ul><li>one</li><li>two</li></ul><p>z</p>", "block-1", "<p>[Say <more> & go] one two</p><p>z</p>"},
      {"<p>x</p> loose", "block-2", "<p>x</p> <p>[Say <more> & go] loose</p>"},
  };
  for (Case row : rewrites) {
    // The instruction arrives as plain text and is written escaped.
    const std::size_t at = row.rewritten.find("<more> & go");
    // 11 is the length of "<more> & go"; a row without that text would make replace throw.
    row.rewritten.replace(at, 11, "&lt;more&gt; &amp; go");
    EXPECT_EQ(rewrittenReportBlock(row.html, row.anchor, "Say <more> & go"), row.rewritten) << row.html;
  }
  // With two blocks only block-1 and block-2 exist, so 0 and 3 lie just outside, and the last
  // number is too large for 32 bits.
  for (const char* anchor : {"block-0", "block-3", "block-", "block-x1", "anchor-1", "block-99999999999"}) {
    EXPECT_FALSE(rewrittenReportBlock("<p>a</p><p>b</p>", anchor, "x")) << anchor;
  }
}

}  // namespace
}  // namespace tessarel::devbackend::report_render_payload_test
