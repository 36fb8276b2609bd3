#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/models/html_render_payload.h"

namespace tessarel {

// A user's instruction pinned to one block of a shown document, as the renderer page sends it: the instruction and
// the selected passage trimmed (the passage empty when there is none), the block id, and the constraint that keeps
// the agent's editing tools on that one document and block. Immutable; the constraint's block id is the anchor.
// The three kinds below are told apart by their class; an edit is passed by reference to this base and never
// copied into it.
class AuthoredDocumentAnchoredEdit {
 public:
  virtual ~AuthoredDocumentAnchoredEdit() = default;

  [[nodiscard]] const std::string& instruction() const { return instruction_; }
  [[nodiscard]] const std::string& anchor() const { return anchor_; }
  [[nodiscard]] const std::string& selectedText() const { return selectedText_; }
  // {"<edit kind>": the constraint's JSON}, the "tool_constraints" of the agent messages about this edit. A new
  // object on every call: changing it changes nothing of the edit.
  [[nodiscard]] virtual Json toolConstraints() const = 0;

 protected:
  AuthoredDocumentAnchoredEdit(std::string instruction, std::string anchor, std::string selectedText)
      : instruction_(std::move(instruction)), anchor_(std::move(anchor)), selectedText_(std::move(selectedText)) {}
  AuthoredDocumentAnchoredEdit(const AuthoredDocumentAnchoredEdit&) = default;
  AuthoredDocumentAnchoredEdit(AuthoredDocumentAnchoredEdit&&) = default;
  AuthoredDocumentAnchoredEdit& operator=(const AuthoredDocumentAnchoredEdit&) = default;
  AuthoredDocumentAnchoredEdit& operator=(AuthoredDocumentAnchoredEdit&&) = default;

 private:
  std::string instruction_;
  std::string anchor_;
  std::string selectedText_;
};

// An anchored edit of a report block.
class ReportAnchoredEdit final : public AuthoredDocumentAnchoredEdit {
 public:
  ReportAnchoredEdit(std::string instruction, std::string selectedText, ReportEditConstraint constraint);

  // The edit that `message` asks for on `payload`, or none when any rule fails: a message of any JSON type, never
  // thrown on and never logged here.
  [[nodiscard]] static std::optional<ReportAnchoredEdit> tryParse(const Json& message,
                                                                  const ReportRenderPayload& payload);

  [[nodiscard]] const ReportEditConstraint& constraint() const { return constraint_; }
  // {"report_edit": {"reportUid", "blockId"}}
  [[nodiscard]] Json toolConstraints() const override;

 private:
  ReportEditConstraint constraint_;
};

// An anchored edit of a report template block; only an editable template payload gives one.
class ReportTemplateAnchoredEdit final : public AuthoredDocumentAnchoredEdit {
 public:
  ReportTemplateAnchoredEdit(std::string instruction, std::string selectedText,
                             ReportTemplateEditConstraint constraint);

  [[nodiscard]] static std::optional<ReportTemplateAnchoredEdit> tryParse(
      const Json& message, const ReportTemplateHtmlRenderPayload& payload);

  [[nodiscard]] const ReportTemplateEditConstraint& constraint() const { return constraint_; }
  // {"report_template_edit": {"templateId", "blockId"}}
  [[nodiscard]] Json toolConstraints() const override;

 private:
  ReportTemplateEditConstraint constraint_;
};

// An anchored edit of an assessment summary block; only an editable summary payload gives one.
class AssessmentSummaryAnchoredEdit final : public AuthoredDocumentAnchoredEdit {
 public:
  AssessmentSummaryAnchoredEdit(std::string instruction, std::string selectedText,
                                AssessmentSummaryEditConstraint constraint);

  [[nodiscard]] static std::optional<AssessmentSummaryAnchoredEdit> tryParse(const Json& message,
                                                                             const SummaryHtmlRenderPayload& payload);

  [[nodiscard]] const AssessmentSummaryEditConstraint& constraint() const { return constraint_; }
  // {"assessment_summary_edit": {"assessmentUid", "blockId"}}
  [[nodiscard]] Json toolConstraints() const override;

 private:
  AssessmentSummaryEditConstraint constraint_;
};

// The edit that a page message asks for on the payload being shown, parsed by the payload's kind; none for a
// message that breaks any rule and for a calibration report, which has no editable blocks.
[[nodiscard]] std::shared_ptr<const AuthoredDocumentAnchoredEdit> parseAuthoredDocumentAnchoredEdit(
    const Json& message, const HtmlRenderPayload& payload);
// The same for the message as the page's JSON text, read through the one bounded parser: malformed or too deeply
// nested text gives none.
[[nodiscard]] std::shared_ptr<const AuthoredDocumentAnchoredEdit> parseAuthoredDocumentAnchoredEdit(
    std::string_view messageText, const HtmlRenderPayload& payload);

// What the agent is asked to do for an edit: the block, the instruction and, when the selected passage is not blank,
// that passage.
[[nodiscard]] std::string anchoredEditPrompt(std::string_view blockId, std::string_view documentLabel,
                                             std::string_view instruction, std::string_view selectedText);

}  // namespace tessarel
