/*
 * Checks which messages from a rendered page are accepted as an edit of one block, and what the
 * accepted edit then hands on. Builders make a shown document with two anchored blocks and a
 * matching message; the tests then change one part and expect either a parsed edit or nothing. The
 * same ground is covered for reports, assessment summaries and report templates, then for the
 * function that picks the parser by the shown payload. The last tests cover the edit's output: the
 * tool constraints as JSON and the prompt text.
 */
#include "app/services/report_renderer/authored_document_anchored_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/shared/src/models/html_render_payload_fixtures.h"

namespace tessarel::authored_document_anchored_edit_test {
namespace {

// Two blocks: block-1 is "<p>One</p>", 0a1b2c3d is "<p>Two</p>" on the next line.
const std::string kBody = "<p>One</p>\n<p>Two</p>";

Json twoBlocks() {
  // The ranges are offsets into kBody with an exclusive end: the first block is 0 to 10, the
  // newline sits at 10, and the second block runs from 11 to 21. A change to kBody must be carried
  // over to these numbers and to the line numbers after them.
  return Json::array(
      {test::anchor("block-1", 0, kBody, 0, 10, 1, 1), test::anchor("0a1b2c3d", 1, kBody, 11, kBody.size(), 2, 2)});
}

ReportRenderPayload shownReport() {
  Json payload = test::reportPayload(kBody);
  payload["anchors"] = twoBlocks();
  return ReportRenderPayload::fromJson(payload);
}

// With editable false the payload has the same body but neither an edit kind nor anchors, so a
// message that fits it otherwise must still be refused.
SummaryHtmlRenderPayload shownSummary(bool editable = true) {
  Json payload = test::summaryPayload(kBody);
  if (editable) {
    payload["editKind"] = "assessment-summary";
    payload["anchors"] = twoBlocks();
  }
  return SummaryHtmlRenderPayload::fromJson(payload);
}

ReportTemplateHtmlRenderPayload shownTemplate(bool editable = true) {
  Json payload = test::templatePayload(kBody);
  if (editable) {
    payload["editKind"] = "report-template";
    payload["anchors"] = twoBlocks();
  }
  return ReportTemplateHtmlRenderPayload::fromJson(payload);
}

// A message the page could send about block-1 of the document under `editKey` / `documentKey` = `documentId`.
Json message(const std::string& editKey, const std::string& documentKey, const std::string& documentId) {
  // The anchor and the constraint's blockId name the same block, as the parser demands. A case
  // that moves to another block has to change both, or it is dropped for the mismatch and not for
  // the reason it is testing.
  return Json{{"type", "tessarel-render-anchored-edit"},
              {"instruction", "Make it shorter"},
              {"anchor", "block-1"},
              {"toolConstraints", {{editKey, {{documentKey, documentId}, {"blockId", "block-1"}}}}},
              {"selectedText", "One"}};
}

// The uid has to be the one test::reportPayload gives the report, since the parser compares the
// two with their case.
Json reportMessage() { return message("report_edit", "reportUid", "0xAbC"); }

std::string repeated(const std::string& unit, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

const std::string kEmoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 code units

struct Parsed {
  std::string instruction;
  std::string selectedText;
};

// One row of the table: edit changes a fresh valid message in place, and parsed holds the texts
// expected after trimming.
struct MessageCase {
  std::string label;
  std::function<void(Json&)> edit;
  // None when the message must be dropped.
  std::optional<Parsed> parsed;
};

// The limits are 2000 UTF-16 units for the instruction and 400 for the selection. The instruction
// is measured before trimming: 1999 letters and a space are 2000 units and pass, while a space and
// 2000 letters are 2001 and drop the message. Bytes do not count: 1000 emoji are 4000 bytes but
// 2000 units. A blank instruction drops the message, whereas a missing, null or blank selection
// gives an empty text.
TEST(AuthoredDocumentAnchoredEditTest, AReportMessageGivesAnEditOnlyWhenEveryRuleHolds) {
  const std::vector<MessageCase> cases = {
      {"the page's message", [](Json&) {}, Parsed{"Make it shorter", "One"}},
      {"instruction and selection trimmed of Unicode white space",
       [](Json& m) {
         // The two bytes are a no-break space in UTF-8, which a trim limited to ASCII would leave
         // in place; the selection below starts with an ideographic space for the same reason.
         m["instruction"] = "\xC2\xA0 Make it shorter\n";
         m["selectedText"] = "\xE3\x80\x80One ";
       },
       Parsed{"Make it shorter", "One"}},
      {"an instruction of 2000 units", [](Json& m) { m["instruction"] = std::string(2000, 'a'); },
       Parsed{std::string(2000, 'a'), "One"}},
      {"an instruction of 1000 emoji, 2000 units", [](Json& m) { m["instruction"] = repeated(kEmoji, 1000); },
       Parsed{repeated(kEmoji, 1000), "One"}},
      {"an instruction of 2000 units with a space at the end",
       [](Json& m) { m["instruction"] = std::string(1999, 'a') + " "; }, Parsed{std::string(1999, 'a'), "One"}},
      {"an instruction of 2001 units", [](Json& m) { m["instruction"] = std::string(2001, 'a'); }, std::nullopt},
      {"an instruction of 2001 units that trimming would shorten",
       [](Json& m) { m["instruction"] = " " + std::string(2000, 'a'); }, std::nullopt},
      {"an instruction of 1000 emoji and a letter", [](Json& m) { m["instruction"] = repeated(kEmoji, 1000) + "a"; },
       std::nullopt},
      {"an instruction of spaces only", [](Json& m) { m["instruction"] = "   \xC2\xA0"; }, std::nullopt},
      {"an instruction that is no text", [](Json& m) { m["instruction"] = 7; }, std::nullopt},
      {"a selection of 400 units", [](Json& m) { m["selectedText"] = std::string(400, 's'); },
       Parsed{"Make it shorter", std::string(400, 's')}},
      {"a selection of 200 emoji", [](Json& m) { m["selectedText"] = repeated(kEmoji, 200); },
       Parsed{"Make it shorter", repeated(kEmoji, 200)}},
      {"a selection of 401 units", [](Json& m) { m["selectedText"] = std::string(401, 's'); }, std::nullopt},
      {"a selection of 200 emoji and a letter", [](Json& m) { m["selectedText"] = repeated(kEmoji, 200) + "s"; },
       std::nullopt},
      {"no selection", [](Json& m) { m.erase("selectedText"); }, Parsed{"Make it shorter", ""}},
      {"a null selection", [](Json& m) { m["selectedText"] = nullptr; }, Parsed{"Make it shorter", ""}},
      {"a selection of spaces only", [](Json& m) { m["selectedText"] = "  \t"; }, Parsed{"Make it shorter", ""}},
      {"a selection that is no text", [](Json& m) { m["selectedText"] = Json::array({"One"}); }, std::nullopt},
      {"an extra key", [](Json& m) { m["note"] = "x"; }, std::nullopt},
      {"no type", [](Json& m) { m.erase("type"); }, std::nullopt},
      {"another type", [](Json& m) { m["type"] = "tessarel-render-edit"; }, std::nullopt},
      {"no tool constraints", [](Json& m) { m.erase("toolConstraints"); }, std::nullopt},
      {"a second constraint key",
       [](Json& m) { m["toolConstraints"]["report_template_edit"] = m["toolConstraints"]["report_edit"]; },
       std::nullopt},
      {"the template's constraint key", [](Json& m) { m = message("report_template_edit", "reportUid", "0xAbC"); },
       std::nullopt},
      {"a constraint with a third key", [](Json& m) { m["toolConstraints"]["report_edit"]["scope"] = "all"; },
       std::nullopt},
      {"a constraint on another block than the anchor",
       [](Json& m) { m["toolConstraints"]["report_edit"]["blockId"] = "0a1b2c3d"; }, std::nullopt},
      {"another report's uid", [](Json& m) { m["toolConstraints"]["report_edit"]["reportUid"] = "0xAbD"; },
       std::nullopt},
      {"a report uid in another case", [](Json& m) { m["toolConstraints"]["report_edit"]["reportUid"] = "0xabc"; },
       std::nullopt},
      {"a report uid that is no uid", [](Json& m) { m["toolConstraints"]["report_edit"]["reportUid"] = "AbC"; },
       std::nullopt},
      {"a well-formed block the report lacks",
       [](Json& m) {
         // Both ids are changed together, so the message is consistent in itself and is dropped
         // because the shown report has no such block.
         m["anchor"] = "block-3";
         m["toolConstraints"]["report_edit"]["blockId"] = "block-3";
       },
       std::nullopt},
      {"a malformed block id",
       [](Json& m) {
         // Block ids are matched with their case: the same letters in capitals do not stand for
         // block-1.
         m["anchor"] = "BLOCK-1";
         m["toolConstraints"]["report_edit"]["blockId"] = "BLOCK-1";
       },
       std::nullopt},
      {"the second block",
       [](Json& m) {
         // Shows that an id of eight hex digits is accepted like the "block-1" form, and that the
         // edit is not tied to the first block.
         m["anchor"] = "0a1b2c3d";
         m["toolConstraints"]["report_edit"]["blockId"] = "0a1b2c3d";
       },
       Parsed{"Make it shorter", "One"}},
      {"an access token nested in the constraint",
       [](Json& m) { m["toolConstraints"]["report_edit"]["accessToken"] = "x"; }, std::nullopt},
      {"an access token beside the message's keys", [](Json& m) { m["accessToken"] = "x"; }, std::nullopt},
      {"a list in place of the message", [](Json& m) { m = Json::array({m}); }, std::nullopt},
      {"text in place of the message", [](Json& m) { m = m.dump(); }, std::nullopt},
  };
  const ReportRenderPayload payload = shownReport();
  for (const MessageCase& row : cases) {
    SCOPED_TRACE(row.label);
    // Built anew for each row, so the change made by one case cannot leak into the next.
    Json sent = reportMessage();
    row.edit(sent);
    const std::optional<ReportAnchoredEdit> edit = ReportAnchoredEdit::tryParse(sent, payload);
    // Ends the test on a mismatch, because the lines below read both optionals and must not do so
    // when one of them is empty.
    ASSERT_EQ(edit.has_value(), row.parsed.has_value());
    if (!edit) continue;
    EXPECT_EQ(edit->instruction(), row.parsed->instruction);
    EXPECT_EQ(edit->selectedText(), row.parsed->selectedText);
    // Compared with the message as sent and not with a fixed id, so the row for the second block
    // is checked by the same line.
    EXPECT_EQ(edit->anchor(), sent["anchor"]);
    EXPECT_EQ(edit->constraint(), ReportEditConstraint("0xAbC", edit->anchor()));
  }
}

TEST(AuthoredDocumentAnchoredEditTest, ASummaryMessageGivesAnEditOnlyForItsEditableSummary) {
  // The uid matches the one in the summary payload; the 0xB2 message below is the same but for the
  // uid and is refused.
  const Json sent = message("assessment_summary_edit", "assessmentUid", "0xA1");
  const std::optional<AssessmentSummaryAnchoredEdit> edit =
      AssessmentSummaryAnchoredEdit::tryParse(sent, shownSummary());
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->instruction(), "Make it shorter");
  EXPECT_EQ(edit->constraint(), AssessmentSummaryEditConstraint("0xA1", "block-1"));

  // The same message fails once the summary is not editable, so a matching uid alone is not
  // enough.
  EXPECT_FALSE(AssessmentSummaryAnchoredEdit::tryParse(sent, shownSummary(false)));
  EXPECT_FALSE(AssessmentSummaryAnchoredEdit::tryParse(message("assessment_summary_edit", "assessmentUid", "0xB2"),
                                                       shownSummary()));
  // The next two each break one key and leave the value 0xA1 right: first the name of the
  // constraint, then the name of the document field inside it.
  EXPECT_FALSE(
      AssessmentSummaryAnchoredEdit::tryParse(message("report_edit", "assessmentUid", "0xA1"), shownSummary()));
  EXPECT_FALSE(
      AssessmentSummaryAnchoredEdit::tryParse(message("assessment_summary_edit", "reportUid", "0xA1"), shownSummary()));
}

TEST(AuthoredDocumentAnchoredEditTest, ATemplateMessageGivesAnEditOnlyForItsEditableTemplate) {
  // Follows the summary test with the template's own names: the constraint key is
  // report_template_edit and the document field is templateId.
  const Json sent = message("report_template_edit", "templateId", "0x1");
  const std::optional<ReportTemplateAnchoredEdit> edit = ReportTemplateAnchoredEdit::tryParse(sent, shownTemplate());
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->selectedText(), "One");
  EXPECT_EQ(edit->constraint(), ReportTemplateEditConstraint("0x1", "block-1"));

