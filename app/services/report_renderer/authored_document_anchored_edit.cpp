/*
 * Turns a message from the renderer page into an edit bound to one block of the shown document,
 * and words the prompt that asks the agent for it. The three tryParse methods share parseEdit:
 * readMessage checks the message by itself, then the payload must carry the same id and give a
 * constraint for the block. A broken rule ends in an empty optional or a null pointer. The
 * dispatcher picks the kind by the payload's class, so the message cannot choose it. No state is
 * kept between calls.
 */
#include "app/services/report_renderer/authored_document_anchored_edit.h"

#include <set>

#include "shared/src/models/anchored_edit_prompt_text.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Both limits apply to the text as sent: 2000 letters and one trailing space are 2001 units and
// are refused, although the trimmed text would fit.
constexpr std::size_t kMaxInstructionUnits = 2000;
constexpr std::size_t kMaxSelectionUnits = 400;

// What every kind of message holds, once the rules they share have passed.
struct MessageFields {
  // Trimmed and not empty, since readMessage refuses a blank instruction.
  std::string instruction;
  // Equal to the "blockId" inside the message's constraint.
  std::string anchor;
  // Trimmed; empty alike for an absent, a null and a blank selection.
  std::string selectedText;
  // The document's id under the constraint key of the message's kind.
  const Json* documentId = nullptr;
};

// Text of at most `maxUnits` UTF-16 code units before trimming.
bool fitsUnits(const std::string& text, std::size_t maxUnits) { return utf16Units(text).size() <= maxUnits; }

// The fields of `message` when it is an anchored-edit message whose tool constraints name exactly `editKey`,
// holding exactly `documentKey` and the anchor's "blockId".
std::optional<MessageFields> readMessage(const Json& message, std::string_view editKey, std::string_view documentKey) {
  // The two sets differ only in "selectedText", the one key a message may leave out.
  static const std::set<std::string_view> kAllowed = {"type", "instruction", "anchor", "toolConstraints",
                                                      "selectedText"};
  static const std::set<std::string_view> kRequired = {"type", "instruction", "anchor", "toolConstraints"};
  // The order matters: the key check stands before `at`, which throws for an absent key, and the
  // chain stops at the first test that fails.
  if (!message.is_object() || !HtmlRenderPayload::isSecretFree(message) ||
      !HtmlRenderPayload::hasAllowedKeys(message, kAllowed, kRequired) ||
      message.at("type") != "tessarel-render-anchored-edit") {
    return std::nullopt;
  }
  const Json& instruction = message.at("instruction");
  if (!instruction.is_string()) return std::nullopt;
  const std::string& instructionText = instruction.get_ref<const std::string&>();
  // The view points into the string held by `message`; the copy is made only when the fields are
  // returned.
  const std::string_view trimmedInstruction = trimUnicodeSpace(instructionText);
  if (trimmedInstruction.empty() || !fitsUnits(instructionText, kMaxInstructionUnits)) return std::nullopt;

  std::string_view trimmedSelection;
  // Absent and null both mean no selection, while a value of another type refuses the whole
  // message.
  if (const auto selected = message.find("selectedText"); selected != message.end() && !selected->is_null()) {
    if (!selected->is_string()) return std::nullopt;
    const std::string& selectedText = selected->get_ref<const std::string&>();
    if (!fitsUnits(selectedText, kMaxSelectionUnits)) return std::nullopt;
    trimmedSelection = trimUnicodeSpace(selectedText);
  }

  const Json& anchor = message.at("anchor");
  // Must come before the anchor is read with get<std::string>(), which throws for a JSON value
  // that is not a string.
  if (!HtmlRenderPayload::isScopeAnchor(anchor)) return std::nullopt;

  const Json& toolConstraints = message.at("toolConstraints");
  // Exactly one tool may be named: for "report_edit", a message that also holds
  // "report_template_edit" gives none.
  if (!HtmlRenderPayload::hasExactKeys(toolConstraints, {editKey})) return std::nullopt;
  const Json& constraint = toolConstraints.at(editKey);
  // Compares the JSON values, so an anchor "b1" with a "blockId" of "b2" gives none: the block
  // pointed at is the block the tool is held to.
  if (!HtmlRenderPayload::hasExactKeys(constraint, {documentKey, "blockId"}) || constraint.at("blockId") != anchor) {
    return std::nullopt;
  }
  // The strings are copied, but the document id stays a pointer into `message`, so these fields
  // must not outlive it.
  return MessageFields{std::string(trimmedInstruction), anchor.get<std::string>(), std::string(trimmedSelection),
                       &constraint.at(documentKey)};
}

// The edit of `message` on `payload`, whose id is `documentId`: the message must name that id, and the payload must
// give a constraint for the anchor (which it does only for a block of its own, and for a summary or template only
// while it is editable). The payload's id is a uid, so one equal to it is too.
template <class Edit, class Payload>
std::optional<Edit> parseEdit(const Json& message, const Payload& payload, std::string_view editKey,
                              std::string_view documentKey, const std::string& documentId) {
  std::optional<MessageFields> fields = readMessage(message, editKey, documentKey);
  // The type test comes first because get_ref throws when the value is not a string.
  if (!fields || !fields->documentId->is_string() || fields->documentId->get_ref<const std::string&>() != documentId) {
    return std::nullopt;
  }
  // The constraint kept in the edit comes from the payload; the one in the message was only
  // compared.
  auto constraint = payload.constraintForAnchor(fields->anchor);
  if (!constraint) return std::nullopt;
  return Edit(std::move(fields->instruction), std::move(fields->selectedText), std::move(*constraint));
}

}  // namespace

