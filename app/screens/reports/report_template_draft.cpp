/*
 * Keeps the editable state of a report template and turns it back into the input for a save. The
 * constructor unpacks a stored template, or starts a new one, into plain fields and index-matched
 * arrays; the setters keep derived names and keys in step with the titles; the build methods trim
 * and serialise without changing the draft. input() does not check anything itself, so problem()
 * has to be asked first.
 */
#include "app/screens/reports/report_template_draft.h"

#include <utility>

#include "app/screens/reports/report_templates_rules.h"
#include "shared/src/models/report_template.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// The position of a kind here is its slot in snippetIds.
constexpr std::array<const char*, 2> kSnippetKinds = {"TERMS", "DISCLOSURE"};

// A missing key and a value that is not a string both give empty text, so odd stored data cannot
// throw here.
std::string stringAt(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

}  // namespace

// The order matters: metadata[i] holds the text for entry i, both when a template is loaded and
// when it is written.
const std::array<ReportTemplateHeaderDefault, 6>& reportTemplateHeaderDefaults() {
  static const std::array<ReportTemplateHeaderDefault, 6> defaults = {{
      {"client", "Client", "From the property owner"},
      {"location", "Address", "From the property address"},
      {"pricingVersion", "Pricing Version", ""},
      {"scopeVersion", "Scope Version", "From assessment data when available"},
      {"projectNo", "Project No", "Generated from the assessment"},
      {"date", "Date", "From the assessment date"},
  }};
  return defaults;
}

// themeTokens is matched to these names by position, so the two must keep the same order and
// length.
const std::array<const char*, 14>& reportTemplateThemeTokens() {
  static const std::array<const char*, 14> tokens = {
      "primary",  "secondary",  "accent",   "ink",        "paper",   "muted",      "line",
      "headerBg", "headerText", "footerBg", "footerText", "coverBg", "fontFamily", "headingFontFamily"};
  return tokens;
}

ReportTemplateDraft::ReportTemplateDraft(const std::optional<ReportTemplate>& stored,
                                         const std::vector<std::shared_ptr<RenderTemplateInfo>>& renderTemplates)
    : isNew_(!stored), autoName_(!stored) {
  if (stored) {
    name = stored->name;
    title = stored->title;
    description = stored->description;
    styleGuide = stored->styleGuide;
    renderLayout = stored->renderLayout;
    for (const ReportTemplateSection& section : stored->sections) {
      // Stored sections enter with keyFromTitle false, so renaming one keeps the key it already
      // has.
      sections.push_back({nextIdentity_++, section.key, section.title, section.description, false});
    }
    if (stored->brandLogo) brandLogoId = stored->brandLogo->id;
    for (std::size_t kind = 0; kind < kSnippetKinds.size(); ++kind) {
      for (const ReportSnippet& snippet : stored->reportSnippets) {
        // The first stored snippet of each kind fills the slot, and later ones of the same kind
        // are passed over.
        if (snippet.kind != kSnippetKinds[kind]) continue;
        snippetIds[kind] = snippet.id;
        break;
      }
    }
    // A theme text that does not decode to an object is ignored.
    const Json theme = Json::parse(stored->renderTheme, nullptr, false);
    if (theme.is_object()) {
      extraThemeEntries_ = theme;
      for (std::size_t token = 0; token < themeTokens.size(); ++token) {
        themeTokens[token] = stringAt(theme, reportTemplateThemeTokens()[token]);
        // Taking the known tokens out leaves only entries this draft has no field for;
        // buildRenderThemeMap() puts those back, so they survive a load and save.
        extraThemeEntries_.erase(reportTemplateThemeTokens()[token]);
      }
    }
    if (stored->metadata.is_object()) {
      for (std::size_t key = 0; key < metadata.size(); ++key) {
        metadata[key] = stringAt(stored->metadata, reportTemplateHeaderDefaults()[key].key);
      }
    }
  }
  // A layout that is not blank decides the renderer whatever was stored; next comes the stored
  // choice, then the first one available. With none of these renderTemplateId is not assigned, and
  // input() sends empty text if it holds no value.
  if (!trimText(renderLayout).empty()) {
    renderTemplateId = "data-driven";
  } else if (stored && !stored->renderTemplate.empty()) {
    renderTemplateId = stored->renderTemplate;
  } else if (!renderTemplates.empty()) {
    renderTemplateId = renderTemplates.front()->id;
  }
}

void ReportTemplateDraft::setTitle(std::string value) {
  title = std::move(value);
  // The name follows the title only for a new draft, so retitling a stored template leaves its
  // name alone.
  if (autoName_) name = reportTemplateSlug(title);
}

