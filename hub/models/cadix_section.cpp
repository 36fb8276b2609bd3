#include "hub/models/cadix_section.h"

#include <array>

namespace cadix {
namespace {

constexpr std::array<CadixSection, 8> kProjectSections{{
    {"overview", 1, "Overview"},
    {"flow", 2, "Task flow"},
    {"schedule", 3, "Schedule"},
    {"materials", 4, "Materials"},
    {"log", 5, "Daily log"},
    {"variations", 6, "Variations"},
    {"invoices", 7, "Invoices"},
    {"intercept", 8, "Intercept"},
}};

constexpr std::array<CadixSection, 9> kFinanceSections{{
    {"overview", 1, "Overview"},
    {"projects", 2, "Projects"},
    {"intake", 3, "Quote intake"},
    {"invoices", 4, "Invoices in"},
    {"pool", 5, "Order pool"},
    {"cash", 6, "Receivables & payables"},
    {"backcost", 7, "Backcosting"},
    {"reports", 8, "Reports"},
    {"intercept", 9, "Intercept"},
}};

}  // namespace

std::string CadixSection::indexLabel() const {
  std::string digits = std::to_string(number);
  return digits.size() < 2 ? "0" + digits : digits;
}

std::string cadixSectionEyebrow(const CadixSection& section) {
  return "Section " + section.indexLabel() + " \u2014 " + std::string(section.label);
}

std::span<const CadixSection> sectionsOf(CadixModule module) {
  if (module == CadixModule::finance) return kFinanceSections;
  return kProjectSections;
}

std::optional<CadixSection> sectionById(CadixModule module, std::optional<std::string_view> id) {
  const std::span<const CadixSection> sections = sectionsOf(module);
  if (!id || id->empty()) return sections.front();
  for (const CadixSection& section : sections) {
    if (section.id == *id) return section;
  }
  return std::nullopt;
}

CadixSection overviewSection(CadixModule module) { return sectionsOf(module).front(); }

DayRailScope dayRailScopeFromParam(std::optional<std::string_view> value) {
  return value && *value == "team" ? DayRailScope::team : DayRailScope::mine;
}

}  // namespace cadix
