/*
 * Decides from plain data which heading a project gets and which locked dials stand in the
 * headline, without touching widgets or providers.
 */
#include "hub/features/finance_hub/intercept/finance_intercept_rules.h"

#include <set>

#include "shared/src/models/assessment.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

std::string financeInterceptProjectEyebrow(const tessarel::Assessment& project) {
  const std::string name = project.name.value_or("");
  const std::string slug = project.slug.value_or("");
  std::string_view shown = tessarel::trimText(name);
  if (shown.empty()) shown = tessarel::trimText(slug);
  const std::string id = project.id.value_or("");
  return tessarel::upperText(shown.empty() ? std::string_view(id) : shown);
}

FinanceInterceptHeadline financeInterceptHeadline(const std::vector<FinanceInterceptDials>& dials) {
  FinanceInterceptHeadline headline;
  std::set<std::string> kept;
  bool anyLoaded = false;
  for (const FinanceInterceptDials list : dials) {
    if (list == nullptr) continue;
    anyLoaded = true;
    for (const CadixAutomationDial& dial : *list) {
      // An unlocked dial does not claim its job key: if the first list has a key unlocked and the
      // second has it locked, the second list's dial is kept.
      if (dial.locked && kept.insert(dial.jobKey).second) headline.locked.push_back(dial);
    }
  }
  // One loaded list ends the reading state, even when it is empty.
  headline.reading = headline.locked.empty() && !anyLoaded;
  return headline;
}

}  // namespace cadix
