// The wire forms of the REST clients' own records against golden files: each record's fixture in golden/fixtures/
// is decoded (also with every key null, in its variants, and refused where it must be), what the record holds is
// recorded with the form it writes where it has one, and the result is compared with golden/<record>.json.
// TESSAREL_UPDATE_GOLDEN=1 rewrites the golden files from the current code.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/api/agent_service.h"
#include "app/services/api/api_key_view.h"
#include "app/services/api/assessment_images_api.h"
#include "app/services/api/assessments_api.h"
#include "app/services/api/mcp_server.h"
#include "app/services/api/mcp_server_request.h"
#include "app/services/api/public_record.h"
#include "app/services/api/record_share_link.h"
#include "app/services/api/reports_api.h"
#include "shared/src/models/assessment_todos_page.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/cad_drawing.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/msg_preview.h"
#include "shared/src/models/record_summary_prompt.h"
#include "shared/src/models/report_snippet.h"
#include "shared/src/models/report_template.h"
#include "shared/src/models/share_link_mode.h"
#include "tests/shared/src/models/golden_file_support.h"

namespace tessarel::api_record_golden_test {
namespace {

using test::expectGoldenFile;
using test::GoldenCase;
using test::goldenCaseName;
using test::outcome;
using test::readCase;
using test::readOnlyGolden;
namespace fs = std::filesystem;

// The macro comes from the build and must expand to a string literal naming the test data
// directory; the path below it is fixed here.
const fs::path kGoldenDir = fs::path(TESSAREL_TEST_DATA_DIR) / "golden";

// A date as its instant in UTC and whether it is held as local time: the same text on every machine, whatever its
// time zone.
Json dateJson(const DateTime& date) { return date.toIso8601Utc() + (date.isUtc() ? "" : " (local)"); }
// A missing date is recorded as null, so its key stays in the golden file and a date that appears
// or vanishes shows up as a change of value.
Json dateJson(const std::optional<DateTime>& date) { return date ? dateJson(*date) : Json(); }

// Keeps "no value" apart from "empty value" in the golden file: a missing list becomes null, while
// a list that is there without entries becomes [].
template <class T>
Json optional(const std::optional<T>& value) {
  return value ? Json(*value) : Json();
}

// Records a list in its own order, each element in the form that describe gives it. The elements
// may be plain values or pointers, since only describe looks inside them.
template <class T, class Describe>
Json each(const std::vector<T>& values, Describe describe) {
  // Starting from an array matters for empty input: a default Json is null, and with nothing
  // pushed it would be recorded as null instead of [].
  Json list = Json::array();
  for (const T& value : values) list.push_back(describe(value));
  return list;
}

// Used for a key on its own and for the one inside a creation response, so both golden files show
// a key in the same form. The status is written as its text, and a key that was not used yet has a
// null lastUsedAt.
Json apiKeyViewJson(const ApiKeyView& view) {
  return Json{{"keyId", view.keyId},
              {"prefix", view.prefix},
              {"name", view.name},
              {"scopes", view.scopes},
              {"createdAt", dateJson(view.createdAt)},
              {"expiresAt", dateJson(view.expiresAt)},
              {"status", toString(view.status)},
              {"lastUsedAt", dateJson(view.lastUsedAt)}};
}

// Shared by the snippet, snippet library and report template cases, so a member added here changes
// three golden files. displayLabel is computed by the snippet, not decoded, and is recorded beside
// the members so that a change in how it is put together shows.
Json snippetJson(const ReportSnippet& snippet) {
  return Json{{"id", snippet.id},
              {"name", snippet.name},
              {"kind", snippet.kind},
              {"versionLabel", snippet.versionLabel},
              {"body", snippet.body},
              {"isDefault", snippet.isDefault},
              {"updatedAt", dateJson(snippet.updatedAt)},
              {"displayLabel", snippet.displayLabel()}};
}

// No map gives null, while a map without entries is still written as a value, so the two can be
// told apart.
Json secretsJson(const std::optional<McpSecretMap>& map) { return map ? Json(*map) : Json(); }

// The three request encoders, over requests built here: set fields, empty ones and none.
Json mcpRequestsGolden() {
  // TOKEN is listed before A on purpose of order alone: the golden file then shows in which order
  // the entries are written.
  const McpSecretMap secrets{{"TOKEN", "t"}, {"A", "b"}};
  // Sets a command and a URL together, although a server would normally use one of them, so that
  // both members pass through the encoder. The secret maps differ as well: secretEnv is filled and
  // secretHeaders is present but empty, which is a different input from leaving it out.
  CreateMcpServerRequest fullCreate{.name = "Files",
                                    .transport = "stdio",
                                    .enabled = true,
                                    .scope = "user",
                                    .command = "files-mcp",
                                    .args = {"--root", "/"},
                                    .env = {"A=1"},
                                    .headers = {"X=1"},
                                    .toolAllowlist = {"read"},
                                    .url = "http://localhost:9",
                                    .secretEnv = secrets,
                                    .secretHeaders = McpSecretMap{}};
  // Sets three members and leaves the rest at their defaults, so the golden file shows what the
  // encoder does with a member that was not given.
  CreateMcpServerRequest bareCreate{.name = "Web", .transport = "http", .scope = "company"};
  // Swaps the roles of the secret maps compared with the full create request: here secretEnv is
  // the empty one and secretHeaders the filled one. With updateSecrets on, the golden file holds
  // how both are written when secrets are to be changed. The headers list is given but empty.
  UpdateMcpServerRequest fullUpdate{.name = "Files",
                                    .transport = "stdio",
                                    .command = "files-mcp",
                                    .url = "http://localhost:9",
                                    .enabled = true,
                                    .args = {"a"},
                                    .env = {"B=2"},
                                    .headers = {},
                                    .toolAllowlist = {"read", "write"},
                                    .secretEnv = McpSecretMap{},
                                    .secretHeaders = secrets,
                                    .updateSecrets = true};
  // Leaves updateSecrets at its default and sets no secret maps, the counterpart to the full
  // update above.
  UpdateMcpServerRequest bareUpdate{.name = "Web", .transport = "sse"};
  // The header entries are chosen for their edge cases: a plain pair, an entry with no name before
  // the sign, one with no sign at all, a name that comes a second time, and a value that itself
  // contains an equals sign. What the parser makes of them is held in the golden file.
  TestMcpServerRequest fullTest{.transport = "http",
                                .url = "https://tools.example/mcp",
                                .headers = TestMcpServerRequest::headersFromEntries({"A=1", "=x", "B", "A=2", "C=d=e"}),
                                .secretHeaders = secrets};
  // The headers are an empty map here, not a missing one, so the file also holds how the encoder
  // treats that.
  TestMcpServerRequest bareTest{.transport = "sse", .url = "u", .headers = McpSecretMap{}};
  // In each list the full request comes first and the bare one second; the golden file tells them
  // apart by position alone. secretsShown records the parsed header map before it is encoded, so a
  // change in the parser can be told from a change in the encoder.
  return Json{{"create", Json::array({fullCreate.toJson(), bareCreate.toJson()})},
              {"update", Json::array({fullUpdate.toJson(), bareUpdate.toJson()})},
              {"test", Json::array({fullTest.toJson(), bareTest.toJson()})},
              {"secretsShown", secretsJson(fullTest.headers)}};
}

// Lists one case per golden file. Most are made by readCase from a record type, a name and a
// function that writes down what the decoded record holds. Cases that need more than that give
// their own function from the fixture to the golden value. A member that a describing function
// leaves out is not covered, so a new member of a record has to be added here too.
std::vector<GoldenCase> apiRecordCases() {
  return {
      readCase<AssessmentRunDispatch>("assessment_run_dispatch",
                                      [](const AssessmentRunDispatch& dispatch) {
                                        // isScheduled is computed from the dispatch, so it is
                                        // recorded next to the trigger id it should agree with.
                                        return Json{{"sessionId", dispatch.sessionId},
                                                    {"triggerId", optional(dispatch.triggerId)},
                                                    {"isScheduled", dispatch.isScheduled()}};
                                      }),
      readCase<ApiKeyView>("api_key_view", apiKeyViewJson),
      readCase<ApiKeyCreateResponse>("api_key_create_response",
                                     [](const ApiKeyCreateResponse& response) {
                                       return Json{{"key", response.key}, {"apiKey", apiKeyViewJson(response.apiKey)}};
                                     }),
      readCase<ImageDeleteConflict>("image_delete_conflict",
                                    [](const ImageDeleteConflict& conflict) {
                                      return Json{{"requiresConfirmation", conflict.requiresConfirmation},
                                                  {"damageItemCount", conflict.damageItemCount},
                                                  {"lineItemCount", conflict.lineItemCount},
                                                  {"totalCost", conflict.totalCost}};
                                    }),
      readCase<AssessmentTodosPage>("assessment_todos_page",
                                    [](const AssessmentTodosPage& page) {
                                      return Json{
                                          {"todos", each(page.todos, [](const auto& todo) { return todo->toJson(); })},
                                          {"page", page.page},
                                          {"pageSize", page.pageSize},
                                          {"total", page.total},
                                          {"allTotal", page.allTotal},
                                          {"completedTotal", page.completedTotal},
                                          {"remainingTotal", page.remainingTotal},
                                          {"hasMore", page.hasMore},
                                          {"includeCompleted", page.includeCompleted}};
                                    }),
      readCase<AssessmentShareLink>("assessment_share_link",
                                    [](const AssessmentShareLink& link) {
                                      return Json{{"link", link.link}};
                                    }),
      {"cad_drawing",
       [](const Json& fixture) {
         // Calls readOnlyGolden itself, where readCase would do for a plain record, because
         // another entry is added to the result afterwards.
         Json golden = readOnlyGolden(fixture, [](const Json& object) {
           const CadDrawing drawing = CadDrawing::fromJson(object);
           // The drawing's own members are written out by hand, while its sheets and layers use
           // their toJson, so this one file covers how those are both read and written.
           return Json{{"id", drawing.id},
                       {"name", drawing.name},
                       {"dxfPath", drawing.dxfPath},
                       {"dxfBytes", drawing.dxfBytes},
                       {"sheets", each(drawing.sheets, [](const auto& sheet) { return sheet.toJson(); })},
                       {"layers", each(drawing.layers, [](const auto& layer) { return layer.toJson(); })}};
         });
         // Encodes a sheet and a layer that were never decoded, which pins the default values of
         // their members independently of the fixture.
         golden["defaults"] = Json{{"sheet", CadDrawingSheet{}.toJson()}, {"layer", CadDrawingLayer{}.toJson()}};
         return golden;
       }},
      readCase<McpServer>("mcp_server",
                          [](const McpServer& server) {
                            // Seven of these members are optional and go through optional(), so a
                            // server that lists no arguments (null) stays distinct from one that
                            // sent an empty list ([]).
                            return Json{{"id", server.id},
                                        {"name", server.name},
                                        {"transport", server.transport},
                                        {"enabled", server.enabled},
                                        {"updatedAt", dateJson(server.updatedAt)},
                                        {"command", optional(server.command)},
                                        {"args", optional(server.args)},
                                        {"env", optional(server.env)},
                                        {"url", optional(server.url)},
                                        {"headers", optional(server.headers)},
                                        {"toolAllowlist", optional(server.toolAllowlist)},
                                        {"secretEnvKeys", optional(server.secretEnvKeys)},
                                        {"secretHeaderKeys", optional(server.secretHeaderKeys)}};
                          }),
      {"mcp_server_requests", [](const Json&) { return mcpRequestsGolden(); }},
      readCase<TestMcpServerResult>(
          "test_mcp_server_result",
          [](const TestMcpServerResult& result) {
            // The error is null when the result holds none, whatever success says; the two are
            // recorded separately.
            return Json{{"success", result.success}, {"tools", result.tools}, {"error", optional(result.error)}};
          }),
      readCase<MsgPreview>("msg_preview",
                           [](const MsgPreview& preview) {
                             // isMarkdown is worked out by the preview and recorded beside
                             // bodyFormat, so each variant shows which answer belongs to which
                             // format. The date is written just as the preview holds it and does
                             // not pass through dateJson.
                             return Json{{"subject", preview.subject},
                                         {"from", preview.from},
                                         {"to", preview.to},
                                         {"cc", preview.cc},
                                         {"date", preview.date},
                                         {"body", preview.body},
                                         {"bodyFormat", preview.bodyFormat},
                                         {"isMarkdown", preview.isMarkdown()},
                                         {"attachments", each(preview.attachments, [](const MsgAttachment& attachment) {
                                            return Json{{"name", attachment.name},
                                                        {"contentType", attachment.contentType},
                                                        {"size", attachment.size}};
                                          })}};
                           }),
      readCase<PublicRecord>("public_record",
                             [](const PublicRecord& record) {
                               // Stays null unless the record has audio, so a record without it is
                               // written with "audio": null and not with an object of empty
                               // members.
                               Json audio;
                               if (record.audio) {
                                 audio = Json{{"name", record.audio->name}, {"signedUrl", record.audio->signedUrl}};
                               }
                               return Json{{"id", record.id},
                                           {"title", record.title},
                                           {"createdAt", dateJson(record.createdAt)},
                                           {"summary", record.summary},
                                           {"mindmap", record.mindmap},
                                           {"transcriptJson", record.transcriptJson},
                                           {"speakerCount", record.speakerCount},
                                           {"durationSec", record.durationSec},
                                           {"audio", audio}};
                             }),
      readCase<RecordShareLink>("record_share_link",
                                [](const RecordShareLink& link) {
                                  return Json{{"link", link.link}};
                                }),
      readCase<RecordSummaryPrompt>(
          "record_summary_prompt",
          [](const RecordSummaryPrompt& prompt) {
            return Json{{"name", prompt.name}, {"title", prompt.title}, {"description", prompt.description}};
          }),
      readCase<ReportSnippet>("report_snippet", snippetJson),
      readCase<ReportSnippetLibrary>(
          "report_snippet_library",
          [](const ReportSnippetLibrary& library) {
            // kinds() is derived by the library, so recording it next to the snippets pins both
            // its content and its order.
            return Json{{"snippets", each(library.snippets, snippetJson)}, {"kinds", library.kinds()}};
          }),
      readCase<ReportTemplate>(
          "report_template",
          [](const ReportTemplate& report) {
            // Mixes three ways of writing: plain members as they are, the content format, sections
            // and logo by their own toJson, and snippets by snippetJson, which adds their display
            // label. A template without a logo gets null, and the check has to come before the
            // dereference.
            return Json{{"id", report.id},
                        {"name", report.name},
                        {"title", report.title},
                        {"description", report.description},
                        {"body", report.body},
                        {"contentFormat", report.contentFormat.toJson()},
                        {"sections", each(report.sections, [](const auto& section) { return section.toJson(); })},
                        {"styleGuide", report.styleGuide},
                        {"renderTemplate", report.renderTemplate},
                        {"renderTheme", report.renderTheme},
                        {"renderLayout", report.renderLayout},
                        {"brandLogo", report.brandLogo ? report.brandLogo->toJson() : Json()},
                        {"reportSnippets", each(report.reportSnippets, snippetJson)},
                        {"metadata", report.metadata},
                        {"scope", report.scope}};
          }),
      readCase<RenderTemplateInfo>(
          "render_template_info",
          [](const RenderTemplateInfo& info) {
            return Json{{"id", info.id}, {"label", info.label}, {"description", info.description}};
          }),
      {"report_template_section",
       [](const Json& fixture) {
         // Decodes and encodes again, so the golden file shows what survives the round trip: a
         // fixture member that the section does not keep is gone, and one it fills in by default
         // appears.
         Json golden = readOnlyGolden(
             fixture, [](const Json& object) { return ReportTemplateSection::fromJson(object).toJson(); });
         // The encoded form of an untouched section, for comparison with what decoding a sparse
         // one gives.
         golden["defaults"] = ReportTemplateSection{}.toJson();
         return golden;
       }},
      readCase<ReportStyle>("report_style",
                            [](const ReportStyle& style) {
                              // Just the number of sections is recorded, so a change inside a
                              // section does not show in this file, while a lost or added one
                              // does.
                              return Json{{"name", style.name},
                                          {"title", style.title},
                                          {"description", style.description},
                                          {"renderTemplate", style.renderTemplate},
                                          {"sections", style.sections.size()},
                                          {"id", style.id},
                                          {"source", style.source}};
                            }),
      readCase<ReportShareLink>("report_share_link",
                                [](const ReportShareLink& link) {
                                  return Json{{"link", link.link}};
                                }),
      readCase<PublicShareLinkState>("public_share_link_state",
                                     [](const PublicShareLinkState& state) {
                                       // The link is optional on its own, apart from active, so
                                       // the golden file can show either state with or without a
                                       // link.
                                       return Json{{"active", state.active}, {"link", optional(state.link)}};
                                     }),
  };
}

// Takes the case as its parameter, which makes every record a test of its own: one mismatch does
// not stop the others, and a single record can be run by name.
class ApiRecordGoldenTest : public testing::TestWithParam<GoldenCase> {};

// The one body for all records; whatever differs between them lies in the case.
TEST_P(ApiRecordGoldenTest, WireFormsMatchTheGoldenFile) { expectGoldenFile(kGoldenDir, GetParam()); }

// The case names become test name suffixes, which GoogleTest requires to be unique and made of
// letters, digits and underscores. A new case therefore needs a name of its own in the style of
// those above.
INSTANTIATE_TEST_SUITE_P(Records, ApiRecordGoldenTest, testing::ValuesIn(apiRecordCases()), goldenCaseName);

}  // namespace
}  // namespace tessarel::api_record_golden_test
