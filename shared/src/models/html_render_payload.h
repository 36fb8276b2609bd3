#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/json/json_reader.h"

namespace tessarel {

// The one block of a report that an anchored edit may change. Immutable.
class ReportEditConstraint {
 public:
  ReportEditConstraint(std::string reportUid, std::string blockId)
      : reportUid_(std::move(reportUid)), blockId_(std::move(blockId)) {}

  [[nodiscard]] const std::string& reportUid() const { return reportUid_; }
  [[nodiscard]] const std::string& blockId() const { return blockId_; }
  // {"reportUid": …, "blockId": …}
  [[nodiscard]] Json toJson() const;

  bool operator==(const ReportEditConstraint&) const = default;

 private:
  std::string reportUid_;
  std::string blockId_;
};

// The one block of a report template that an anchored edit may change. Immutable.
class ReportTemplateEditConstraint {
 public:
  ReportTemplateEditConstraint(std::string templateId, std::string blockId)
      : templateId_(std::move(templateId)), blockId_(std::move(blockId)) {}

  [[nodiscard]] const std::string& templateId() const { return templateId_; }
  [[nodiscard]] const std::string& blockId() const { return blockId_; }
  // {"templateId": …, "blockId": …}
  [[nodiscard]] Json toJson() const;

  bool operator==(const ReportTemplateEditConstraint&) const = default;

 private:
  std::string templateId_;
  std::string blockId_;
};

// The one block of an assessment summary that an anchored edit may change. Immutable.
class AssessmentSummaryEditConstraint {
 public:
  AssessmentSummaryEditConstraint(std::string assessmentUid, std::string blockId)
      : assessmentUid_(std::move(assessmentUid)), blockId_(std::move(blockId)) {}

  [[nodiscard]] const std::string& assessmentUid() const { return assessmentUid_; }
  [[nodiscard]] const std::string& blockId() const { return blockId_; }
  // {"assessmentUid": …, "blockId": …}
  [[nodiscard]] Json toJson() const;

  bool operator==(const AssessmentSummaryEditConstraint&) const = default;

 private:
  std::string assessmentUid_;
  std::string blockId_;
};

// A validated description of one authored HTML document for the renderer. The body carries its own SHA-256, every
// anchored block its byte range, line range and hash, and no key anywhere may name a credential, so nothing
// half-checked or token-bearing ever reaches the web view. Immutable: the payload owns a copy of the object it was
// built from, shared between copies of the payload. The four kinds below are told apart by their class (an
// anchored edit is parsed by the kind of the payload shown); a payload is passed by reference to this base and never
// copied into it.
class HtmlRenderPayload {
 public:
  virtual ~HtmlRenderPayload() = default;

  [[nodiscard]] const Json& json() const { return *json_; }
  // The body text, "" when the object has none.
  [[nodiscard]] std::string html() const;
  // The body is empty after trimming Unicode white space.
  [[nodiscard]] bool isEmpty() const;
  // What the body's "brand-logo:" images show: a "data:image/..." URI, or "" when the document has no logo (they
  // then draw as empty boxes). Kept beside the validated object, never in it.
  [[nodiscard]] const std::string& brandLogoSource() const { return brandLogoSource_; }

  // The rules that the payloads and the anchored-edit messages of their pages share. Keys are compared as given.
  // Every key of `required` is present and every key is in `allowed`.
  [[nodiscard]] static bool hasAllowedKeys(const Json& object, const std::set<std::string_view>& allowed,
                                           const std::set<std::string_view>& required);
  // The object's keys are exactly `keys`.
  [[nodiscard]] static bool hasExactKeys(const Json& object, const std::set<std::string_view>& keys);
  // No key at any depth names a credential: after lower-casing and turning "-" into "_", none is "token", "jwt",
  // "auth", "authorization", "accesstoken", "access_token", "idtoken", "id_token", "refreshtoken",
  // "refresh_token" or "authentication", starts with "authentication_" or "authorization_", or ends in "token".
  [[nodiscard]] static bool isSecretFree(const Json& value);
  // Text of at most 128 characters: "0x" and hexadecimal digits of either case.
  [[nodiscard]] static bool isReportUid(const Json& value);
  // Text of 64 lower-case hexadecimal digits.
  [[nodiscard]] static bool isSha256(const Json& value);
  // A block id: eight lower-case hexadecimal digits (stored) or "block-" and a number from 1 (positional).
  [[nodiscard]] static bool isScopeAnchor(const Json& value);

