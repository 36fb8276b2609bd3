/*
 * Shows a run button in the chat while isAssessmentRunCtaShown accepts the inputs collected here.
 * The constructor builds the button once and binds the providers; each binding writes its own part
 * of inputs_ and then calls update(), which judges the whole set again, so the values may arrive
 * in any order. A choice in the button's menu comes back through onRun to run(), which starts the
 * work with the category held in inputs_ at that time.
 */
#include "app/screens/assessments/widgets/chat/assessment_chat_run_cta.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/run_menu/run_assessment_from_menu.h"
#include "app/screens/assessments/widgets/run_menu/run_assessment_menu_button.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The prominent face in the accent colours: an icon and "Run Assessment" in bold.
Gtk::Widget& runFace() {
  // The colours are read once, when the face is built.
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* face = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.primary, .radius = AppShape::mdBorder});
  face->set_name("assessment_chat_run_cta_face");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_top(10);
  row->set_margin_bottom(10);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_hexpand(true);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("media-playback-start-symbolic", Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(18);
  icon->override_color(Gdk::RGBA(scheme.onPrimary.css()));
  auto* label = Gtk::make_managed<Gtk::Label>();
  // A copy, so the bold weight stays with this label and the theme's own style is untouched.
  TextStyle style = theme.textTheme.labelLarge;
  style.fontWeight = 700;
  label->set_markup(styledText("Run Assessment", style, scheme.onPrimary));
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*label, Gtk::PACK_SHRINK);
  // The row is offered the whole width, but its centre alignment keeps it at its natural size, so
  // icon and text sit together in the middle.
  face->pack_start(*row, true, true);
  return *face;
}

}  // namespace

AssessmentChatRunCta::AssessmentChatRunCta(platform::ProviderContainer& container, std::string assessmentId,
                                           ChatPanelMode mode)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), assessmentId_(std::move(assessmentId)) {
  set_name(kName);
  // Set before the bindings below, because update() judges the mode along with whatever they
  // deliver.
  inputs_.mode = mode;
  // The category is the loaded assessment's at the moment of the tap, so the run goes through run().
  auto* button = Gtk::make_managed<RunAssessmentMenuButton>(
      container_,
      RunAssessmentMenuOptions{
          .assessmentId = assessmentId_,
          .openUpwards = true,
          .onRun = [this](std::optional<std::string> customPrompt) { run(std::move(customPrompt)); }},
      runFace());
  button->set_name("assessment_chat_run_cta_button");
  button->set_hexpand(true);
  pack_start(*button, Gtk::PACK_SHRINK);
  // Without this, a show_all() on a parent would reveal the box even when update() has hidden it.
  set_no_show_all(true);
  // A parent's show_all() no longer reaches into this box, so the button is shown here; from then
  // on the visibility of the box alone decides.
  button->show_all();

  // Shared by both workspaces' bindings, which copy it because it is local to the constructor. A
  // null assessment clears the category too, so none is left over from an earlier value.
  const auto loaded = [this](const std::shared_ptr<Assessment>& assessment) {
    inputs_.assessmentLoaded = assessment != nullptr;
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
                           // A failed load counts as unknown even if it still carries a value.
                           // Unknown and empty stay apart: no data gives nullopt, a loaded tree
                           // with totalCount 0 gives 0.
                           const LineItemsGroupedData* data = tree.hasError() ? nullptr : tree.value();
                           inputs_.loadedLineItemCount =
                               data ? std::optional<std::int64_t>(data->totalCount) : std::nullopt;
                           update();
                         });
}

void AssessmentChatRunCta::update() { set_visible(isAssessmentRunCtaShown(inputs_)); }

void AssessmentChatRunCta::run(std::optional<std::string> customPrompt) {
  // The work is spawned in scope_, which ties it to this object and not to the menu that started
  // it. The category may be nullopt here, when no assessment is loaded or it has none.
  platform::spawn(scope_,
                  runAssessmentFromMenu(container_, *this, assessmentId_, inputs_.category, std::move(customPrompt)));
}

}  // namespace tessarel