  EXPECT_FALSE(ReportTemplateAnchoredEdit::tryParse(sent, shownTemplate(false)));
  // Here the id belongs to another template, and in the check after it the constraint key is the
  // one for reports; either is enough to refuse the message.
  EXPECT_FALSE(
      ReportTemplateAnchoredEdit::tryParse(message("report_template_edit", "templateId", "0x2"), shownTemplate()));
  EXPECT_FALSE(ReportTemplateAnchoredEdit::tryParse(message("report_edit", "templateId", "0x1"), shownTemplate()));
}

TEST(AuthoredDocumentAnchoredEditTest, TheShownPayloadsKindChoosesTheParser) {
  const ReportRenderPayload report = shownReport();
  const SummaryHtmlRenderPayload summary = shownSummary();
  const ReportTemplateHtmlRenderPayload reportTemplate = shownTemplate();
  // A calibration document has no edit of its own, so it serves as the payload for which each of
  // the three messages must be refused.
  const CalibrationHtmlRenderPayload calibration = CalibrationHtmlRenderPayload::fromDocument("0xC0", kBody);
  const Json summaryMessage = message("assessment_summary_edit", "assessmentUid", "0xA1");
  const Json templateMessage = message("report_template_edit", "templateId", "0x1");

  // The cast checks the concrete type behind the returned base pointer. The temporary owner lives
  // until the end of the statement, so get() may be used inside it but must not be stored.
  EXPECT_TRUE(
      dynamic_cast<const ReportAnchoredEdit*>(parseAuthoredDocumentAnchoredEdit(reportMessage(), report).get()));
  EXPECT_TRUE(dynamic_cast<const AssessmentSummaryAnchoredEdit*>(
      parseAuthoredDocumentAnchoredEdit(summaryMessage, summary).get()));
  EXPECT_TRUE(dynamic_cast<const ReportTemplateAnchoredEdit*>(
      parseAuthoredDocumentAnchoredEdit(templateMessage, reportTemplate).get()));
  // The shown payload picks the parser and the message has no say in it: a valid summary message
  // is refused over a report, and a report message over a summary.
  EXPECT_EQ(parseAuthoredDocumentAnchoredEdit(summaryMessage, report), nullptr);
  EXPECT_EQ(parseAuthoredDocumentAnchoredEdit(reportMessage(), summary), nullptr);
  for (const Json& sent : {reportMessage(), summaryMessage, templateMessage}) {
    EXPECT_EQ(parseAuthoredDocumentAnchoredEdit(sent, calibration), nullptr);
  }
}

TEST(AuthoredDocumentAnchoredEditTest, AMessageAsTextGoesThroughTheBoundedParser) {
  const ReportRenderPayload report = shownReport();
  // The explicit string_view selects the overload for text; a plain std::string could also turn
  // into a Json string value, which is not a message object. The dumped text is gone after this
  // statement, so the edit must not keep a view into it.
  const auto edit = parseAuthoredDocumentAnchoredEdit(std::string_view(reportMessage().dump()), report);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->anchor(), "block-1");

