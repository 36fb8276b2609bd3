#pragma once

#include <string>

namespace tessarel {

struct ReportTemplate;

// The template still carries the older layout: a section, or a style guide, render template or render layout that is
// not blank.
[[nodiscard]] bool reportTemplateHasLegacyLayout(const ReportTemplate& reportTemplate);
// The agent can build the template's HTML body from its older layout: the body is blank and the layout is there.
// A template with any body never converts.
[[nodiscard]] bool canUpgradeReportTemplateFormat(const ReportTemplate& reportTemplate);

// The hidden instruction that has the agent author the template's HTML body from its sections, style guide, linked
// logo and snippets, and store it without touching those. The template is named by its trimmed title, else its
// trimmed name.
[[nodiscard]] std::string reportTemplateFormatUpgradePrompt(const ReportTemplate& reportTemplate);

}  // namespace tessarel
