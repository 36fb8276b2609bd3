#include "hub/models/cadix_scope.h"

#include <array>
#include <vector>

#include "hub/models/cadix_location.h"
#include "platform/http/url_encoding.h"

namespace cadix {
namespace {

// The module's first path segments after the host's prefix, tried in this order.
constexpr std::array<std::string_view, 4> kScopeMarkers{"/finance", "/projects", "/files", "/crm"};

// The path after the host's prefix: the text from the first marker found on, or the whole path.
std::string_view withoutHostPrefix(std::string_view path) {
  for (const std::string_view marker : kScopeMarkers) {
    if (const std::size_t at = path.find(marker); at != std::string_view::npos) return path.substr(at);
  }
  return path;
}

CadixSection sectionOr(CadixModule module, const std::vector<std::string>& segments, std::size_t index) {
  const std::optional<std::string_view> id =
      index < segments.size() ? std::optional<std::string_view>(segments[index]) : std::nullopt;
  return sectionById(module, id).value_or(overviewSection(module));
}

// The names of the section views, in the order of the section tables.
constexpr const char* kFinanceViews[] = {"FinanceOverviewView", "FinanceProjectsView", "QuoteIntakeView",
                                         "InvoicesInView",      "OrderPoolView",       "ReceivablesView",
                                         "BackcostView",        "ReportsView",         "FinanceInterceptView"};
constexpr const char* kProjectViews[] = {
    "ProjectOverviewView", "FlowView",       "ScheduleView",        "MaterialsView",
    "DailyLogView",        "VariationsView", "ProjectInvoicesView", "ProjectInterceptSettingsView"};

}  // namespace

CadixScope CadixScope::fromUri(std::string_view location) {
  const CadixLocation parsed = CadixLocation::parse(location);
  CadixLocation rest = parsed;
  rest.path = std::string(withoutHostPrefix(parsed.path));
  // Split while still encoded, then decoded one by one: an encoded "/" stays inside its id.
  const std::vector<std::string> segments = rest.segments();

  CadixScope scope;
  if (!segments.empty() && segments[0] == "finance") {
    scope.module = CadixModule::finance;
    scope.section = sectionOr(CadixModule::finance, segments, 1);
    return scope;
  }
  if (!segments.empty() && segments[0] == "projects" && segments.size() >= 2) {
    if (segments[1] != "-") scope.projectId = segments[1];
    scope.section = sectionOr(CadixModule::project, segments, 2);
  }
  const std::optional<std::string> who = parsed.queryValue("who");
  scope.dayRailScope = dayRailScopeFromParam(who ? std::optional<std::string_view>(*who) : std::nullopt);
  return scope;
}

std::optional<std::string_view> financeSectionViewName(std::string_view sectionId) {
  // An empty id names no section here, though a location without one shows the overview.
  if (sectionId.empty()) return std::nullopt;
  const std::optional<CadixSection> section = sectionById(CadixModule::finance, sectionId);
  if (!section) return std::nullopt;
  const std::size_t index = static_cast<std::size_t>(section->number - 1);
  if (index >= std::size(kFinanceViews)) return std::nullopt;
  return kFinanceViews[index];
}

std::string cadixSectionViewName(const CadixScope& scope) {
  const std::size_t index = static_cast<std::size_t>(scope.section.number - 1);
  if (scope.module == CadixModule::finance) return index < std::size(kFinanceViews) ? kFinanceViews[index] : "";
  if (!scope.projectId) return scope.section.id == "overview" ? "PortfolioOverviewView" : "";
  return index < std::size(kProjectViews) ? kProjectViews[index] : "";
}

std::string cadixGoLocation(const CadixConfig& config, CadixModule module, std::string_view currentUri,
                            const CadixGoOptions& options) {
  CadixLocation target = CadixLocation::parse(currentUri);
  target.fragment.reset();
  const bool namedSection = options.section && options.section->id != "overview";
  const std::string sectionPart = namedSection ? std::string(options.section->id) : std::string();
  std::string path;
  if (module == CadixModule::finance) {
    path = "/finance" + (namedSection ? "/" + sectionPart : "");
  } else if (!options.projectId || options.projectId->empty()) {
    path = "/projects" + (namedSection ? "/-/" + sectionPart : "");
  } else {
    path = "/projects/" + tessarel::platform::encodePathSegment(*options.projectId) +
           (namedSection ? "/" + sectionPart : "");
  }
  if (options.dayRailScope == DayRailScope::team) {
    target.setQueryValue("who", "team");
  } else {
    target.removeQueryValue("who");
  }
  target.path = config.resolve(path);
  return target.text();
}

}  // namespace cadix