void ReportTemplateDraft::setSectionTitle(std::size_t index, std::string value) {
  if (index >= sections.size()) return;
  ReportTemplateSectionEntry& section = sections[index];
  section.title = std::move(value);
  // A section without a key takes one from its title and is flagged, so the key follows later
  // edits as well. A section loaded with a key fails both tests and keeps it.
  if (section.key.empty() || section.keyFromTitle) {
    section.key = reportTemplateSlug(section.title);
    section.keyFromTitle = true;
  }
}

void ReportTemplateDraft::addSection() { sections.push_back({nextIdentity_++, "", "", "", true}); }

void ReportTemplateDraft::reorderSections(std::size_t from, std::size_t to) {
  if (from >= sections.size() || to >= sections.size() || from == to) return;
  ReportTemplateSectionEntry moved = std::move(sections[from]);
  sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(from));
  // Here to is the final position, counted after the removal: moving 0 to 2 in A, B, C first
  // leaves B, C and then gives B, C, A.
  sections.insert(sections.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
}

void ReportTemplateDraft::removeSection(std::size_t index) {
  if (index < sections.size()) sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::string> ReportTemplateDraft::problem() const {
  if (trimText(title).empty()) return "Enter a template title";
  for (const ReportTemplateSectionEntry& section : sections) {
    if (trimText(section.title).empty()) return "Enter a section title";
  }
  const std::string layout(trimText(renderLayout));
  // Parsing is told not to throw, so broken text gives a value that is no object. Valid JSON of
  // another type, such as a list, is refused too, while a blank layout passes.
  if (!layout.empty() && !Json::parse(layout, nullptr, false).is_object()) return "Render layout is not valid JSON";
  return std::nullopt;
}

std::string ReportTemplateDraft::buildSectionsJson() const {
  Json list = Json::array();
  for (std::size_t index = 0; index < sections.size(); ++index) {
    const ReportTemplateSectionEntry& section = sections[index];
    const std::string key(trimText(section.key));
    // The order number is the current position in the list, so moved or removed sections are
    // renumbered from 0 without gaps. A blank key falls back to the slug of the title.
    list.push_back(ReportTemplateSection{key.empty() ? reportTemplateSlug(section.title) : key, section.title,
                                         static_cast<std::int64_t>(index), section.description}
                       .toJson());
  }
  return list.dump();
}

std::string ReportTemplateDraft::buildMetadataJson() const {
  Json object = Json::object();
  for (std::size_t key = 0; key < metadata.size(); ++key) {
    const std::string value(trimText(metadata[key]));
    if (!value.empty()) object[reportTemplateHeaderDefaults()[key].key] = value;
  }
  return object.dump();
}

Json ReportTemplateDraft::buildRenderThemeMap() const {
  Json theme = extraThemeEntries_;
  for (std::size_t token = 0; token < themeTokens.size(); ++token) {
    const std::string value(trimText(themeTokens[token]));
    if (value.empty()) {
      // A token the user has cleared is left out entirely instead of being sent as empty text.
      theme.erase(reportTemplateThemeTokens()[token]);
    } else {
      theme[reportTemplateThemeTokens()[token]] = value;
    }
  }
  return theme;
}

std::string ReportTemplateDraft::buildRenderThemeJson() const {
  const Json theme = buildRenderThemeMap();
  // A theme without entries becomes empty text, not an empty JSON object.
  return theme.empty() ? "" : theme.dump();
}

ReportTemplateInput ReportTemplateDraft::input(const std::string& guidance) const {
  ReportTemplateInput body;
  const std::string layout(trimText(renderLayout));
  body.brandLogoId = brandLogoId;
  body.description = trimText(description);
  body.metadata = buildMetadataJson();
  body.name = trimText(name);
  body.renderLayout = layout;
  // The same precedence as in the constructor, applied again because the layout may have been
  // filled in or cleared since.
  body.renderTemplate = !layout.empty() ? "data-driven" : renderTemplateId.value_or("");
  body.renderTheme = buildRenderThemeJson();
  for (const std::string& id : snippetIds) {
    // Slots without a snippet are skipped, so the list can be shorter than the number of kinds.
    if (!id.empty()) body.reportSnippetIds.push_back(id);
  }
  body.sections = buildSectionsJson();
  // The style guide is taken from the argument; the draft's own styleGuide field is not read here.
  body.styleGuide = trimText(guidance);
  body.title = trimText(title);
  return body;
}

}  // namespace tessarel
