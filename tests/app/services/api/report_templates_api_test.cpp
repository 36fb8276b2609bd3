/*
 * Checks the template calls of ReportTemplatesApi: listing, creating, updating, deleting and
 * fetching a render payload. Replies are decoded and flattened by templateText, while two prepared
 * bodies state what create and update must send for the same input. Much of the table concerns
 * fields that may arrive either as JSON or as a text containing JSON, and which of the two forms
 * tolerates bad content.
 */
#include "app/services/api/report_templates_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report_template.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::report_templates_api_test {
namespace {

using namespace test::api_test_names;

// Section keys are run together without a separator, so their order can be read off directly:
// orders 3, 1, 2 for c, a, b must give "[abc]". A missing logo shows as a dash, and snippets are
// only counted.
std::string templateText(const ReportTemplate& t) {
  std::string text = t.id + " [";
  for (const ReportTemplateSection& section : t.sections) text += section.key;
  text += "] " + t.metadata.dump() + " " + t.scope + " " + std::string(t.contentFormat.toJson()) + " logo " +
          (t.brandLogo ? t.brandLogo->id : "-") + " snippets " + std::to_string(t.reportSnippets.size());
  return text;
}

// The templates of a list reply, one per line.
std::string templatesText(const std::vector<std::shared_ptr<ReportTemplate>>& templates) {
  std::string text;
  for (const auto& t : templates) text += (text.empty() ? "" : " | ") + templateText(*t);
  return text;
}

// Sets neither metadata nor logo nor snippet ids, so create and update can be compared on how they
// treat empty values. Sections, theme and layout are texts that happen to contain JSON; the
// requests must carry them as strings, such as "sections":"[]".
ReportTemplateInput plainInput() {
  return ReportTemplateInput{.description = "D",
                             .name = "N",
                             .renderLayout = "{}",
                             .renderTemplate = "data-driven",
                             .renderTheme = "{}",
                             .sections = "[]",
                             .styleGuide = "S",
                             .title = "T"};
}

class ReportTemplatesApiTest : public test::ApiClientTest {};

TEST_F(ReportTemplatesApiTest, EveryTemplateCallSendsItsRequestAndDecodesItsReply) {
  const auto list = [](ClientPtr c) { return described(ReportTemplatesApi(c).listReportTemplates(), templatesText); };
  // Adds the three optional values to the plain input; the metadata is again a text, so its quotes
  // appear escaped in the expected body.
  const auto full = [] {
    ReportTemplateInput input = plainInput();
    input.metadata = R"({"a":"b"})";
    input.brandLogoId = "logo1";
    input.reportSnippetIds = {"s1", "s2"};
    return input;
  };
  // Left without its closing brace on purpose: one row ends it with "}", the other first appends
  // metadata, logo and snippet ids.
  const std::string plainCreate =
      R"({"name":"N","title":"T","description":"D","body":"","contentFormat":"HTML","sections":"[]",)"
      R"("styleGuide":"S","renderTemplate":"data-driven","renderTheme":"{}","renderLayout":"{}")";
  // Unlike create, update sends no body or contentFormat key, and it includes the empty metadata,
  // logo and snippet list. Leaving those out would give the backend no sign that they are meant to
  // be empty.
  const std::string plainUpdate =
      R"({"name":"N","title":"T","description":"D","sections":"[]","styleGuide":"S","renderTemplate":"data-driven",)"
      R"("renderTheme":"{}","renderLayout":"{}","metadata":"","brandLogoId":"","reportSnippetIds":[]})";
  // The same mistake has different results depending on its form. An order of 1.5 inside a
  // sections text empties the sections, as in t4, but in a real list it fails the reply with
  // JsonTypeError order. Metadata that is blank or holds a list instead of an object falls back to
  // {}, and a logo given as a text counts as none. Missing scope and format read as user and
  // MARKDOWN; a lower-case "html" is accepted as HTML.
  runCases({
      {"sections given as text are decoded and sorted by order; metadata text is decoded", "GET",
       "/go-api/report-templates", "", "",
       reply(200, R"({"templates":[{"id":"t1","sections":"[{\"key\":\"c\",\"order\":3},{\"key\":\"a\",\"order\":1},)"
                  R"({\"key\":\"b\",\"order\":2}]","metadata":"{\"x\":\"1\"}"},4]})"),
       list, R"(t1 [abc] {"x":"1"} user MARKDOWN logo - snippets 0)"},
      {"sections given as a list keep only objects; bad texts fall back to empty", "GET", "/go-api/report-templates",
       "", "",
       reply(200, R"({"templates":[{"id":"t2","sections":[3,{"key":"k","order":1}],"metadata":"[1]",)"
                  R"("contentFormat":"html","scope":"system","brandLogo":{"id":"l1"},"reportSnippets":[{"id":"s"},1]},)"
                  R"({"id":"t3","sections":"not json","metadata":"   ","brandLogo":"l2"},)"
                  R"({"id":"t4","sections":"[{\"key\":\"x\",\"order\":1.5}]"}]})"),
       list,
       "t2 [k] {} system HTML logo l1 snippets 1 | t3 [] {} user MARKDOWN logo - snippets 0 | "
       "t4 [] {} user MARKDOWN logo - snippets 0"},
      {"a wrongly typed section in a list fails the template", "GET", "/go-api/report-templates", "", "",
       reply(200, R"({"templates":[{"id":"t5","sections":[{"key":"x","order":1.5}]}]})"), list, "JsonTypeError order"},
      {"a number for a name fails the template", "GET", "/go-api/report-templates", "", "",
       reply(200, R"({"templates":[{"id":"t6","name":7}]})"), list, "JsonTypeError name"},
      {"render templates", "GET", "/go-api/reports/render-templates", "", "",
       reply(200, R"({"renderTemplates":[{"id":"classic","label":"Classic"},null]})"),
       [](ClientPtr c) {
         return described(ReportTemplatesApi(c).listRenderTemplates(),
                          [](const std::vector<std::shared_ptr<RenderTemplateInfo>>& infos) {
                            // The size is part of the text to show that the null entry was
                            // dropped, giving 1. The checked access throws on an empty list
                            // instead of reading past its end.
                            return std::to_string(infos.size()) + " " + infos.at(0)->id + " " + infos.at(0)->label;
                          });
       },
       "1 classic Classic"},
      {"create leaves out an empty logo, empty metadata and no snippets", "POST", "/go-api/report-templates", "",
       plainCreate + "}", reply(201, R"({"id":"t7"})"),
       [](ClientPtr c) { return described(ReportTemplatesApi(c).createReportTemplate(plainInput()), templateText); },
       "t7 [] {} user MARKDOWN logo - snippets 0"},
      {"create sends metadata, logo and snippets when given", "POST", "/go-api/report-templates", "",
       plainCreate + R"(,"metadata":"{\"a\":\"b\"}","brandLogoId":"logo1","reportSnippetIds":["s1","s2"]})",
       reply(201, R"({"id":"t8"})"),
       [full](ClientPtr c) { return described(ReportTemplatesApi(c).createReportTemplate(full()), templateText); },
       "t8 [] {} user MARKDOWN logo - snippets 0"},
      {"update always sends all eleven keys, empty ones too", "PATCH", "/go-api/report-templates/t/1", "", plainUpdate,
       reply(200, R"({"id":"t/1"})"),
       [](ClientPtr c) {
         // Takes the same plain input as the create row, so the difference between the two bodies
         // comes from the call alone. The slash in "t/1" belongs to the id and must not split the
         // path.
         return described(ReportTemplatesApi(c).updateReportTemplate("t/1", plainInput()), templateText);
       },
       "t/1 [] {} user MARKDOWN logo - snippets 0"},
      {"delete", "DELETE", "/go-api/report-templates/t1", "", "", reply(204),
       [](ClientPtr c) { return done(ReportTemplatesApi(c).deleteReportTemplate("t1")); }, "done"},
      {"the render payload is validated", "GET", "/go-api/report-templates/t1/render-payload", "", "",
       reply(200, R"({"documentUid":"0x1","documentKind":"report-template","html":"","contentFormat":"HTML",)"
                  R"("bodySha256":"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"})"),
       [](ClientPtr c) {
         // The uid printed here comes from the reply's documentUid, not from the id t1 in the
         // request, so "template 0x1" shows that the reply was decoded.
         return described(ReportTemplatesApi(c).getHtmlRenderPayload("t1"),
                          [](const ReportTemplateHtmlRenderPayload& p) { return "template " + p.templateUid(); });
       },
       "template 0x1"},
      {"an empty render payload reply is a decoding error", "GET", "/go-api/report-templates/t1/render-payload", "", "",
       reply(200),
       [](ClientPtr c) {
         // This formatter matters only if decoding wrongly succeeds: the word "payload" would then
         // appear in place of the expected error text.
         return described(ReportTemplatesApi(c).getHtmlRenderPayload("t1"),
                          [](const ReportTemplateHtmlRenderPayload&) { return "payload"; });
       },
       "JsonTypeError reply"},
      {"an HTTP failure passes unchanged", "GET", "/go-api/report-templates", "", "", reply(409), list,
       "ApiError HTTP_409"},
  });
}

}  // namespace
}  // namespace tessarel::report_templates_api_test
