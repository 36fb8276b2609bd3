#include "app/screens/assessments/tender/tender_overview_host.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/core/record_permissions.h"
#include "app/core/route_paths.h"
#include "app/screens/assessments/tender/agent_instruction_dialog.h"
#include "app/screens/assessments/tender/agent_instruction_dispatch.h"
#include "app/screens/assessments/tender/overview_tab.h"
#include "app/screens/assessments/tender/tender_header.h"
#include "app/screens/assessments/widgets/run_menu/run_assessment_from_menu.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

inline constexpr const char* kInstructionFailedToast = "Could not send that to the agent.";

}  // namespace

TenderOverviewHost::TenderOverviewHost(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                                       bool isSnapshot)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessment_(std::move(assessment)),
      assessmentId_(assessment_ && assessment_->id ? *assessment_->id : std::string()),
      isSnapshot_(isSnapshot) {
  set_name("tender_overview_host");
  overview_ = Gtk::make_managed<OverviewTab>(OverviewTabInputs{});
  pack_end(*overview_, true, true);
  platform::bindProvider(*this, container_, tenderAssessmentControllerProvider(assessmentId_),
                         [this](const TenderAssessmentState& state) { show(state); });
  // The load belongs to the controller; it starts once the host is on screen.
  platform::runAfterFrame(scope_, [this] {
    platform::spawn(scope_,
                    container_.notifier(tenderAssessmentControllerProvider(assessmentId_)).loadAssessment(assessment_));
  });
  show_all();
}

TenderOverviewHost::~TenderOverviewHost() = default;

void TenderOverviewHost::show(const TenderAssessmentState& state) {
  const std::shared_ptr<Assessment> loaded = state.assessment ? state.assessment : assessment_;
  const bool canEdit =
      !isSnapshot_ && loaded && canEditAssessment(*loaded, container_.read(signedInUserProvider).get());
  TenderAssessmentController& controller = container_.notifier(tenderAssessmentControllerProvider(assessmentId_));
  const auto mayEdit = [canEdit](std::function<void()> action) { return canEdit ? action : nullptr; };

  TenderHeaderOptions header;
  header.assessment = state.assessment;
  header.onBack = [this] {
    const platform::Navigator navigator = platform::Navigator::of(*this);
    if (navigator.canPop()) {
      navigator.pop();
    } else {
      navigator.go(kDashboardLocation);
    }
  };
  header.onRefresh = [this, &controller] { platform::spawn(scope_, controller.refresh()); };
  if (state.assessment) {
    header.onRun = mayEdit([] {});
    header.isRunning = state.assessment->status && (*state.assessment->status == ProcessingStatus::queued ||
                                                    *state.assessment->status == ProcessingStatus::inProgress);
    header.showRunBadge = state.hasIndexedFilesWithoutScope();
    header.onRetry = mayEdit([this] {
      platform::spawn(scope_, runAssessmentFromMenu(container_, *this, assessmentId_,
                                                    assessment_ ? assessment_->category : std::nullopt));
    });
  }
  header.container = &container_;
  if (header_) remove(*header_);
  header_ = Gtk::make_managed<TenderHeader>(std::move(header));
  pack_start(*header_, false, false);

  OverviewTabInputs inputs;
  inputs.allFilesSummary = state.allFilesSummary;
  if (state.summaryRenderPayload) {
    inputs.summaryRenderPayload = std::make_shared<const SummaryHtmlRenderPayload>(*state.summaryRenderPayload);
  }
  inputs.files = state.files;
  inputs.isSummaryGenerating = state.isSummaryGenerating;
  inputs.stage = lifecycleStageOf(state);
  inputs.onOpenFile = [&controller](std::shared_ptr<AssessmentFile> file) { controller.selectFile(std::move(file)); };
  if (canEdit) {
    inputs.onRetryIndex = [this, &controller](std::shared_ptr<AssessmentFile> file) {
      platform::spawn(scope_, controller.retryIndexFile(std::move(file)));
    };
    inputs.onGenerateSummary = [this, &controller] { platform::spawn(scope_, controller.regenerateSummary()); };
    inputs.onRunAssessment = [this] {
      platform::spawn(scope_, runAssessmentFromMenu(container_, *this, assessmentId_,
                                                    assessment_ ? assessment_->category : std::nullopt));
    };
    inputs.onInstructAgent = [this] { instructAgent(); };
  }
  overview_->update(std::move(inputs));
  header_->show_all();
}

void TenderOverviewHost::instructAgent() { platform::spawn(scope_, runInstruction(*this, scope_.token())); }

platform::Future<void> TenderOverviewHost::runInstruction(TenderOverviewHost& self, platform::CancellationToken token) {
  const std::string assessmentId = self.assessmentId_;
  platform::ProviderContainer& container = self.container_;
  const bool indexPending = container.read(assessmentFileIndexPendingProvider(assessmentId));
  platform::Future<std::optional<std::string>> asking = AgentInstructionDialog::show(self, indexPending);
  const std::optional<std::string> text = co_await asking;
  if (token.isCancelled() || !text) co_return;
  std::exception_ptr failure;
  try {
    platform::Future<ChatDeliverySelection> dispatching = dispatchAgentInstruction(container, assessmentId, *text);
    (void)co_await dispatching;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure || platform::isCancellation(failure)) co_return;
  logError("Agent instruction failed: " + describeException(failure).text, {{"assessmentId", assessmentId}});
  if (!token.isCancelled()) {
    (void)showToast(self, kInstructionFailedToast, {.severity = UserNotificationSeverity::error});
  }
}

}  // namespace tessarel