// The base is initialised before constraint_, so blockId() is read before the constraint is moved
// from.
ReportAnchoredEdit::ReportAnchoredEdit(std::string instruction, std::string selectedText,
                                       ReportEditConstraint constraint)
    : AuthoredDocumentAnchoredEdit(std::move(instruction), constraint.blockId(), std::move(selectedText)),
      constraint_(std::move(constraint)) {}

std::optional<ReportAnchoredEdit> ReportAnchoredEdit::tryParse(const Json& message,
                                                               const ReportRenderPayload& payload) {
  return parseEdit<ReportAnchoredEdit>(message, payload, "report_edit", "reportUid", payload.reportUid());
}

// The inner braces form a key and value pair, which makes an object; with single braces the two
// values would become an array.
Json ReportAnchoredEdit::toolConstraints() const { return Json{{"report_edit", constraint_.toJson()}}; }

// Relies on the same order as the report edit: blockId() for the base first, then the move into
// the member.
ReportTemplateAnchoredEdit::ReportTemplateAnchoredEdit(std::string instruction, std::string selectedText,
                                                       ReportTemplateEditConstraint constraint)
    : AuthoredDocumentAnchoredEdit(std::move(instruction), constraint.blockId(), std::move(selectedText)),
      constraint_(std::move(constraint)) {}

std::optional<ReportTemplateAnchoredEdit> ReportTemplateAnchoredEdit::tryParse(
    const Json& message, const ReportTemplateHtmlRenderPayload& payload) {
  // The message calls the id "templateId", and it must equal the payload's templateUid().
  return parseEdit<ReportTemplateAnchoredEdit>(message, payload, "report_template_edit", "templateId",
                                               payload.templateUid());
}

Json ReportTemplateAnchoredEdit::toolConstraints() const {
  return Json{{"report_template_edit", constraint_.toJson()}};
}

AssessmentSummaryAnchoredEdit::AssessmentSummaryAnchoredEdit(std::string instruction, std::string selectedText,
                                                             AssessmentSummaryEditConstraint constraint)
    : AuthoredDocumentAnchoredEdit(std::move(instruction), constraint.blockId(), std::move(selectedText)),
      constraint_(std::move(constraint)) {}

std::optional<AssessmentSummaryAnchoredEdit> AssessmentSummaryAnchoredEdit::tryParse(
    const Json& message, const SummaryHtmlRenderPayload& payload) {
  // The outer key must stay the one toolConstraints() writes below, so that an edit is read and
  // sent under the same name.
  return parseEdit<AssessmentSummaryAnchoredEdit>(message, payload, "assessment_summary_edit", "assessmentUid",
                                                  payload.assessmentUid());
}

Json AssessmentSummaryAnchoredEdit::toolConstraints() const {
  return Json{{"assessment_summary_edit", constraint_.toJson()}};
}

std::shared_ptr<const AuthoredDocumentAnchoredEdit> parseAuthoredDocumentAnchoredEdit(
    const Json& message, const HtmlRenderPayload& payload) {
  // Each parse gives an optional of its own kind; the shared pointer keeps that kind behind the base.
  const auto shared = [](auto edit) -> std::shared_ptr<const AuthoredDocumentAnchoredEdit> {
    // An empty optional becomes a null pointer, so a caller has one test for every kind.
    if (!edit) return nullptr;
    return std::make_shared<const typename decltype(edit)::value_type>(std::move(*edit));
  };
  // The pointer form of dynamic_cast gives null for another kind instead of throwing, which lets
  // the next kind be tried.
  if (const auto* report = dynamic_cast<const ReportRenderPayload*>(&payload)) {
    return shared(ReportAnchoredEdit::tryParse(message, *report));
  }
  if (const auto* summary = dynamic_cast<const SummaryHtmlRenderPayload*>(&payload)) {
    return shared(AssessmentSummaryAnchoredEdit::tryParse(message, *summary));
  }
  if (const auto* reportTemplate = dynamic_cast<const ReportTemplateHtmlRenderPayload*>(&payload)) {
    return shared(ReportTemplateAnchoredEdit::tryParse(message, *reportTemplate));
  }
  return nullptr;
}

std::shared_ptr<const AuthoredDocumentAnchoredEdit> parseAuthoredDocumentAnchoredEdit(
    std::string_view messageText, const HtmlRenderPayload& payload) {
  // The parsed JSON lives until the parse returns, which is long enough because the edit owns
  // copies of its strings.
  const std::optional<Json> message = parseJsonOrNone(messageText);
  return message ? parseAuthoredDocumentAnchoredEdit(*message, payload) : nullptr;
}

std::string anchoredEditPrompt(std::string_view blockId, std::string_view documentLabel, std::string_view instruction,
                               std::string_view selectedText) {
  std::string prompt(kAnchoredEditLead);
  prompt.append(documentLabel)
      .append(". The user pointed at the pinned block \"")
      .append(blockId)
      .append(kAnchoredEditInstructionMarker)
      .append(instruction);
  // Trimmed here too, since the caller may pass text that did not come from a parsed edit. A
  // passage of spaces adds neither the marker nor the closing quote.
  const std::string_view passage = trimUnicodeSpace(selectedText);
  if (!passage.empty()) prompt.append(kAnchoredEditPassageMarker).append(passage).append("\".");
  return prompt;
}

}  // namespace tessarel
