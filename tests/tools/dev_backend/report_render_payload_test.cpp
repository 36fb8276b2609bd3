#include "tools/dev_backend/report_render_payload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/html_render_payload.h"

namespace tessarel::devbackend {
namespace {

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

}  // namespace
}  // namespace tessarel::devbackend