  std::string deep = reportMessage().dump();
  // Inserted just before the closing brace, so the text is still well-formed JSON, now with a
  // member nested 200 arrays deep.
  deep.insert(deep.size() - 1, ",\"deep\":" + std::string(200, '[') + std::string(200, ']'));
  // Cut-off text, a bare null and the deep text all have to come back as nullptr, so a caller
  // needs no handling of parse errors for them.
  for (const std::string& text : {std::string("{\"type\": "), std::string("null"), deep}) {
    // Limits the trace to 40 characters, since the deep text holds more than 400 brackets.
    SCOPED_TRACE(text.substr(0, 40));
    EXPECT_EQ(parseAuthoredDocumentAnchoredEdit(std::string_view(text), report), nullptr);
  }
}

TEST(AuthoredDocumentAnchoredEditTest, ToolConstraintsNameTheKindAndAreANewObjectEachTime) {
  // These edits are built directly, without a payload, so nothing here depends on a block being
  // present in a shown document.
  const ReportAnchoredEdit report("i", "", ReportEditConstraint("0xAbC", "block-1"));
  const ReportTemplateAnchoredEdit reportTemplate("i", "", ReportTemplateEditConstraint("0x1", "0a1b2c3d"));
  const AssessmentSummaryAnchoredEdit summary("i", "", AssessmentSummaryEditConstraint("0xA1", "block-2"));
  // Comparing the dumped text fixes the order of the keys too: the document's id comes before
  // blockId.
  EXPECT_EQ(report.toolConstraints().dump(), R"({"report_edit":{"reportUid":"0xAbC","blockId":"block-1"}})");
  EXPECT_EQ(reportTemplate.toolConstraints().dump(),
            R"({"report_template_edit":{"templateId":"0x1","blockId":"0a1b2c3d"}})");
  EXPECT_EQ(summary.toolConstraints().dump(),
            R"({"assessment_summary_edit":{"assessmentUid":"0xA1","blockId":"block-2"}})");
  EXPECT_EQ(summary.anchor(), "block-2");

  // Called through the base type, which is how a caller holds the result of
  // parseAuthoredDocumentAnchoredEdit.
  const AuthoredDocumentAnchoredEdit& edit = report;
  Json changed = edit.toolConstraints();
  // Changes the returned object and then asks the edit again: the answer must still name block-1,
  // so each call hands out an object the caller may alter freely.
  changed["report_edit"]["blockId"] = "block-9";
  EXPECT_EQ(edit.toolConstraints()["report_edit"]["blockId"], "block-1");
}