 protected:
  explicit HtmlRenderPayload(Json object) : json_(std::make_shared<const Json>(std::move(object))) {}
  HtmlRenderPayload(const HtmlRenderPayload&) = default;
  HtmlRenderPayload(HtmlRenderPayload&&) = default;
  HtmlRenderPayload& operator=(const HtmlRenderPayload&) = default;
  HtmlRenderPayload& operator=(HtmlRenderPayload&&) = default;

  // The anchor list holds an entry for the block `blockId`.
  [[nodiscard]] bool hasAnchor(std::string_view blockId) const;
  // platform::ArgumentError for a source that is neither "" nor a "data:image/..." URI.
  void setBrandLogoSource(std::string source);

 private:
  std::shared_ptr<const Json> json_;
  std::string brandLogoSource_;
};

// A report body. fromJson throws FormatError "HTML render payload has unsupported fields", "... metadata is
// invalid", "... body hash is invalid", or one of the anchor, metadata and media messages.
class ReportRenderPayload final : public HtmlRenderPayload {
 public:
  [[nodiscard]] static ReportRenderPayload fromJson(const Json& object);

  [[nodiscard]] std::string reportUid() const;
  // The constraint of the first anchor with this block id, or none.
  [[nodiscard]] std::optional<ReportEditConstraint> constraintForAnchor(std::string_view blockId) const;
  // This payload showing `source` for its "brand-logo:" images; throws as brandLogoSource's setter.
  [[nodiscard]] ReportRenderPayload withBrandLogoSource(std::string source) const;

 private:
  using HtmlRenderPayload::HtmlRenderPayload;
};

// A saved report template. fromJson throws FormatError "Report template HTML payload has unsupported fields" (with
// the sorted unexpected and missing keys when there are any), "... metadata is invalid", "... edit metadata is
// invalid", or one of the anchor and metadata messages.
class ReportTemplateHtmlRenderPayload final : public HtmlRenderPayload {
 public:
  [[nodiscard]] static ReportTemplateHtmlRenderPayload fromJson(const Json& object);

  [[nodiscard]] std::string templateUid() const;
  // The payload allows anchored edits of the template.
  [[nodiscard]] bool isEditable() const;
  // The constraint of the first anchor with this block id; none when there is none or the template is not editable.
  [[nodiscard]] std::optional<ReportTemplateEditConstraint> constraintForAnchor(std::string_view blockId) const;

 private:
  using HtmlRenderPayload::HtmlRenderPayload;
};

// An assessment summary. fromJson throws FormatError "Summary HTML render payload has unsupported fields", "...
// metadata is invalid" (a hash that does not match the body included), "... edit metadata is invalid", or one of the
// anchor and media messages.
class SummaryHtmlRenderPayload final : public HtmlRenderPayload {
 public:
  [[nodiscard]] static SummaryHtmlRenderPayload fromJson(const Json& object);

  [[nodiscard]] std::string documentUid() const;
  [[nodiscard]] std::string assessmentUid() const;
  // The payload allows anchored edits of the summary.
  [[nodiscard]] bool isEditable() const;
  // The constraint of the first anchor with this block id; none when there is none or the summary is not editable.
  [[nodiscard]] std::optional<AssessmentSummaryEditConstraint> constraintForAnchor(std::string_view blockId) const;

 private:
  using HtmlRenderPayload::HtmlRenderPayload;
};

// A rate-calibration report, built on the device; it has no anchors, so nothing in it can be edited in place.
// fromJson takes exactly the keys documentUid, documentKind ("calibration-report"), html (not blank), contentFormat
// ("HTML") and bodySha256, and throws FormatError "Calibration HTML render payload has unsupported fields" or
// "Calibration HTML render payload metadata is invalid".
class CalibrationHtmlRenderPayload final : public HtmlRenderPayload {
 public:
  [[nodiscard]] static CalibrationHtmlRenderPayload fromJson(const Json& object);
  // The payload of `html` under `documentUid`, checked as fromJson checks it.
  [[nodiscard]] static CalibrationHtmlRenderPayload fromDocument(std::string documentUid, std::string html);

 private:
  using HtmlRenderPayload::HtmlRenderPayload;
};

}  // namespace tessarel
