#pragma once

#include <memory>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// A validated description of one authored HTML document for the renderer. The body carries its own SHA-256, every
// anchored block its byte range, line range and hash, and no key anywhere may name a credential, so nothing
// half-checked or token-bearing ever reaches the web view. Immutable: the payload owns a copy of the object it was
// built from, shared between copies of the payload.
class HtmlRenderPayload {
 public:
  [[nodiscard]] const Json& json() const { return *json_; }
  // The body text, "" when the object has none.
  [[nodiscard]] std::string html() const;
  // The body is empty after trimming white space.
  [[nodiscard]] bool isEmpty() const;

 protected:
  explicit HtmlRenderPayload(Json object) : json_(std::make_shared<const Json>(std::move(object))) {}

 private:
  std::shared_ptr<const Json> json_;
};

// A report body. fromJson throws FormatError "HTML render payload has unsupported fields", "... metadata is
// invalid", "... body hash is invalid", or one of the anchor, metadata and media messages.
class ReportRenderPayload : public HtmlRenderPayload {
 public:
  [[nodiscard]] static ReportRenderPayload fromJson(const Json& object);

  [[nodiscard]] std::string reportUid() const;

 private:
  using HtmlRenderPayload::HtmlRenderPayload;
};

// A saved report template. fromJson throws FormatError "Report template HTML payload has unsupported fields" (with
// the sorted unexpected and missing keys when there are any), "... metadata is invalid", "... edit metadata is
// invalid", or one of the anchor and metadata messages.
class ReportTemplateHtmlRenderPayload : public HtmlRenderPayload {
 public:
  [[nodiscard]] static ReportTemplateHtmlRenderPayload fromJson(const Json& object);

  [[nodiscard]] std::string templateUid() const;
  // The payload allows anchored edits of the template.
  [[nodiscard]] bool isEditable() const;

 private:
  using HtmlRenderPayload::HtmlRenderPayload;
};

}  // namespace tessarel
