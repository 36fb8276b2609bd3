#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/features/project_hub/overview/day_rail_texts.h"
#include "shared/src/utils/civil_date.h"

namespace tessarel {
class Assessment;
}

// The portfolio overview's datum as pure functions of the project list, the portfolio day-rail tasks and today, so
// that tables check its chip, rows and tiles without a window. Day counts are calendar days, which a change of the
// clocks does not shorten.
namespace cadix {

struct DayRailTask;

// One valid programme: its title, delay chip, date line and how far today is along the contract programme.
struct PortfolioProgrammeRow {
  std::string projectId;
  // The name, else the code, else "Untitled project"; an empty name stays empty.
  std::string title;
  // "+4 DAYS" (bad) or "-3 DAYS" (ok); none on programme.
  std::optional<StatusChipLook> chip;
  // "02 Mar 2026 → 04 Apr 2026": commencement to the actual, forecast or contract completion.
  std::string dates;
  // Drawn in the error colour.
  bool late = false;
  // 0..1 from the commencement to the contract completion; 0 when the programme has no length.
  double progress = 0;

  friend bool operator==(const PortfolioProgrammeRow&, const PortfolioProgrammeRow&) = default;
};

// Which colour a tile's value is drawn in.
enum class PortfolioTileTone { ink, forecast, error };

struct PortfolioTile {
  std::string label;
  std::string value;
  std::string detail;
  PortfolioTileTone tone = PortfolioTileTone::ink;
  std::optional<double> fraction;

  friend bool operator==(const PortfolioTile&, const PortfolioTile&) = default;
};

struct PortfolioDatum {
  StatusChipLook chip;
  // The muted text when there is no valid programme; then there are no rows.
  std::optional<std::string> emptyText;
  // The first five valid programmes, in list order.
  std::vector<PortfolioProgrammeRow> rows;
  // "Active projects", "Programmes set", "Dated work", "Overdue".
  std::array<PortfolioTile, 4> tiles;
};

// `tasks` is none while the portfolio day-rail feed has no value.
[[nodiscard]] PortfolioDatum portfolioDatum(const std::vector<std::shared_ptr<tessarel::Assessment>>& projects,
                                            const std::vector<DayRailTask>* tasks, const tessarel::CivilDate& today);

// A project on a contract programme: any operating type but "SOFTWARE" (in any case), none included.
[[nodiscard]] bool usesContractProgramme(const tessarel::Assessment& project);

// Columns of the project register at `width`: as many as keep each at most 380 px with 16 px between them.
[[nodiscard]] int projectRegisterColumns(int width);

// "1 PROJECT", "0 PROJECTS", "3 PROJECTS".
[[nodiscard]] std::string projectRegisterCount(std::size_t count);

}  // namespace cadix
