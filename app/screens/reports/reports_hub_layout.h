#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/report_controller.h"
#include "app/services/providers/report_status_filter.h"

namespace tessarel {

class Report;

// Width breakpoints of the hub, in pixels of the window (the list's own breakpoint is of the space it is given).
struct ReportsHubBreakpoints {
  // Under it the header is the view selector alone and the side margins are 12.
  static constexpr int kCompact = 600;
  // From it the filter bar is one row.
  static constexpr int kFilterRow = 700;
  // Under it "Create report" is an icon and the edit dialog fills the window.
  static constexpr int kNarrow = 768;
  // From it a list without a layout of its own is a grid.
  static constexpr int kGrid = 980;
};

// What the hub shows of its state on one redraw.
struct ReportsHubInputs {
  bool mayCreate = false;
  ReportsScope chosenScope = ReportsScope::mine;
  // The team's list has a value (it has loaded at least once).
  const std::vector<std::shared_ptr<Report>>* teamReports = nullptr;
  bool teamLoading = false;
  const ReportState* ownState = nullptr;
  std::string searchText;
  ReportStatusFilter statusFilter = ReportStatusFilter::all;
};

struct ReportsHubContent {
  // The scope selector shows only while team reports exist; without them the scope is `mine` whatever was chosen.
  bool showScopeSelector = false;
  ReportsScope scope = ReportsScope::mine;
  std::vector<std::shared_ptr<Report>> shown;
  bool loading = false;
  // Edit, archive and delete on the cards: outside the team scope.
  bool cardsManage = true;
  // The empty list offers starting points: with the right to create, in the user's own scope.
  bool offersCreation = false;
};

[[nodiscard]] ReportsHubContent reportsHubContentFor(const ReportsHubInputs& inputs);

// Grid or rows: the chosen layout, else a grid from kGrid wide.
[[nodiscard]] bool reportsListIsGrid(std::optional<ReportsViewMode> mode, int availableWidth);

}  // namespace tessarel
