#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hub/models/cadix_config.h"

namespace cadix {

// One numbered section of a module's rail; the id is its URL segment.
struct CadixSection {
  std::string_view id;
  int number = 0;
  std::string_view label;

  // The number left-padded with "0" to two digits: "01" ... "09".
  [[nodiscard]] std::string indexLabel() const;

  friend bool operator==(const CadixSection& a, const CadixSection& b) { return a.id == b.id && a.number == b.number; }
};

// The eyebrow of a section's frame: "Section 02 — Task flow".
[[nodiscard]] std::string cadixSectionEyebrow(const CadixSection& section);

// The sections of a module, in rail order; "overview" is the first of both.
[[nodiscard]] std::span<const CadixSection> sectionsOf(CadixModule module);

// The first section of the module for an empty or absent id, else the section whose id is exactly `id`, or none.
[[nodiscard]] std::optional<CadixSection> sectionById(CadixModule module, std::optional<std::string_view> id);

// The module's "overview" section.
[[nodiscard]] CadixSection overviewSection(CadixModule module);

// The audience of the day rail and attention views, carried by the query key "who".
enum class DayRailScope { mine, team };

// `team` for exactly "team"; anything else, and nothing, is `mine`.
[[nodiscard]] DayRailScope dayRailScopeFromParam(std::optional<std::string_view> value);

}  // namespace cadix
