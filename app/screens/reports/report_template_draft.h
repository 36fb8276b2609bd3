#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

struct RenderTemplateInfo;
struct ReportTemplate;

// One section card of the editor. `identity` stays with the card while sections move.
struct ReportTemplateSectionEntry {
  int identity = 0;
  std::string key;
  std::string title;
  std::string description;
  // The key follows the title while this holds.
  bool keyFromTitle = false;
};

// A header default the editor offers: its metadata key, label and where the report fills it from ("" for nowhere).
struct ReportTemplateHeaderDefault {
  const char* key;
  const char* label;
  const char* automaticSource;
};

// The header defaults, in the editor's order.
[[nodiscard]] const std::array<ReportTemplateHeaderDefault, 6>& reportTemplateHeaderDefaults();
// The render theme's tokens, in the editor's order.
[[nodiscard]] const std::array<const char*, 14>& reportTemplateThemeTokens();

// What the template editor holds while the user types, read from a stored template (or none for a new one) and
// turned back into the body of a save. No toolkit: the editor widget binds its fields to it.
class ReportTemplateDraft {
 public:
  ReportTemplateDraft(const std::optional<ReportTemplate>& stored,
                      const std::vector<std::shared_ptr<RenderTemplateInfo>>& renderTemplates);

  [[nodiscard]] bool isNew() const { return isNew_; }
  // While the template is new the name follows the title as its key; a stored template keeps its name.
  void setTitle(std::string title);
  // Sets the title; the key follows it when the key is empty or already followed it.
  void setSectionTitle(std::size_t index, std::string title);
  void addSection();
  // Removes the section at `from` and inserts it at `to`, the position it ends at.
  void reorderSections(std::size_t from, std::size_t to);
  void removeSection(std::size_t index);

  // "Enter a template title", "Enter a section title" or "Render layout is not valid JSON" for the first problem.
  [[nodiscard]] std::optional<std::string> problem() const;
  [[nodiscard]] std::string buildSectionsJson() const;
  [[nodiscard]] std::string buildMetadataJson() const;
  [[nodiscard]] Json buildRenderThemeMap() const;
  [[nodiscard]] std::string buildRenderThemeJson() const;
  // The body of the save; `styleGuide` is the writing guidance's markdown.
  [[nodiscard]] ReportTemplateInput input(const std::string& styleGuide) const;

  std::string name;
  std::string title;
  std::string description;
  std::string styleGuide;
  std::string renderLayout;
  std::vector<ReportTemplateSectionEntry> sections;
  std::optional<std::string> renderTemplateId;
  std::string brandLogoId;
  // TERMS, then DISCLOSURE; empty for none.
  std::array<std::string, 2> snippetIds;
  std::array<std::string, 14> themeTokens;
  std::array<std::string, 6> metadata;

 private:
  bool isNew_ = true;
  bool autoName_ = true;
  int nextIdentity_ = 0;
  // The stored theme without the token keys, sent back as it came.
  Json extraThemeEntries_ = Json::object();
};

}  // namespace tessarel
