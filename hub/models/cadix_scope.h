#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "hub/models/cadix_config.h"
#include "hub/models/cadix_section.h"

namespace cadix {

// What a location says of the module: which half, which section, which project and which day-rail audience. The
// URL is the module's state, so a scope is read afresh wherever it is needed; only CadixScopeMemory keeps one.
struct CadixScope {
  CadixModule module = CadixModule::project;
  // Never empty: "overview" where the location names no section or an unknown one.
  CadixSection section = overviewSection(CadixModule::project);
  // None in the finance module and in the project portfolio.
  std::optional<std::string> projectId;
  // Always `mine` in the finance module.
  DayRailScope dayRailScope = DayRailScope::mine;

  // Reads any location text; a malformed or unknown path is the portfolio's "overview".
  [[nodiscard]] static CadixScope fromUri(std::string_view location);

  friend bool operator==(const CadixScope&, const CadixScope&) = default;
};

// The view a scope's section shows ("FlowView", "PortfolioOverviewView"); empty for a portfolio section that has
// no view without a project.
[[nodiscard]] std::string cadixSectionViewName(const CadixScope& scope);
// The view of a finance section id: "FinanceOverviewView" for "overview", "ReceivablesView" for "cash"; none for an
// id outside the nine.
[[nodiscard]] std::optional<std::string_view> financeSectionViewName(std::string_view sectionId);

// Where a navigation of the module leads; what is not given is not kept from the current location, but every
// query key other than "who" is.
struct CadixGoOptions {
  // The location to start from; the router's current one when none.
  std::optional<std::string> currentUri;
  std::optional<CadixSection> section;
  std::optional<std::string> projectId;
  std::optional<DayRailScope> dayRailScope;
};

// The location text `cadixGo` goes to from `currentUri`: the module's path for the project and section, resolved
// through `config`, with the current query copied in its order, "who" set for `team` and removed otherwise.
[[nodiscard]] std::string cadixGoLocation(const CadixConfig& config, CadixModule module, std::string_view currentUri,
                                          const CadixGoOptions& options);

}  // namespace cadix
