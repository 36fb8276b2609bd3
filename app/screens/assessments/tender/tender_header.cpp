/*
 * Maps one set of tender options onto the shared assessment header and supplies its status chip
 * and mobile menu. The constructor copies the plain values and commands across, while the chip and
 * the menu are built by callbacks that read the kept options each time they are called. A menu
 * choice comes back as the entry's string value, which is matched to a command. The values written
 * in the menu builder and in the selection handler must therefore stay the same.
 */
#include "app/screens/assessments/tender/tender_header.h"

#include <utility>

#include "app/screens/assessments/assessment_header.h"
#include "app/screens/assessments/export_button.h"
#include "app/screens/assessments/tender/tender_status_chip.h"
#include "app/screens/assessments/tender/tender_status_chip_rules.h"
#include "app/screens/assessments/widgets/run_menu/run_assessment_from_menu.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_style_provider.h"

namespace tessarel {
namespace {

// With the actions' own 4 px spacing, the chip stands 12 px before the first of them.
constexpr int kChipGapExtra = 8;

// Empty both without an assessment and for an assessment that has no status, so callers need no
// separate null check.
std::optional<ProcessingStatus> statusOf(const TenderHeaderOptions& options) {
  return options.assessment ? options.assessment->status : std::nullopt;
}

std::string menuIconOf(TenderStatusChipFace face) {
  switch (face) {
    case TenderStatusChipFace::spinner:
      return "sync";
    case TenderStatusChipFace::queued:
      return "schedule";
    case TenderStatusChipFace::failed:
      return "error_outline";
    default:
      return "info";
  }
}

}  // namespace

// Optional commands are listed only when their callback is set. Refresh is always there, and
// export depends on the assessment alone.
std::vector<HeaderMenuEntry> tenderMobileMenuEntries(const TenderHeaderOptions& options) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  std::vector<HeaderMenuEntry> entries;
  const TenderStatusChipFace face = tenderStatusChipFaceFor(statusOf(options));
  if (face != TenderStatusChipFace::hidden) {
    // The spinner face gets a fixed word here; the other faces take the label the chip rules give
    // them.
    const std::string label =
        face == TenderStatusChipFace::spinner ? std::string("Processing") : std::string(tenderStatusChipLabel(face));
    const Color color = face == TenderStatusChipFace::queued   ? semanticColors(theme).amber
                        : face == TenderStatusChipFace::failed ? theme.colorScheme.error
                                                               : theme.colorScheme.onSurface;
    entries.push_back({"status", label, menuIconOf(face), false, color, true});
  }
  if (options.onRun) {
    std::optional<Color> tint;
    // The tint needs both a badge and no run in progress: with `showRunBadge` and `isRunning` both
    // true the entry stays untinted.
    if (!options.isRunning && options.showRunBadge) tint = theme.colorScheme.primary;
    entries.push_back({"run", "Run", "play_arrow", !options.isRunning, tint});
  }
  if (options.onShowSnapshots) entries.push_back({"snapshots", "Snapshots", "history"});
  entries.push_back({"refresh", "Refresh", "refresh"});
  if (options.assessment) entries.push_back({"export", "Export", "ios_share"});
  if (options.onGenerateReport) entries.push_back({"report", "Generate Report", "summarize"});
  if (options.onEditAssessment) entries.push_back({"edit", "Edit Assessment", "edit"});
  // `canClearChat` does not decide whether the entry is listed, only the flag passed with it; the
  // callback alone decides its presence.
  if (options.onClearChat) entries.push_back({"clear_chat", "Clear chat", "delete_sweep", options.canClearChat});
  return entries;
}

// `options` is moved into the member first, so everything below must read `options_`; the
// parameter no longer holds usable values.
TenderHeader::TenderHeader(TenderHeaderOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  set_name("tender_header");
  AssessmentHeaderOptions header;
  header.tabController = options_.tabController;
  header.tabs = options_.tabs;
  header.onBack = options_.onBack;
  header.onRefresh = options_.onRefresh;
  header.assessment = options_.assessment;
  // Without an id the header's `assessmentId` keeps its default.
  if (options_.assessment && options_.assessment->id) header.assessmentId = *options_.assessment->id;
  header.category = options_.assessment ? options_.assessment->category : std::nullopt;
  header.onRunDamageDetection = options_.onRun;
  header.useRunMenu = true;
  header.container = options_.container;
  header.isProcessing = options_.isRunning;
  header.hasUnanalysedImages = options_.showRunBadge;
  header.onGenerateReport = options_.onGenerateReport;
  header.onEditAssessment = options_.onEditAssessment;
  header.onShowSnapshots = options_.onShowSnapshots;
  header.mobile = options_.mobile;
  // Null means no chip for this status. Each call makes a new managed chip, which belongs to the
  // container it is added to.
  header.leading = [this]() -> Gtk::Widget* {
    const std::optional<ProcessingStatus> status = statusOf(options_);
    if (!tenderStatusShown(status)) return nullptr;
    auto* chip = Gtk::make_managed<TenderStatusChip>(status, options_.onRetry);
    chip->set_margin_end(kChipGapExtra);
    return chip;
  };
  header.mobileMenuBuilder = [this] { return tenderMobileMenuEntries(options_); };
  header.onMobileMenuSelected = [this](const std::string& value) { selectMobileEntry(value); };
  auto* bar = Gtk::make_managed<AssessmentHeader>(std::move(header));
  // Points into the bar, which is a managed child of this box, so it is valid only while the bar
  // lives.
  chrome_ = &bar->chrome();
  pack_start(*bar, false, false);
  show_all();
}

void TenderHeader::selectMobileEntry(const std::string& value) {
  // Calling an empty std::function throws, so a value whose command is not set does nothing
  // instead.
  const auto call = [](const std::function<void()>& action) {
    if (action) action();
  };
  const std::optional<std::string> id = options_.assessment ? options_.assessment->id : std::optional<std::string>();
  if (value == "run") {
    // With no id there is nothing to hand to the run menu, so `onRun` is called directly. With an
    // id, `onRun` is only tested for presence: the run goes through `runAssessmentFromMenu`, which
    // also needs the container, and `onRun` itself is not called here.
    if (!id) {
      call(options_.onRun);
    } else if (options_.onRun && options_.container) {
      platform::spawn(scope_, runAssessmentFromMenu(*options_.container, *this, *id, options_.assessment->category));
    }
  } else if (value == "snapshots") {
    call(options_.onShowSnapshots);
  } else if (value == "refresh") {
    call(options_.onRefresh);
  } else if (value == "export") {
    if (id) platform::spawn(scope_, ExportButton::showExportDialog(*this, *id, options_.assessment));
  } else if (value == "report") {
    call(options_.onGenerateReport);
  } else if (value == "edit") {
    call(options_.onEditAssessment);
  } else if (value == "clear_chat") {
    call(options_.onClearChat);
  }
}

}  // namespace tessarel
