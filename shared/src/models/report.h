#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model_with_status.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/content_format.h"
#include "shared/src/models/report_section.h"

namespace tessarel {

class Assessment;
class AssessmentFile;
class AssessmentImage;
class LineItem;
class S3Object;
class Usage;
class UserRole;

// One report of an assessment: its body, sections, the records it draws on and its presentation.
class Report : public BaseModelWithStatus {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  Report(const Report&) = default;
  Report(Report&&) noexcept;
  Report& operator=(const Report&) = default;
  Report& operator=(Report&&) noexcept = default;
  ~Report() override;
  static constexpr const char* kDefaultTitle = "Assessment report";

  Report() = default;
  explicit Report(std::optional<std::string> id) : BaseModelWithStatus(std::move(id)) {}

  // "id" must be text. "hideItems" and "metadata" take an object or its JSON text, "sections" an array or its
  // JSON text; a markdown report without sections gets them from the six older fields. Throws JsonTypeError,
  // DateFormatError or a nested reader's error and makes no report.
  [[nodiscard]] static Report fromJson(const Json& object);
  // The base form, then the set fields; "hideItems" as JSON text, "renderTheme" and "renderLayout" always. A
  // report met again while it is being written is written as {"id": ...}.
  [[nodiscard]] Json toJson() const override;
  // The base entries, then every own key but "assessment" and "eventCode".
  [[nodiscard]] FieldMap toMap() const override;

  // An html report has content when its body is not blank; any other when a body text, an older field or a
  // section's markdown is not blank.
  [[nodiscard]] bool hasContent() const;
  // The status, else succeeded with content and notStarted without.
  [[nodiscard]] ProcessingStatus displayStatus() const;
  // The trimmed name, else the first readable line of the body texts, else "Assessment report".
  [[nodiscard]] std::string displayTitle() const;

  std::optional<std::string> name;
  std::optional<std::string> reportContent;
  std::optional<std::string> renderedMarkdown;
  std::shared_ptr<S3Object> reportObject;
  std::vector<std::shared_ptr<AssessmentImage>> images;
  std::vector<std::shared_ptr<AssessmentFile>> files;
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::vector<std::shared_ptr<Usage>> usages;
  std::vector<std::shared_ptr<UserRole>> userRoles;
  std::optional<std::string> overview;
  std::optional<std::string> exclusions;
  std::optional<std::string> details;
  std::optional<std::string> risks;
  std::optional<std::string> recommendations;
  std::optional<std::string> conclusion;
  std::optional<Json> hideItems;  // an object
  std::shared_ptr<Assessment> assessment;
  std::optional<ContentFormat> contentFormat;
  std::optional<std::string> eventCode;  // read from "assessment"."event"."id"
  std::optional<std::string> category;   // read from "assessment"."category"
  std::vector<ReportSection> sections;
  std::optional<std::string> reportStyle;
  std::optional<std::string> renderTemplate;
  std::string renderTheme;
  std::string renderLayout;
  std::optional<Json> metadata;  // an object
  std::optional<BrandLogo> brandLogo;
};

}  // namespace tessarel
