/*
 * Reads report templates, their outline sections and the descriptions of render templates from
 * JSON. Each type has a field list that its fromJson hands to readFields after checking that the
 * value is an object. The template's outline needs a rule of its own, since it arrives either as a
 * list or as JSON text; both forms go through the same list reader and are then sorted.
 */
#include "shared/src/models/report_template.h"

#include <algorithm>

#include "platform/json/json_rules.h"

namespace tessarel {
namespace {

// Used for reading and for writing, so a key added here appears in both.
constexpr auto kSectionFields =
    recordFields(field("key", &ReportTemplateSection::key, text), field("title", &ReportTemplateSection::title, text),
                 field("order", &ReportTemplateSection::order, integer),
                 field("description", &ReportTemplateSection::description, text));

constexpr auto kRenderTemplateFields =
    recordFields(field("id", &RenderTemplateInfo::id, text), field("label", &RenderTemplateInfo::label, text),
                 field("description", &RenderTemplateInfo::description, text));

// Takes the list by value, so the caller's copy is not reordered. The stable sort keeps equal
// orders as they came: sections A, B and C with orders 2, 1 and 1 come out as B, C, A.
std::vector<ReportTemplateSection> sortedSections(std::vector<ReportTemplateSection> sections) {
  std::stable_sort(sections.begin(), sections.end(),
                   [](const ReportTemplateSection& a, const ReportTemplateSection& b) { return a.order < b.order; });
  return sections;
}

// The outline as a list (a section of the wrong shape refuses the template) or, as older templates keep it, as the
// JSON text of one, whose bad content never refuses the template; sorted by order, reply order among equals. Only
// read.
struct TemplateSectionsRule {
  using Type = std::vector<ReportTemplateSection>;
  // The reader for both forms of the outline, so an entry is read by the same rules whether it
  // came in a list or in text.
  static constexpr auto kList = objectEntries<ReportTemplateSection>;

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    // Outside the try block on purpose: an error in a section passes to the caller and refuses the
    // whole template.
    if (value && value->is_array()) return sortedSections(*kList.get(object, key));
    // A missing key, an empty text or a value of another type, such as a number, gives no outline
    // and raises no error.
    if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
    // One section that cannot be read drops the whole outline held in the text, not just that
    // section, while the rest of the template is still read.
    try {
      const std::optional<Json> parsed = parseJsonOrNone(value->get_ref<const std::string&>());
      if (!parsed || !parsed->is_array()) return std::nullopt;
      // The list reader looks its list up by key, so the parsed array is wrapped in an object
      // under that key. The text [{"order":2},{"order":1}] then gives two sections, the one with
      // order 1 first.
      return sortedSections(*kList.get(Json{{std::string(key), *parsed}}, key));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
};

// Snippets that are no objects are skipped, and a brand logo that is no object is none.
constexpr auto kTemplateFields =
    recordFields(field("reportSnippets", &ReportTemplate::reportSnippets, objectEntries<ReportSnippet>),
                 field("id", &ReportTemplate::id, text), field("name", &ReportTemplate::name, text),
                 field("title", &ReportTemplate::title, text), field("description", &ReportTemplate::description, text),
                 field("body", &ReportTemplate::body, text),
                 field("contentFormat", &ReportTemplate::contentFormat, wireValue<ContentFormat>.orFallback()),
                 field("sections", &ReportTemplate::sections, TemplateSectionsRule{}),
                 field("styleGuide", &ReportTemplate::styleGuide, text),
                 field("renderTemplate", &ReportTemplate::renderTemplate, text),
                 field("renderTheme", &ReportTemplate::renderTheme, text),
                 field("renderLayout", &ReportTemplate::renderLayout, text),
                 field("brandLogo", &ReportTemplate::brandLogo, nestedIfObject<BrandLogo>),
                 field("metadata", &ReportTemplate::metadata, objectOrObjectText),
                 field("scope", &ReportTemplate::scope, text.orElse("user")));

}  // namespace

ReportTemplateSection ReportTemplateSection::fromJson(const Json& object) {
  ReportTemplateSection section;
  readFields<kSectionFields>(section, expectObject(object, "ReportTemplateSection"));
  return section;
}

Json ReportTemplateSection::toJson() const { return writeFields<kSectionFields>(*this); }

RenderTemplateInfo RenderTemplateInfo::fromJson(const Json& object) {
  RenderTemplateInfo info;
  readFields<kRenderTemplateFields>(info, expectObject(object, "RenderTemplateInfo"));
  return info;
}

// Apart from an outline kept as text, an error from a field's reader leaves here as an exception
// and no template is returned.
ReportTemplate ReportTemplate::fromJson(const Json& object) {
  ReportTemplate report;
  readFields<kTemplateFields>(report, expectObject(object, "ReportTemplate"));
  return report;
}

}  // namespace tessarel