struct PromptCase {
  std::string label;
  std::string selectedText;
  std::string prompt;
};

// The prompt has a fixed opening that names the document, the block and the instruction, and a
// second sentence that is added only if the passage is not blank after trimming.
TEST(AuthoredDocumentAnchoredEditTest, ThePromptNamesTheBlockTheInstructionAndAnyPassage) {
  // The three escaped bytes are an em dash in UTF-8. A hex escape runs on for as long as hex
  // digits follow, so the space after it matters: a digit or a letter from a to f there would
  // become part of the escape.
  const std::string start =
      "Anchored edit on the report \"Roof\". The user pointed at the pinned block \"block-1\" \xE2\x80\x94 read that "
      "anchor first, then apply this instruction inside it and nowhere else: Make it shorter";
  const std::vector<PromptCase> cases = {
      {"a passage", "One",
       start + " Inside that block the user selected this exact passage \xE2\x80\x94 confine the change to it: "
               "\"One\"."},
      {"a passage trimmed", " \xC2\xA0One two\n",
       start + " Inside that block the user selected this exact passage \xE2\x80\x94 confine the change to it: "
               "\"One two\"."},
      {"no passage", "", start},
      {"a passage of spaces only", " \t\xE2\x80\xA8", start},
  };
  for (const PromptCase& row : cases) {
    SCOPED_TRACE(row.label);
    // The passage goes in untrimmed, so the function has to trim it by itself. The last row
    // includes a Unicode line separator, which counts as white space and leaves the opening alone.
    EXPECT_EQ(anchoredEditPrompt("block-1", "the report \"Roof\"", "Make it shorter", row.selectedText), row.prompt);
  }
}

}  // namespace
}  // namespace tessarel::authored_document_anchored_edit_test
