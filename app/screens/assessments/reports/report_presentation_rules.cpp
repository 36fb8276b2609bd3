/*
 * Reads from a render template's name whether its report is price-free, and switches off the
 * display options such a report, or one without a total column, may not carry.
 */
#include "app/screens/assessments/reports/report_presentation_rules.h"

#include "shared/src/utils/trim_text.h"

namespace tessarel {

bool usesScopeOfWorksLineItems(std::optional<std::string_view> renderTemplate) {
  // Without a template the test ends before the dereference and the report counts as priced.
  return renderTemplate && trimText(*renderTemplate) == "scope-of-works";
}

ReportLineItemDisplayOptions constrainReportLineItemOptions(const ReportLineItemDisplayOptions& options,
                                                            bool scopeOfWorks) {
  if (scopeOfWorks) {
    return options.withFieldVisibility(ReportLineItemField::unitPrice, false)
        .withFieldVisibility(ReportLineItemField::discount, false)
        .withFieldVisibility(ReportLineItemField::totalPrice, false)
        .copyWith({.includeTotalWithTax = false});
  }
  if (options.showTotalPrice()) return options;
  return options.copyWith({.includeTotalWithTax = false});
}

}  // namespace tessarel
