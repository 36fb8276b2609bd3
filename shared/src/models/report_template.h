#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/content_format.h"
#include "shared/src/models/report_snippet.h"

namespace tessarel {

// One section of a template's outline. Texts default to "", `order` to 0 (a real number is a JsonTypeError).
struct ReportTemplateSection {
  [[nodiscard]] static ReportTemplateSection fromJson(const Json& object);
  // {"key", "title", "order", "description"} in that order.
  [[nodiscard]] Json toJson() const;

  std::string key;
  std::string title;
  std::int64_t order = 0;
  std::string description;

  bool operator==(const ReportTemplateSection&) const = default;
};

// A render template the renderer offers. Texts default to "".
struct RenderTemplateInfo {
  [[nodiscard]] static RenderTemplateInfo fromJson(const Json& object);

  std::string id;
  std::string label;
  std::string description;

  bool operator==(const RenderTemplateInfo&) const = default;
};

// A saved report template. Every text defaults to "".
struct ReportTemplate {
  // "sections" as a list or as the JSON text of one, sorted by ascending order (reply order among equals); bad
  // content in the text form gives no sections, a wrongly typed section in the list form is a JsonTypeError.
  // "metadata" as an object or its JSON text, anything else the empty object. "brandLogo" only when an object;
  // non-object "reportSnippets" entries are skipped; "scope" defaults to "user".
  [[nodiscard]] static ReportTemplate fromJson(const Json& object);

  std::string id;
  std::string name;
  // Pickers fall back to `name` when it is empty.
  std::string title;
  std::string description;
  std::string body;
  ContentFormat contentFormat = ContentFormat::markdown;
  std::vector<ReportTemplateSection> sections;
  std::string styleGuide;
  // A render template id; "data-driven" when the template carries its own layout.
  std::string renderTemplate;
  // JSON texts.
  std::string renderTheme;
  std::string renderLayout;
  std::optional<BrandLogo> brandLogo;
  std::vector<ReportSnippet> reportSnippets;
  Json metadata = Json::object();
  // "system" (built in, not editable), "company" or "user".
  std::string scope = "user";
};

// What the template editor saves. `sections`, `renderTheme`, `renderLayout` and `metadata` are JSON texts;
// an empty `brandLogoId` means no logo.
struct ReportTemplateInput {
  std::string brandLogoId;
  std::string description;
  std::string metadata;
  std::string name;
  std::string renderLayout;
  std::string renderTemplate;
  std::string renderTheme;
  std::string sections;
  std::string styleGuide;
  std::string title;
  std::vector<std::string> reportSnippetIds;

  bool operator==(const ReportTemplateInput&) const = default;
};

}  // namespace tessarel
