/*
 * Builds the render payload of four seeded report templates and reads each back through the shared
 * model's fromJson, which throws if it refuses one. The templates come from the seed's own JSON
 * file, so a change to those records can fail this test too.
 */
#include "tools/dev_backend/report_template_render_payload.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "shared/src/models/html_render_payload.h"

namespace tessarel::devbackend::report_template_render_payload_test {
namespace {

TEST(ReportTemplateRenderPayloadTest, EverySeededTemplatesPayloadPassesTheClientsChecks) {
  std::ifstream file(std::string(TESSAREL_DEV_BACKEND_SEED) + "/records/reportTemplates.json");
  const Json templates = Json::parse(file);
  // Anchors for a body; none, and an empty payload, for the templates still without HTML.
  const std::map<std::string, bool> hasBody = {{"tpl-system-insurance", true},
                                               {"tpl-company-roof", true},
                                               {"tpl-user-fence-older", false},
                                               {"tpl-user-blank", false}};
  for (const auto& [id, filled] : hasBody) {
    SCOPED_TRACE(id);
    const Json* record = nullptr;
    // The pointer refers into templates, which outlives the loop; the assertion below stops the
    // test if an id has left the seed.
    for (const Json& each : templates) {
      if (each.value("id", "") == id) record = &each;
    }
    ASSERT_NE(record, nullptr);
    const ReportTemplateHtmlRenderPayload payload =
        ReportTemplateHtmlRenderPayload::fromJson(reportTemplateRenderPayload(*record));
    EXPECT_EQ(payload.isEmpty(), !filled);
    // The anchors key must be missing altogether for a template without HTML, not present as an
    // empty list.
    EXPECT_EQ(payload.json().contains("anchors"), filled);
    EXPECT_TRUE(payload.templateUid().starts_with("0x"));
  }
}

}  // namespace
}  // namespace tessarel::devbackend::report_template_render_payload_test
