/*
 * Shows or hides a run button from several independently loaded inputs and starts the assessment's
 * run when pressed. Each provider binding writes its own part of inputs_ and calls update(), which
 * decides the visibility anew from the whole. A press goes through run() to a coroutine that first
 * awaits the delivery choice and then the dispatched run.
 */
#include "app/services/chat/widgets/assessment_chat_run_cta.h"

#include <memory>
#include <utility>

#include "app/services/providers/agent_operations_controller.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"

namespace tessarel {
namespace {

// The id and the category are taken by value, so the coroutine's frame owns them across its
// suspensions. The container is a reference and must outlive the run.
platform::Future<void> runNow(platform::ProviderContainer& container, std::string assessmentId,
                              std::optional<std::string> category) {
  platform::Future<ChatDeliverySelection> choosing = container.future(assessmentRunDeliveryProvider(assessmentId));
  const ChatDeliverySelection delivery = co_await choosing;
  platform::Future<AssessmentRunDispatch> running =
      container.notifier(agentOperationsProvider).runAssessmentInChat(assessmentId, delivery, category);
  co_await running;
}

}  // namespace

AssessmentChatRunCta::AssessmentChatRunCta(platform::ProviderContainer& container, std::string assessmentId,
                                           ChatPanelMode mode)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      button_("Run Assessment") {
  set_name(kName);
  // Set before the bindings below, whose callbacks judge the visibility with it.
  inputs_.mode = mode;
  button_.set_name("assessment_chat_run_cta_button");
  button_.get_style_context()->add_class("suggested-action");
  button_.set_hexpand(true);
  button_.signal_clicked().connect([this] { run(); });
  pack_start(button_, Gtk::PACK_SHRINK);
  // Keeps a parent's show_all() from revealing the box against update()'s decision. That call then
  // skips the children too, so the button is shown on its own.
  set_no_show_all(true);
  button_.show();

  const auto loaded = [this](const std::shared_ptr<Assessment>& assessment) {
    inputs_.assessmentLoaded = assessment != nullptr;
    // A missing assessment also clears the category, so one from an earlier state cannot reach a
    // later run.
    inputs_.category = assessment ? assessment->category : std::nullopt;
    update();
  };
  // Only the screen's own workspace: reading the other one would open it.
  if (mode == ChatPanelMode::document) {
    platform::bindProvider(*this, container_, tenderAssessmentControllerProvider(assessmentId_),
                           [loaded](const TenderAssessmentState& state) { loaded(state.assessment); });
  } else {
    platform::bindProvider(*this, container_, assessmentDetailControllerProvider(assessmentId_),
                           [loaded](const AssessmentDetailState& state) { loaded(state.assessment); });
  }
  platform::bindProvider(*this, container_, goAgentMessagesProvider(assessmentId_),
                         [this](const SharedList<ChatMessage>& messages) {
                           inputs_.conversationHasMessages = !messages.empty();
                           update();
                         });
  platform::bindProvider(*this, container_, goAgentIsProcessingProvider(assessmentId_), [this](bool processing) {
    inputs_.sessionRunning = processing;
    update();
  });
  platform::bindProvider(*this, container_, assessmentLineItemsProvider(assessmentId_),
                         [this](const platform::AsyncValue<LineItemsGroupedData>& tree) {
                           // A tree in error gives no count, just like one without data. A loaded
                           // count of 0 stays distinct from that, as the field is optional.
                           const LineItemsGroupedData* data = tree.hasError() ? nullptr : tree.value();
                           inputs_.loadedLineItemCount =
                               data ? std::optional<std::int64_t>(data->totalCount) : std::nullopt;
                           update();
                         });
}

// Works from all inputs at once, so the order in which the providers report does not matter.
void AssessmentChatRunCta::update() { set_visible(isAssessmentRunCtaShown(inputs_)); }

// The run takes the category as it stands at the press; later updates do not alter it. scope_ is
// the last member declared, so it is destroyed before the others.
void AssessmentChatRunCta::run() { platform::spawn(scope_, runNow(container_, assessmentId_, inputs_.category)); }

}  // namespace tessarel
