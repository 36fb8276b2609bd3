#include "app/screens/assessments/assessment_detail_screen.h"
#include "app/screens/assessments/quotes/customer_quotes_tab.h"
#include "app/screens/assessments/quotes/quote_requests_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>
#include <sigc++/adaptors/track_obj.h>
#include <sigc++/functors/slot.h>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/rbac_controller.h"
#include "app/core/route_paths.h"
#include "app/screens/assessments/assessment_chat_clearing.h"
#include "app/screens/assessments/assessment_header.h"
#include "app/screens/assessments/details_content_rules.h"
#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/handlers/damage_item_handler.h"
#include "app/screens/assessments/handlers/data_converter.h"
#include "app/screens/assessments/handlers/dialog_handler.h"
#include "app/screens/assessments/handlers/image_upload_handler.h"
#include "app/screens/assessments/handlers/line_item_handler.h"
#include "app/screens/assessments/item_details_dialog.h"
#include "app/screens/assessments/main_content.h"
#include "app/screens/assessments/measurements_tab_view.h"
#include "app/screens/assessments/mobile_items_tab.h"
#include "app/screens/assessments/report_generation_options_dialog.h"
#include "app/screens/assessments/reports_tab.h"
#include "app/screens/assessments/responsive_assessment_layout.h"
#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"
#include "app/screens/assessments/widgets/image_views/edit_image_metadata_dialog.h"
#include "app/screens/assessments/widgets/image_views/empty_state_upload_widget.h"
#include "app/screens/assessments/widgets/image_views/grouped_image_panel.h"
#include "app/screens/assessments/widgets/line_item_views/add_line_item_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/edit_line_item_dialog.h"
#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"
#include "app/screens/assessments/widgets/run_menu/error_alert_dialog.h"
#include "app/screens/assessments/widgets/run_menu/run_assessment_from_menu.h"
#include "app/screens/assessments/widgets/run_menu/run_error_message.h"
#include "app/screens/assessments/widgets/snapshots/snapshots_dialog.h"
#include "app/screens/assessments/widgets/team/assessment_team_tab.h"
#include "app/screens/assessments/widgets/todos/assessment_todo_banner.h"
#include "app/screens/assessments/widgets/todos/assessment_todos_tab.h"
#include "app/screens/memory/memory_tab.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/focused_clarification.h"
#include "app/services/providers/line_item_editor.h"
#include "app/widgets/files/files_tab_view.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/layouts/split_view.h"
#include "app/widgets/shared/assessment_creation_dialog.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/currency_format.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/tab_bar.h"
#include "shared/src/widgets/tab_controller.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

// Reads through `read` while `owner` lives and gives none after: the chat keeps its adapter beyond the views.
AssessmentChatAnnotationsGetter trackedBy(Gtk::Widget& owner, AssessmentChatAnnotationsGetter read) {
  using Annotations = std::optional<std::vector<std::shared_ptr<Annotation>>>;
  // Destroying `owner` empties the slot that track_obj made, and the copy held by the returned
  // lambda with it. The chat then gets no annotations instead of a call into a destroyed widget.
  sigc::slot<Annotations()> tracked = sigc::track_obj(std::move(read), owner);
  return [tracked]() -> Annotations { return tracked.empty() ? std::nullopt : tracked(); };
}

// The pointer is borrowed from the provider's state, so use it at once and do not keep it across a
// wait. Null both when the provider has no value and when its value is a null user.
const User* userIn(platform::ProviderContainer& container) {
  const std::shared_ptr<User>* user = container.read(authControllerProvider).value();
  return user ? user->get() : nullptr;
}

}  // namespace

// A null `assessment` is replaced by a fresh record, so assessment_ is never null and the
// initialiser of assessmentId_ can read through it; that relies on assessment_ being declared
// before assessmentId_. A record without an id leaves assessmentId_ empty. In the body, the
// currency scope must exist before the handlers, which take it as their screen, and the providers
// are bound before the first rebuild reads them.
AssessmentDetailScreen::AssessmentDetailScreen(platform::ProviderContainer& container,
                                               std::shared_ptr<Assessment> assessment, bool isSnapshot,
                                               std::optional<AssessmentChatIntent> chatIntent,
                                               MaterialListPageMaker materialList)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessment_(assessment ? std::move(assessment) : std::make_shared<Assessment>("")),
      assessmentId_(assessment_->id.value_or("")),
      isSnapshot_(isSnapshot),
      chatIntent_(std::move(chatIntent)),
      materialListMaker_(std::move(materialList)) {
  set_name("assessment_detail_screen");
  tabController_ = std::make_shared<TabController>(static_cast<int>(desktopWorkspaceTabs(false).size()));
  mobileTabController_ = std::make_shared<TabController>(static_cast<int>(mobileWorkspaceTabs(false).size()));
  // Held for the screen's life, so every tab and dialog finds the tree loaded; its changes rebuild.
  using LineItemTree = platform::AsyncValue<LineItemsGroupedData>;
  lineItems_ = container_.listen(assessmentLineItemsProvider(assessmentId_),
                                 [this](const LineItemTree*, const LineItemTree&) { scheduleRebuild(); });
  // A provisional split for a wide screen, since the real width is not known yet. afterFirstFrame
  // puts one for the actual width in its place.
  splitController_ = std::make_shared<SplitViewController>(workspaceSplitAreas(kWorkspaceWideSplitWidth));

  currency_ = Gtk::make_managed<CurrencyScope>();
  page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page_->set_name("assessment_detail_page");
  currency_->pack_start(*page_, true, true);
  pack_start(*currency_, true, true);

  // Dialogs and toasts open over the currency scope, so costs in them read the assessment's currency.
  const WorkspaceScreenContext context{.screen = currency_, .token = scope_.token()};
  dialogHandler_ = std::make_unique<DialogHandler>(context, container_, assessmentId_);
  imageUploadHandler_ = std::make_unique<ImageUploadHandler>(createImageUploadHandler(context, container_));
  damageItemHandler_ = std::make_unique<DamageItemHandler>(context, container_, assessmentId_);
  lineItemHandler_ = std::make_unique<LineItemHandler>(context, container_, assessmentId_);

  // One callback serves all these providers, because a rebuild reads its inputs afresh and finds
  // out by itself what changed.
  const auto rebuildOnChange = [this](const auto&) { scheduleRebuild(); };
  platform::bindProvider(*this, container_, assessmentDetailControllerProvider(assessmentId_), rebuildOnChange);
  platform::bindProvider(*this, container_, assessmentTodosProvider(assessmentId_), rebuildOnChange);
  platform::bindProvider(*this, container_, authControllerProvider, rebuildOnChange);
  platform::bindProvider(*this, container_, canEditAssessmentsProvider, rebuildOnChange);
  platform::bindProvider(*this, container_, companyProvider, rebuildOnChange);
  platform::bindProvider(*this, container_, goAgentIsProcessingProvider(assessmentId_), rebuildOnChange);
  // A change of the damage items refreshes the selection's; the controller's new state rebuilds.
  damageItemsVersion_ = container_.listen(damageItemsVersionProvider, [this](const int*, const int&) {
    platform::spawn(scope_, controller().refreshDamageItems());
  });
  // Built directly and not scheduled, so the screen has its content before show_all and before it
  // is placed in a window.
  rebuild();
  show_all();
}

// Once the base class is being destroyed, this class's on_parent_changed is out of reach, so stop
// is called here as well. When the screen was already taken out of its parent, this second call
// returns at once.
AssessmentDetailScreen::~AssessmentDetailScreen() { stop(); }

// Ends the screen for good; nothing starts it again. The cancelled scope doubles as the mark that
// this was done, so the steps run once. Cancelling comes first, so a token tested during the
// remaining steps already reads as cancelled.
void AssessmentDetailScreen::stop() {
  if (scope_.isCancelled()) return;
  scope_.cancel();
  platform::unbindProviders(*this);
  lineItems_.close();
  damageItemsVersion_.close();
  chatHost_.deactivate();
  releaseKeptPages();
}

// Takes the material list and the narrow chat out of the containers that hold them now. This
// screen owns both through unique pointers, so they must be out of the tree before discardChildren
// empties the body around them. Call it ahead of each such discard.
void AssessmentDetailScreen::releaseKeptPages() {
  for (Gtk::Widget* kept : {materialList_.get(), static_cast<Gtk::Widget*>(mobileChat_.get())}) {
    // Either page may not have been made yet, or may be made but not placed at the moment.
    if (kept && kept->get_parent()) kept->get_parent()->remove(*kept);
  }
}

// Made at the first request and then kept, so the page and what it holds outlive body rebuilds and
// a change between the wide and the narrow layout. Without a maker, or when the maker gives null,
// an empty box takes its place, so the tab still has a page and the maker is not asked a second
// time.
Gtk::Widget& AssessmentDetailScreen::materialListPage() {
  if (!materialList_) {
    materialList_ = materialListMaker_ ? materialListMaker_(assessmentId_) : nullptr;
    if (!materialList_) materialList_ = std::make_unique<Gtk::Box>();
  }
  return *materialList_;
}

// Makes the embedded panel once; each call then shows it and points it at the adapter of the
// moment. That adapter is remembered in mobileChatAdapter_, which lets syncGlobalChat notice later
// that the context has changed.
Gtk::Widget& AssessmentDetailScreen::mobileChatPage() {
  if (!mobileChat_) {
    mobileChat_ = std::make_unique<FloatingChatPanel>(
        container_,
        FloatingChatPanelOptions{.embedded = true, .assetsDir = bundleAssetPath(""), .name = "floating_chat_panel"});
    // It shows and hides itself: the screen's show of its pages must not undo that.
    mobileChat_->set_no_show_all(true);
  }
  // With set_no_show_all in force, show_all passes this widget by, so it has to be shown
  // explicitly.
  mobileChat_->show();
  mobileChatAdapter_ = chatAdapter();
  mobileChat_->setConversation(assessmentId_, mobileChatAdapter_);
  return *mobileChat_;
}

// Removal from a container reports the old parent while get_parent is already null, and that stops
// the screen. It also holds when the screen is removed only to be added elsewhere, so it cannot be
// moved that way. The first placement has no previous parent and passes through.
void AssessmentDetailScreen::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  if (previousParent && !get_parent()) stop();
}

// Made once and handed to each new details layout, so whatever the controller holds carries over
// when the body is rebuilt.
const std::shared_ptr<SplitViewController>& AssessmentDetailScreen::detailsTabSplitController() {
  if (!detailsTabSplitController_) {
    detailsTabSplitController_ =
        std::make_shared<SplitViewController>(std::vector<SplitArea>{{0.65, 0.3}, {0.35, 0.2}});
  }
  return detailsTabSplitController_;
}

AssessmentDetailController& AssessmentDetailScreen::controller() {
  return container_.notifier(assessmentDetailControllerProvider(assessmentId_));
}

// Gathers in one pass what the frame is worked out from. The state, opened record and user in it
// are borrowed pointers, meant for the rebuild at hand, so do not store the result.
WorkspaceInputs AssessmentDetailScreen::readInputs() const {
  platform::ProviderContainer& container = container_;
  WorkspaceInputs inputs;
  inputs.state = &container.read(assessmentDetailControllerProvider(assessmentId_));
  inputs.opened = assessment_.get();
  inputs.isSnapshot = isSnapshot_;
  inputs.user = userIn(container);
  inputs.roleMayEditAssessments = container.read(canEditAssessmentsProvider);
  const auto& todos = container.read(assessmentTodosProvider(assessmentId_));
  inputs.hasTodos = todos.value() && todos.value()->allTotal > 0;
  inputs.agentRunning = container.read(goAgentIsProcessingProvider(assessmentId_));
  inputs.width = screenWidth(*this);
  return inputs;
}

// Collects the changes that arrive before the deferred call into one rebuild: three provider
// changes in a row cost one. The flag is tested again inside the callback, because a direct
// rebuild in the meantime, as from on_hierarchy_changed, clears it and makes the deferred one
// needless.
void AssessmentDetailScreen::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  platform::runLater(scope_, [this] {
    if (rebuildPending_) rebuild();
  });
}

// Decides separately about the status page, the header and the body by comparing the new frame
// with built_, the one on screen. The pending flag is cleared before anything else, so a change
// that comes in during the build schedules another round. Do not call it from within a layout.
void AssessmentDetailScreen::rebuild() {
  rebuildPending_ = false;
  ++rebuilds_;
  const ThemeSheet* sheet = ThemeStyleProvider::screenSheet();
  // Widgets take their colours and text styles when they are made, so another theme sheet forgets
  // the built frame and the whole page is made anew.
  if (sheet != builtSheet_) {
    built_.reset();
    builtSheet_ = sheet;
  }
  const WorkspaceInputs inputs = readInputs();
  const WorkspaceFrame next = workspaceFrameFor(inputs);
  // Has to come before the header and the body are built, as they are handed the current tab
  // controllers. A replaced controller forces both to be remade, because the widgets on screen
  // still hold the old one.
  const bool replaced = syncTabControllers(static_cast<int>(desktopWorkspaceTabs(next.hasTodos).size()),
                                           static_cast<int>(mobileWorkspaceTabs(next.hasTodos).size()), next.hasTodos);
  // Updated before any page is built below, so costs in the new widgets find the currency already
  // set.
  currency_->update(resolveAssessmentCurrency(inputs.state->assessment.get(), inputs.user));
  const std::optional<WorkspaceFrame> before = built_;
  // Set before building, since the build methods and several callbacks read frame_ instead of
  // taking the frame as an argument.
  frame_ = next;
  if (next.page != WorkspacePage::workspace) {
    // Going from loading to loading leaves the column and its running spinner alone, while an
    // error page with another text is made again.
    if (!before || before->page != next.page || before->error != next.error) buildStatusPage();
  } else {
    const bool fresh = !before || before->page != WorkspacePage::workspace;
    // Reads through `before`, which is empty on the first build and after a theme change. `fresh`
    // is then true and stands first in both conditions below, so the comparison is never reached
    // with nothing to compare.
    const auto differs = [&before, &next](auto field) { return (*before).*field != next.*field; };
    // These are the frame fields that buildHeader reads. A further field used there must be added
    // here too, or the header keeps its old look until something else makes it change.
    const bool headerChanged = fresh || replaced || differs(&WorkspaceFrame::isMobile) ||
                               differs(&WorkspaceFrame::headerTabs) || differs(&WorkspaceFrame::hasTodos) ||
                               differs(&WorkspaceFrame::run) || differs(&WorkspaceFrame::generateReport) ||
                               differs(&WorkspaceFrame::editAssessment) || differs(&WorkspaceFrame::snapshots) ||
                               differs(&WorkspaceFrame::clearChat) || differs(&WorkspaceFrame::hasUnanalysedImages) ||
                               differs(&WorkspaceFrame::isProcessing) || differs(&WorkspaceFrame::isAgentIdle) ||
                               differs(&WorkspaceFrame::assessmentId) || differs(&WorkspaceFrame::category);
    // Building the body again replaces its tab pages, apart from the kept ones, and with them what
    // the user had open there. A new selection is therefore not among the reasons; it reaches the
    // existing pages through bindPages. splitReplaced_ is one, because a SplitView is given its
    // controller when it is made.
    const bool bodyChanged = fresh || replaced || splitReplaced_ || differs(&WorkspaceFrame::body) ||
                             differs(&WorkspaceFrame::hasTodos) || differs(&WorkspaceFrame::imageCount) ||
                             differs(&WorkspaceFrame::chatAvailable) || differs(&WorkspaceFrame::emptyStateName);
    // After a status page, a theme change or on the first build, the page is laid out from
    // nothing. The slots for header, body and bottom bar then stay in place while later rebuilds
    // swap only their contents.
    if (fresh) {
      releaseKeptPages();
      discardChildren(*page_);
      if (next.snapshotStrip) page_->pack_start(*buildSnapshotStrip(), false, false);
      headerSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      page_->pack_start(*headerSlot_, false, false);
      // The frame at the tap: images, width class and edit right as they are then.
      page_->pack_start(
          *makeAssessmentTodoBanner(container_, assessmentId_,
                                    [this] { openTodos(frame_.hasImages, frame_.isMobile, !frame_.canEdit); }),
          false, false);
      bodySlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      bodySlot_->set_name("assessment_workspace_body");
      page_->pack_start(*bodySlot_, true, true);
      bottomSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      page_->pack_start(*bottomSlot_, false, false);
    }
    buildWorkspace(headerChanged, bodyChanged);
    // The upload body has no pages to fill, and buildBody returns for it before resetting the page
    // pointers, so they may still name widgets of the body before.
    if (next.body != WorkspaceBody::emptyUpload) bindPages();
    // Several rebuilds within one frame share a single sync, which reads frame_ as it stands when
    // it runs.
    if (!chatSyncPending_) {
      chatSyncPending_ = true;
      platform::runAfterFrame(scope_, [this] { syncGlobalChat(); });
    }
  }
  splitReplaced_ = false;
  // From here on built_ describes what is on screen; the size and hierarchy handlers compare the
  // width class against it.
  built_ = next;
  page_->show_all();
}

bool AssessmentDetailScreen::syncTabControllers(int desktopCount, int mobileCount, bool hasTodos) {
  const bool changed = hasTodos != showTodosTab_;
  const int desktopIndex = syncedTabIndex(tabController_->index(), desktopCount, changed, hasTodos);
  const int mobileIndex = syncedTabIndex(mobileTabController_->index(), mobileCount, changed, hasTodos);
  showTodosTab_ = hasTodos;
  bool replaced = false;
  if (changed || desktopCount != tabController_->length()) {
    tabController_ = std::make_shared<TabController>(desktopCount, desktopIndex);
    replaced = true;
  }
  if (changed || mobileCount != mobileTabController_->length()) {
    mobileTabController_ = std::make_shared<TabController>(mobileCount, mobileIndex);
    replaced = true;
  }
  return replaced;
}

// Runs once, after the first draw. By then the width is known, so the split can be worked out
// properly, and the first frame has appeared without waiting for the load.
void AssessmentDetailScreen::afterFirstFrame() {
  splitController_ = std::make_shared<SplitViewController>(workspaceSplitAreas(screenWidth(*this)));
  // Makes the scheduled rebuild replace the body, because the SplitView on screen still holds the
  // controller from the constructor.
  splitReplaced_ = true;
  scheduleRebuild();
  platform::spawn(scope_, controller().loadAssessment(assessment_));
  // The export targets come from the shared integrations picture; its load outlives the screen.
  platform::spawn(scope_, container_.notifier(integrationsControllerProvider).loadIntegrations());
  applyChatIntent();
}

// Carries out what the route asked of the chat. The question is focused before the chat is opened,
// so it is already set when the chat comes into view. An intent with a question but openChat false
// focuses the question and opens nothing.
void AssessmentDetailScreen::applyChatIntent() {
  if (!chatIntent_) return;
  if (chatIntent_->questionId) {
    container_.notifier(focusedClarificationProvider(assessmentId_)).focus(*chatIntent_->questionId);
  }
  if (!chatIntent_->openChat) return;
  if (isMobile(*this)) {
    mobileTabController_->animateTo(mobileChatTabIndex(showTodosTab_));
    return;
  }
  FloatingChatPanelController& panel = container_.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
}

// Hands the chat host an adapter for the image selected now, or null when the workspace is not
// showing or has no chat. It runs after the frame, so the page may have changed since it was
// scheduled; that is why the page kind is tested again.
void AssessmentDetailScreen::syncGlobalChat() {
  chatSyncPending_ = false;
  const bool available = frame_.page == WorkspacePage::workspace && frame_.chatAvailable;
  chatHost_.syncGlobalChat(available ? chatAdapter() : nullptr, frame_.isMobile, {.sessionKey = assessmentId_});
  // The narrow Chat page speaks about the image selected now.
  if (available && mobileChat_ && mobileChat_->get_parent()) {
    std::shared_ptr<const AssessmentChatAdapter> adapter = chatAdapter();
    // chatAdapter gives back the same object while the context is unchanged, so comparing pointers
    // is enough to avoid setting the same conversation again.
    if (adapter != mobileChatAdapter_) {
      mobileChatAdapter_ = adapter;
      mobileChat_->setConversation(assessmentId_, std::move(adapter));
    }
  }
}

// Reuses the last adapter as long as its context signature equals that of the current assessment
// and image; otherwise a new one is made. Callers may therefore take the same pointer to mean the
// same context. The annotations are not part of what is caught here: the getter looks at
// measureAnnotations_ when the chat asks, so it follows a change of the measurement view without a
// new adapter.
std::shared_ptr<const AssessmentChatAdapter> AssessmentDetailScreen::chatAdapter() {
  const std::shared_ptr<AssessmentImage>& selected = controller().current().selectedImage;
  AssessmentChatContext context{.assessmentId = assessmentId_,
                                .mode = ChatPanelMode::primary,
                                .contextImageId = selected ? selected->id : std::nullopt,
                                .annotationsGetter = trackedBy(*this, [this] {
                                  return measureAnnotations_ ? measureAnnotations_() : std::nullopt;
                                })};
  if (!chatAdapter_ || chatAdapter_->contextSignature() != context.contextSignature()) {
    chatAdapter_ = std::make_shared<AssessmentChatAdapter>(std::move(context), &container_);
  }
  return chatAdapter_;
}

// Replaces the whole page by the minimal header above a loading or an error column. frame_ must
// already be set, as the choice between the two and the error text come from it.
void AssessmentDetailScreen::buildStatusPage() {
  releaseKeptPages();
  discardChildren(*page_);
  // The slots went with the page's children. The next workspace frame follows a page of another
  // kind, so rebuild treats it as fresh and makes new slots before using them.
  headerSlot_ = bodySlot_ = bottomSlot_ = nullptr;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  page_->pack_start(*buildHeader(true), false, false);
  Gtk::Box* column = nullptr;
  if (frame_.page == WorkspacePage::loading) {
    column = makeCentredColumn("assessment_loading_page");
    column->set_spacing(16);
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(36, 36);
    spinner->start();
    column->pack_start(*spinner, false, false);
    column->pack_start(*makeStyledLabel("Loading assessment...", theme.textTheme.bodyLarge, theme.colorScheme.onSurface,
                                        "assessment_loading_text"),
                       false, false);
  } else {
    column = makeCentredColumn("assessment_error_page");
    column->pack_start(*makeColoredIcon("error_outline", 64, theme.colorScheme.error), false, false);
    column->pack_start(*makeStyledLabel("Error loading assessment", theme.textTheme.headlineSmall,
                                        theme.colorScheme.onSurface, "assessment_error_title"),
                       false, false, 16);
    column->pack_start(*makeStyledLabel(frame_.error, theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                        "assessment_error_text"),
                       false, false);
    auto* retry = makeRaisedButton("assessment_error_retry", "Retry");
    retry->signal_clicked().connect([this] { handleLoad(); });
    column->pack_start(*retry, false, false, 16);
  }
  page_->pack_start(*column, true, true);
}

// Fills the slots that a fresh rebuild made, and must not run before they exist. Header and body
// are remade independently of each other.
void AssessmentDetailScreen::buildWorkspace(bool headerChanged, bool bodyChanged) {
  if (headerChanged) {
    discardChildren(*headerSlot_);
    headerSlot_->pack_start(*buildHeader(false), false, false);
  }
  if (bodyChanged) {
    // The kept pages sit inside the old body and have to leave it before its children are
    // discarded.
    releaseKeptPages();
    discardChildren(*bodySlot_);
    bodySlot_->pack_start(*buildBody(), true, true);
    discardChildren(*bottomSlot_);
    // The bar and the narrow pages share mobileTabController_. Remaking them together keeps both
    // on the same controller after syncTabControllers has replaced it.
    if (frame_.bottomBar) bottomSlot_->pack_start(*buildBottomBar(), false, false);
  }
}

// Turns the frame into header options. The commands that the frame does not allow keep an empty
// callback, so what the user may do is settled in the frame and not decided again here.
Gtk::Widget* AssessmentDetailScreen::buildHeader(bool minimal) {
  AssessmentHeaderOptions options;
  options.onBack = [this] { handleBack(); };
  options.mobile = frame_.isMobile;
  if (minimal) {
    // Before the assessment is loaded: no tabs, no assessment, no command beyond refresh and back.
    options.onRefresh = [this] { handleLoad(); };
    return Gtk::make_managed<AssessmentHeader>(std::move(options));
  }
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  if (frame_.headerTabs) options.tabController = tabController_;
  options.onRefresh = [this] { handleRefresh(); };
  options.assessmentId = frame_.assessmentId;
  options.assessment = state.assessment;
  options.tabs = desktopWorkspaceTabs(frame_.hasTodos);
  // Both ways to start a run go with the same permission; the direct one is the menu's run without
  // a prompt.
  if (frame_.run) {
    options.onRunDamageDetection = [this] { handleRunDamageDetection(); };
    options.onRunFromMenu = [this](std::optional<std::string> customPrompt) {
      handleRunFromMenu(std::move(customPrompt));
    };
  }
  options.container = &container_;
  if (frame_.generateReport) options.onGenerateReport = [this] { handleGenerateReport(); };
  options.useRunMenu = true;
  options.category = frame_.category;
  options.hasUnanalysedImages = frame_.hasUnanalysedImages;
  options.isProcessing = frame_.isProcessing;
  if (frame_.snapshots) options.onShowSnapshots = [this] { handleShowSnapshots(); };
  if (frame_.clearChat) options.onClearChat = [this] { handleClearChat(); };
  options.isAgentIdle = frame_.isAgentIdle;
  if (frame_.editAssessment) options.onEditAssessment = [this] { handleEditAssessment(); };
  return Gtk::make_managed<AssessmentHeader>(std::move(options));
}

Gtk::Widget* AssessmentDetailScreen::buildBody() {
  if (frame_.body == WorkspaceBody::emptyUpload) {
    // The loaded record knows the category that the rapid limit reads; the body is built again once it loads.
    const auto& loaded = container_.read(assessmentDetailControllerProvider(assessmentId_)).assessment;
    return Gtk::make_managed<EmptyStateUploadWidget>(container_, loaded ? loaded : assessment_);
  }
  const bool mobile = frame_.body == WorkspaceBody::mobile;
  // The wide layout's chat is the one floating panel's.
  if (!mobile) {
    // buildWorkspace has already taken the panel out of the old body, so it can be destroyed here
    // without leaving a gap in a container.
    mobileChat_.reset();
    mobileChatAdapter_.reset();
  }
  // The pages of the body before go with it; the new ones are bound after this build.
  detailsContent_ = nullptr;
  mainContent_ = nullptr;
  detailsLayout_ = nullptr;
  detailsPanel_ = nullptr;
  filesTab_ = nullptr;
  teamTab_ = nullptr;
  measureTab_ = nullptr;
  itemsTab_ = nullptr;
  imagePanel_ = nullptr;
  // Forces bindMeasurePage to fill the new, still empty measure page even though the selected
  // image may be the same as before.
  measureBound_ = false;
  const std::vector<TabBarItem> tabs =
      mobile ? mobileWorkspaceTabs(frame_.hasTodos) : desktopWorkspaceTabs(frame_.hasTodos);
  std::vector<Gtk::Widget*> pages;
  for (const TabBarItem& tab : tabs) {
    if (mobile && tab.label == "Chat") {
      // Whether or not the chat is available, the tab gets a page, so the number of pages matches
      // the controller's length.
      if (frame_.chatAvailable) {
        pages.push_back(&mobileChatPage());
        // Skips the show_all at the end of the loop; mobileChatPage has already shown the panel.
        continue;
      }
      const ThemeData& theme = ThemeStyleProvider::currentTheme();
      auto* column = makeCentredColumn("mobile_chat_unavailable");
      column->pack_start(*makeStyledLabel("Chat is not available", theme.textTheme.bodyMedium,
                                          theme.colorScheme.onSurface.withOpacity(0.6)),
                         false, false);
      pages.push_back(column);
    } else if (tab.label == "Material List" || tab.label == "Materials") {
      // The page stays the property of this screen and is only lent to the tab view, until
      // releaseKeptPages takes it back.
      pages.push_back(&materialListPage());
    } else if (!mobile && tab.label == "Details") {
      detailsContent_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      detailsContent_->set_name("details_content");
      detailsLayout_ = Gtk::make_managed<ResponsiveAssessmentLayout>(*detailsContent_, detailsTabSplitController());
      pages.push_back(detailsLayout_);
    } else if (!mobile && tab.label == "Measure") {
      pages.push_back(measureTab_ = Gtk::make_managed<MeasurementsTabView>());
    } else if (mobile && tab.label == "Images") {
      // Starts with empty inputs, as do the items page and the wide layout's image panel;
      // bindPages supplies the real ones later in the same rebuild.
      pages.push_back(imagePanel_ = Gtk::make_managed<GroupedImagePanel>(container_, GroupedImagePanelInputs{}));
    } else if (mobile && tab.label == "Items") {
      pages.push_back(itemsTab_ = Gtk::make_managed<MobileItemsTab>(container_, MobileItemsTabInputs{}));
    } else if (tab.label == "Files") {
      pages.push_back(filesTab_ = Gtk::make_managed<FilesTabView>(container_));
    } else if (tab.label == "Team") {
      pages.push_back(teamTab_ = Gtk::make_managed<AssessmentTeamTab>(container_));
    } else if (tab.label == "Reports") {
      pages.push_back(Gtk::make_managed<ReportsTab>(container_, assessment_, !isSnapshot_));
    } else if (tab.label == "Quote Requests") {
      pages.push_back(Gtk::make_managed<QuoteRequestsTab>(container_, assessmentId_, assessment_));
    } else if (tab.label == "Customer Quotes") {
      pages.push_back(Gtk::make_managed<CustomerQuotesTab>(container_, assessmentId_, assessment_));
    } else if (tab.label == "Memory") {
      pages.push_back(Gtk::make_managed<MemoryTab>(container_, MemoryScope::assessment, assessmentId_, false));
    } else {
      pages.push_back(Gtk::make_managed<AssessmentTodosTab>(container_, assessmentId_, !frame_.canEdit));
    }
    // A stack shows only a visible page.
    pages.back()->show_all();
  }
  if (mobile) return Gtk::make_managed<TabPageView>(mobileTabController_, pages);
  // The wide layout has no Images tab: the panel stands beside the tab pages, as the first area of
  // the split.
  imagePanel_ = Gtk::make_managed<GroupedImagePanel>(container_, GroupedImagePanelInputs{});
  auto* tabPages = Gtk::make_managed<TabPageView>(tabController_, pages);
  return Gtk::make_managed<SplitView>(splitController_, std::vector<Gtk::Widget*>{imagePanel_, tabPages},
                                      ThemeStyleProvider::currentTheme().colorScheme);
}

// Passes the current images, the selection and the callbacks on to the image panel, in the wide as
// in the narrow layout. The callbacks that update, delete or edit an image stay unset for a
// snapshot.
void AssessmentDetailScreen::bindImagePanel(const AssessmentDetailState& state) {
  GroupedImagePanelInputs inputs;
  inputs.assessment = state.assessment;
  inputs.images = state.images;
  inputs.selectedImage = state.selectedImage;
  inputs.processingStatus = state.processingStatus;
  inputs.readOnly = isSnapshot_;
  inputs.onImageSelected = [this](const std::shared_ptr<AssessmentImage>& selected) {
    platform::spawn(scope_, controller().selectImage(selected));
  };
  inputs.onImagesUploaded = [this](const std::vector<std::shared_ptr<AssessmentImage>>& images) {
    controller().addUploadedImages(images);
  };
  if (!isSnapshot_) {
    inputs.onImagesUpdated = [this](const std::vector<std::shared_ptr<AssessmentImage>>& images) {
      controller().updateImagesMetadata(images);
    };
    inputs.onDeleteImage = [this](std::shared_ptr<AssessmentImage> image) {
      // The future is returned and not spawned, so the panel itself learns how the deletion ended.
      return imageUploadHandler_->deleteImage(assessmentId_, std::move(image));
    };
    inputs.onEditImage = [this](const std::shared_ptr<AssessmentImage>& image) {
      // The dialog may answer after the screen went: the answer then changes nothing here. The held record takes
      // the three stored fields, keeping what the reply may leave out (its file, its analyses).
      showEditImageMetadataDialog(*this, container_, image,
                                  [this, image, token = scope_.token()](const AssessmentImage& updated) {
                                    if (token.isCancelled()) return;
                                    // The fields are changed on a copy, because the record behind
                                    // `image` is shared with the state and with other widgets; the
                                    // controller is then given the new record.
                                    auto merged = std::make_shared<AssessmentImage>(*image);
                                    merged->name = updated.name;
                                    merged->description = updated.description;
                                    merged->location = updated.location;
                                    controller().updateImagesMetadata({merged});
                                  });
    };
  }
  imagePanel_->setInputs(std::move(inputs));
}

// Brings the existing pages up to date after each rebuild of the tabbed workspace, even one that
// made no new widgets. A pointer is null when the present body has no such page, as itemsTab_ is
// in the wide layout.
void AssessmentDetailScreen::bindPages() {
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  if (imagePanel_) bindImagePanel(state);
  if (filesTab_) filesTab_->bind(state.assessment, isSnapshot_);
  if (teamTab_) teamTab_->bind(state.assessment);
  if (measureTab_) bindMeasurePage(state);
  if (detailsLayout_) bindDetailsPage(state);
  if (itemsTab_) bindMobileItemsPage(state);
}

// Fills the narrow layout's Items page. That layout has no side panel, so a tap records the
// selection and then opens the details as a dialog. The callbacks for editing an item and for
// adding a child stay unset for a snapshot.
void AssessmentDetailScreen::bindMobileItemsPage(const AssessmentDetailState& state) {
  const User* user = userIn(container_);
  // Null while the company has no value; the tax is then worked out from the assessment and the
  // user alone.
  const std::shared_ptr<User>* company = container_.read(companyProvider).value();
  MobileItemsTabInputs inputs;
  if (state.assessment) inputs.assessmentId = state.assessment->id.value_or("");
  inputs.isSnapshot = isSnapshot_;
  inputs.tax = effectiveTaxFor(state.assessment.get(), company ? company->get() : nullptr, user);
  inputs.unitSystem = effectiveUnitSystemFor(state.assessment.get(), user);
  inputs.onDamageItemTapped = [this](const std::shared_ptr<DamageItem>& item) {
    // The selected damage item lives in the controller's state and the selected line item in this
    // screen. Both places are set, so that an earlier line item does not stay selected beside the
    // damage item.
    controller().selectDamageItem(item);
    setSelection(SelectionType::damageItem, nullptr);
    showMobileItemDetails(SelectionState::ofDamageItem(item));
  };
  inputs.onShowLineItemDetails = [this](const std::shared_ptr<LineItem>& item) {
    setSelection(SelectionType::lineItem, item);
    showMobileItemDetails(SelectionState::ofLineItem(item));
  };
  inputs.onDeleteLineItem = [this](const std::shared_ptr<LineItem>& item) {
    return deleteLineItem(*this, scope_.token(), item);
  };
  inputs.onRequestQuote = [this] { showQuotes(); };
  inputs.onSendToCustomer = [this] { showCustomerQuotes(); };
  if (!isSnapshot_) {
    inputs.onEditDamageItem = [this](const std::shared_ptr<DamageItem>& item,
                                     const std::vector<std::shared_ptr<DamageItem>>& group) {
      // The dialog works on the item's tag within its group, so nothing opens when the group
      // yields no tag for it.
      if (std::optional<DamageTag> tag = DataConverter::getSelectedDamageTag(item, group)) {
        dialogHandler_->showEditDamageItemDialog(
            group, [this] { scheduleRebuild(); }, *tag);
      }
    };
    inputs.onEditLineItem = [this](const std::shared_ptr<LineItem>& item) { showEditLineItemDialog(item); };
    inputs.onAddChildLineItem = [this](const std::shared_ptr<LineItem>& parent) { showAddChildLineItemDialog(parent); };
  }
  itemsTab_->bind(std::move(inputs));
}

// Builds the same kind of inputs as bindDetailsPage, but for a dialog that shows one item and is
// not bound again. Whoever calls it has set the selection first, which the line item action
// depends on.
void AssessmentDetailScreen::showMobileItemDetails(SelectionState selection) {
  FlexibleDetailsPanelInputs inputs;
  // Has to be read before the next statement moves `selection` away.
  const std::shared_ptr<DamageItem> damage = selection.damageItem();
  inputs.selection = std::move(selection);
  inputs.readOnly = isSnapshot_;
  inputs.onViewCodeCompliance = [this] { dialogHandler_->showCodeComplianceDialog(); };
  if (!isSnapshot_) {
    if (damage) {
      // Keeps the item that the dialog was opened for, so later changes go to that item whatever
      // is selected by then.
      inputs.onDamageItemUpdate = [this, damage](const Json& changes) {
        platform::spawn(scope_, damageItemHandler_->updateDamageItemWithFeedback(damage, changes));
      };
    }
    inputs.onLineItemUpdate = lineItemUpdateAction();
  }
  platform::spawn(scope_, showItemDetailsDialog(*this, container_, std::move(inputs)));
}

// The qualified call below reaches the free function, which this member of the same name would
// otherwise hide. The save goes back to the dialog as a future, so a failure arrives where the
// user made the edit.
void AssessmentDetailScreen::showEditLineItemDialog(const std::shared_ptr<LineItem>& item) {
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  // The dialog sits on the window's overlay and may answer after the screen went: then it saves nothing here.
  tessarel::showEditLineItemDialog(
      *this, container_, item, effectiveUnitSystemFor(state.assessment.get(), userIn(container_)),
      [this, item, token = scope_.token()](std::shared_ptr<const LineItem>, Json patch) -> platform::Future<void> {
        if (token.isCancelled()) {
          // A failed future and not a finished one, so the dialog cannot take the edit for saved.
          return platform::Future<void>::failed(std::make_exception_ptr(platform::CancelledError()));
        }
        return updatedThenRebuilt(*this, token, item, std::move(patch));
      });
}

void AssessmentDetailScreen::showAddChildLineItemDialog(const std::shared_ptr<LineItem>& parent) {
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  tessarel::showAddLineItemDialog(*this, container_, effectiveUnitSystemFor(state.assessment.get(), userIn(container_)),
                                  parent, [this, parent, token = scope_.token()](LineItem item) {
                                    if (token.isCancelled()) return;
                                    // This dialog's callback returns nothing, unlike the one for
                                    // editing, so the work is spawned here and its outcome does
                                    // not go back to the dialog.
                                    platform::spawn(scope_, addedThenRebuilt(*this, token, std::move(item), parent));
                                  });
}

// The line item is looked up when a change arrives, so the same action also serves a selection
// made after the bind; with no line item selected the change is dropped. failureOf turns a failure
// into a plain result, which keeps it from coming out of the spawned work as an exception.
std::function<void(const Json&)> AssessmentDetailScreen::lineItemUpdateAction() {
  return [this](const Json& changes) {
    // Started, not waited for; its failure has its toast.
    if (!selectedLineItem_) return;
    platform::spawn(scope_, platform::failureOf(lineItemHandler_->updateLineItem(selectedLineItem_, changes)));
  };
}

// Fills the Details tab: the main content, or a message when no image or no assessment is there,
// and the panel for the selection on the right. The main content is bound again and not remade
// while it exists, so it keeps its own view state across rebuilds.
void AssessmentDetailScreen::bindDetailsPage(const AssessmentDetailState& state) {
  if (!state.selectedImage || !state.assessment) {
    // With mainContent_ null and a child in the box, the message is already showing and is left as
    // it is. An empty box occurs right after a body build.
    if (mainContent_ || detailsContent_->get_children().empty()) {
      discardChildren(*detailsContent_);
      mainContent_ = nullptr;
      detailsContent_->pack_start(
          *makeIconMessagePage("details_select_image", "image", "Select an image to view details"), true, true);
    }
  } else if (mainContent_) {
    mainContent_->bind(mainContentInputs(state));
  } else {
    discardChildren(*detailsContent_);
    mainContent_ = Gtk::make_managed<MainContent>(container_, mainContentInputs(state));
    detailsContent_->pack_start(*mainContent_, true, true);
  }
  detailsContent_->show_all();

  // The selection comes from two owners: this screen keeps its kind and the line item, the
  // controller's state keeps the damage item.
  const SelectionState selection = detailsPanelSelection(selectionType_, selectedLineItem_, state.selectedDamageItem);
  if (selection.type == SelectionType::none) {
    detailsLayout_->setRightPanel(nullptr);
    // The layout has let go of the panel, so the pointer must go too, or the next selection of the
    // same kind would bind a panel that is no longer shown.
    detailsPanel_ = nullptr;
    return;
  }
  FlexibleDetailsPanelInputs inputs;
  inputs.selection = selection;
  inputs.onClose = [this] { setSelection(SelectionType::none, nullptr); };
  inputs.readOnly = isSnapshot_;
  inputs.onViewCodeCompliance = [this] { dialogHandler_->showCodeComplianceDialog(); };
  if (!isSnapshot_) {
    // The item is caught at this bind. A later selection schedules a rebuild, which binds the
    // panel again with its own item.
    inputs.onDamageItemUpdate = [this, damage = state.selectedDamageItem](const Json& changes) {
      if (damage) platform::spawn(scope_, damageItemHandler_->updateDamageItemWithFeedback(damage, changes));
    };
    inputs.onLineItemUpdate = lineItemUpdateAction();
  }
  // The panel is made anew when the kind of selection changes, so a view of one kind never shows the other's.
  if (detailsPanel_ && detailsPanel_->inputs().selection.type == selection.type) {
    detailsPanel_->bind(std::move(inputs));
    return;
  }
  detailsPanel_ = Gtk::make_managed<FlexibleDetailsPanel>(container_, std::move(inputs));
  detailsLayout_->setRightPanel(detailsPanel_);
}

// Gives each selected image its own measurement view. While the same image stays selected the view
// is left alone, since rebuilds come often and a new view would lose the annotations drawn in the
// old one.
void AssessmentDetailScreen::bindMeasurePage(const AssessmentDetailState& state) {
  std::optional<std::string> imageId;
  // An image without an id is noted as an empty string, which still differs from no image at all.
  if (state.selectedImage) imageId = state.selectedImage->id.value_or("");
  if (measureBound_ && imageId == measuredImageId_) return;
  measureBound_ = true;
  measuredImageId_ = imageId;
  // Dropped before the view changes, so the chat cannot go on reading the previous image's
  // annotations. It stays empty when no image is selected.
  measureAnnotations_ = nullptr;
  if (!imageId) {
    measureTab_->setChild(*makeIconMessagePage("measure_select_image", "image", "Select an image to measure"));
    return;
  }
  ImageMeasurementViewOptions options;
  options.image = state.selectedImage;
  if (state.assessment) options.assessmentId = state.assessment->id;
  options.container = &container_;
  if (std::optional<std::string> units = effectiveUnitSystemFor(state.assessment.get(), userIn(container_))) {
    options.unitSystem = std::move(*units);
  }
  auto* view = Gtk::make_managed<ImageMeasurementView>(std::move(options));
  // Tied to the view and not to the screen, as the view may be replaced long before the screen
  // goes; the getter then gives none.
  measureAnnotations_ = trackedBy(*view, [view] { return view->getAnnotationsForChat(); });
  measureTab_->setChild(*view);
}

// Needs both a selected image and an assessment in `state`, as it reads through them without a
// test; bindDetailsPage has checked both. The callbacks that need the state read it again when
// they run, because `state` shows only what was current at the bind.
MainContentInputs AssessmentDetailScreen::mainContentInputs(const AssessmentDetailState& state) {
  const AssessmentImage& image = *state.selectedImage;
  const User* user = userIn(container_);
  const std::shared_ptr<User>* company = container_.read(companyProvider).value();
  MainContentInputs inputs;
  inputs.assessmentId = state.assessment->id.value_or("");
  inputs.images = state.images;
  inputs.selectedImage = state.selectedImage;
  inputs.damageItems = state.damageItems;
  inputs.selectedDamageItem = state.selectedDamageItem;
  inputs.title = mainContentTitle(image);
  inputs.isProcessing = isImageBeingAnalysed(state.processingStatus, image);
  inputs.readOnly = isSnapshot_;
  inputs.unitSystem = effectiveUnitSystemFor(state.assessment.get(), user);
  inputs.tax = effectiveTaxFor(state.assessment.get(), company ? company->get() : nullptr, user);
  inputs.onDamageTagSelected = [this](const std::shared_ptr<DamageItem>& tag) { selectDamageTag(tag); };
  inputs.onCustomerQuoteCreated = [this] { showCustomerQuotes(); };
  inputs.onQuoteRequested = [this] { showQuotes(); };
  inputs.onImageSelected = [this](const std::shared_ptr<AssessmentImage>& selected) {
    platform::spawn(scope_, controller().selectImage(selected));
  };
  inputs.onLineItemSelected = [this](const std::shared_ptr<LineItem>& item) {
    // Choosing a line item deselects the damage item.
    controller().selectDamageItem(nullptr);
    setSelection(SelectionType::lineItem, item);
  };
  // setSelection stores the line item it is given, so the held one is passed back in; otherwise a
  // mere change of kind would lose it. For the kind none it is dropped all the same.
  inputs.onSelectionTypeChanged = [this](SelectionType type) { setSelection(type, selectedLineItem_); };
  // The content hands over the function that ends its box mode. onNewDamageBox later passes it on
  // to the input dialog.
  inputs.onRegisterExitBoxMode = [this](std::function<void()> exit) { exitBoxModeCallback_ = std::move(exit); };
  inputs.onVerifyImage = [this] {
    const AssessmentDetailState& now = container_.read(assessmentDetailControllerProvider(assessmentId_));
    if (now.selectedImage) {
      dialogHandler_->showImageAuthenticityDialog(DataConverter::convertToImageData(*now.selectedImage),
                                                  now.selectedImage);
    }
  };
  // The callbacks below copy this helper, as they outlive the call that makes it. It finds the tag
  // among the damage items held at the time of the click, not those of the bind.
  const auto tagOf = [this](const std::shared_ptr<DamageItem>& item) {
    const AssessmentDetailState& now = container_.read(assessmentDetailControllerProvider(assessmentId_));
    return DataConverter::getSelectedDamageTag(item, now.damageItems);
  };
  inputs.onDamageTagDetails = [this, tagOf](const std::shared_ptr<DamageItem>& item) {
    if (std::optional<DamageTag> tag = tagOf(item)) dialogHandler_->showDamageDetailsDialog(*tag);
  };
  // The callbacks from here on change the assessment's data, so a snapshot goes without them.
  if (isSnapshot_) return inputs;
  inputs.onDamageTagEdit = [this, tagOf](const std::shared_ptr<DamageItem>& item) {
    std::optional<DamageTag> tag = tagOf(item);
    if (!tag) return;
    const AssessmentDetailState& now = container_.read(assessmentDetailControllerProvider(assessmentId_));
    dialogHandler_->showEditDamageItemDialog(
        now.damageItems, [] {}, *tag);
  };
  inputs.onDamageTagDelete = [this, tagOf](const std::shared_ptr<DamageItem>& item) {
    std::optional<DamageTag> tag = tagOf(item);
    if (!tag) return;
    const AssessmentDetailState& now = container_.read(assessmentDetailControllerProvider(assessmentId_));
    // Only the deletion of the selected item ends the selection. Called only while the screen lives: the handler
    // shows nothing after.
    const std::shared_ptr<DamageItem> selected = damageItemHandler_->getSelectedDamageItem();
    // Matches by pointer or by id. The test for an id keeps two items that both lack one from
    // passing as the same item: comparing their empty ids alone would say they are equal.
    const bool deletesSelected = selected && (selected == item || (selected->id && selected->id == item->id));
    dialogHandler_->showDeleteDamageItemDialog(
        now.damageItems,
        [this, deletesSelected] {
          if (deletesSelected) setSelection(SelectionType::none, nullptr);
        },
        *tag);
  };
  inputs.onDeleteLineItem = [this](const std::shared_ptr<LineItem>& item) {
    return deleteLineItem(*this, scope_.token(), item);
  };
  // The future goes back to the content, which sees the outcome. No rebuild is asked for here, as
  // a change of the line item tree reaches the screen through lineItems_.
  inputs.onAddLineItem = [this](LineItem item) { return lineItemHandler_->addLineItem(std::move(item)); };
  inputs.onAddChildLineItem = [this](LineItem item, std::shared_ptr<LineItem> parent) {
    return lineItemHandler_->addChildLineItem(std::move(item), std::move(parent));
  };
  // A copy of the handler: the grid's saves go on after the screen went.
  inputs.onUpdateLineItem = [handler = *lineItemHandler_](const std::shared_ptr<LineItem>& item,
                                                          const Json& changes) mutable {
    return handler.updateLineItem(item, changes);
  };
  inputs.onDamageItemChanged = [this](const std::shared_ptr<DamageItem>& item) {
    platform::spawn(scope_, damageItemHandler_->handleDamageItemChanged(item));
  };
  inputs.onNewDamageBox = [this](const Json& box) {
    std::vector<double> corners;
    for (const Json& value : box) {
      // Entries that are not numbers are passed over, so a box of 10, null and 30 gives the
      // corners 10 and 30.
      if (value.is_number()) corners.push_back(value.get<double>());
    }
    const AssessmentDetailState& now = container_.read(assessmentDetailControllerProvider(assessmentId_));
    dialogHandler_->showDamageItemInputDialog(std::move(corners), exitBoxModeCallback_, now.selectedImage);
  };
  return inputs;
}

// Static, with its data passed by value: a coroutine copies such parameters into its own frame, so
// they outlive the callback that started it. `self` is only a reference and may be used before the
// wait, or after it once the token shows that the screen is still there. The other static
// coroutines of this class follow the same rule.
platform::Future<void> AssessmentDetailScreen::updatedThenRebuilt(AssessmentDetailScreen& self,
                                                                  platform::CancellationToken token,
                                                                  std::shared_ptr<LineItem> item, Json patch) {
  platform::Future<void> updating = self.lineItemHandler_->updateLineItem(std::move(item), std::move(patch));
  // A failure goes on to the dialog, which stays open; nothing is rebuilt then.
  co_await updating;
  if (!token.isCancelled()) self.scheduleRebuild();
}

platform::Future<void> AssessmentDetailScreen::addedThenRebuilt(AssessmentDetailScreen& self,
                                                                platform::CancellationToken token, LineItem item,
                                                                std::shared_ptr<LineItem> parent) {
  platform::Future<void> adding = self.lineItemHandler_->addChildLineItem(std::move(item), std::move(parent));
  // A failed save is thrown again here, so the rebuild below is asked for only after a success.
  co_await adding;
  if (!token.isCancelled()) self.scheduleRebuild();
}

// Deletes the item and then ends the selection if that item is the selected one. The selection is
// read after the wait, so a line item chosen in the meantime stays selected. A failure leaves at
// the co_await and keeps the selection.
platform::Future<void> AssessmentDetailScreen::deleteLineItem(AssessmentDetailScreen& self,
                                                              platform::CancellationToken token,
                                                              std::shared_ptr<LineItem> item) {
  // `item` is copied and not moved, because its id is compared after the wait.
  platform::Future<void> deleting = self.lineItemHandler_->deleteLineItem(item);
  co_await deleting;
  if (token.isCancelled()) co_return;
  if (self.selectedLineItem_ && item && self.selectedLineItem_->id == item->id) {
    self.setSelection(SelectionType::none, nullptr);
  }
}

// Sets the kind and the line item together, so that the kind none never leaves a line item behind.
// A damage item is not stored here; callers that choose one select it in the controller first.
void AssessmentDetailScreen::setSelection(SelectionType type, std::shared_ptr<LineItem> item) {
  selectionType_ = type;
  selectedLineItem_ = type == SelectionType::none ? nullptr : std::move(item);
  scheduleRebuild();
}

// Selects the damage item behind a tag, which must not be null. If the item belongs to another
// image, that image has to be selected first: with image A open and an item of image B, the
// selection is cleared, B is selected, and finishTagSwitch then selects the item.
void AssessmentDetailScreen::selectDamageTag(const std::shared_ptr<DamageItem>& tag) {
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  std::shared_ptr<DamageItem> found;
  for (const auto& item : state.damageItems) {
    if (item && item->id == tag->id) found = item;
  }
  if (found && found->assessmentImage && state.selectedImage && found->assessmentImage->id != state.selectedImage->id) {
    // Starts out as the current image, so when the item's image is not in the list nothing is
    // switched and the item is selected in place.
    std::shared_ptr<AssessmentImage> image = state.selectedImage;
    for (const auto& candidate : state.images) {
      if (candidate && candidate->id == found->assessmentImage->id) image = candidate;
    }
    if (image != state.selectedImage) {
      // Closes the details for the time of the switch, so they do not show an item of the image
      // being left.
      setSelection(SelectionType::none, nullptr);
      platform::spawn(scope_, switchToTagImage(*this, scope_.token(), image, found));
      return;
    }
  }
  if (found) controller().selectDamageItem(found);
  setSelection(SelectionType::damageItem, nullptr);
}

// Waits until selectImage has finished, since the damage items are looked up again afterwards, and
// leaves the selection itself to a callback after the frame.
platform::Future<void> AssessmentDetailScreen::switchToTagImage(AssessmentDetailScreen& self,
                                                                platform::CancellationToken token,
                                                                std::shared_ptr<AssessmentImage> image,
                                                                std::shared_ptr<DamageItem> found) {
  platform::Future<void> selecting = self.controller().selectImage(std::move(image));
  co_await selecting;
  if (token.isCancelled()) co_return;
  // The callback refers to the screen by reference, which is why it is tied to the screen's scope.
  platform::runAfterFrame(self.scope_, [&self, found] { self.finishTagSwitch(found); });
}

void AssessmentDetailScreen::finishTagSwitch(const std::shared_ptr<DamageItem>& found) {
  // The image's data has arrived: its record of the damage item is the fresher one, when it is still there.
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  std::shared_ptr<DamageItem> item = found;
  for (const auto& candidate : state.damageItems) {
    if (candidate && candidate->id == found->id) item = candidate;
  }
  controller().selectDamageItem(item);
  setSelection(SelectionType::damageItem, nullptr);
}

Gtk::Widget* AssessmentDetailScreen::buildBottomBar() {
  return makeBottomTabBar(mobileTabController_, mobileWorkspaceTabs(frame_.hasTodos),
                          ThemeStyleProvider::currentTheme(), "mobile_tab_", "mobile_bottom_tab_bar");
}

Gtk::Widget* AssessmentDetailScreen::buildSnapshotStrip() { return makeSnapshotStrip(); }

// Repeats the first load from the record that the screen was opened with. The Retry button and the
// minimal header's refresh both use it, as there may be no loaded state to refresh yet.
void AssessmentDetailScreen::handleLoad() { platform::spawn(scope_, controller().loadAssessment(assessment_)); }

void AssessmentDetailScreen::handleRefresh() { platform::spawn(scope_, refreshWorkspace(*this, scope_.token())); }

platform::Future<void> AssessmentDetailScreen::refreshWorkspace(AssessmentDetailScreen& self,
                                                                platform::CancellationToken token) {
  platform::ProviderContainer& container = self.container_;
  const std::string id = self.assessmentId_;
  // The lambda captures nothing and takes what it needs as parameters. Parameters are copied into
  // the coroutine's frame, whereas captures would live in the lambda object, which is gone at the
  // end of this statement while the coroutine may still be waiting.
  platform::Future<void> attempt = [](platform::CancellationToken token, std::string id,
                                      platform::ProviderContainer& container) -> platform::Future<void> {
    // An edit committed as the focus left the grid for Refresh is saved first: a reload answered before its save
    // would show the value from before it.
    const std::shared_ptr<LineItemEditor::Queue> saves = container.notifier(lineItemEditorProvider(id)).queue();
    platform::Future<void> saving = saves->flush();
    co_await saving;
    // The waiting edits are flushed even if the screen goes meanwhile; the reload is then no
    // longer needed.
    if (token.isCancelled()) co_return;
    platform::Future<void> reloading = container.notifier(assessmentDetailControllerProvider(id)).refresh();
    co_await reloading;
    platform::Future<void> todos = container.notifier(assessmentTodosProvider(id)).refresh();
    co_await todos;
  }(token, std::move(id), container);
  // Receiving the exception as a value allows the alert to be awaited below, as co_await is not
  // permitted inside a catch block.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  const ExceptionText text = describeException(failure);
  logError("❌ _handleRefresh() error: " + text.text);
  // C++ exceptions carry no stack; the line keeps its place in the log with the error's type.
  logError("Stack trace: " + text.typeName);
  // The log entry is written in either case, but the alert needs the screen.
  if (token.isCancelled()) co_return;
  platform::Future<void> shown = showErrorAlertDialog(
      self, {.title = "Refresh Failed", .message = extractRunErrorMessage(failure), .name = "refresh_failed_dialog"});
  co_await shown;
}

void AssessmentDetailScreen::handleBack() { navigateBack(*this, kDashboardLocation); }

void AssessmentDetailScreen::handleRunDamageDetection() { handleRunFromMenu(std::nullopt); }

void AssessmentDetailScreen::handleRunFromMenu(std::optional<std::string> customPrompt) {
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider(assessmentId_));
  // Copied out of the state, because the run goes on after this method has returned and the state
  // may have been replaced by then.
  std::optional<std::string> category = state.assessment ? state.assessment->category : std::nullopt;
  platform::spawn(
      scope_, runAssessmentFromMenu(container_, *this, assessmentId_, std::move(category), std::move(customPrompt)));
}

void AssessmentDetailScreen::handleEditAssessment() {
  std::shared_ptr<Assessment> assessment =
      container_.read(assessmentDetailControllerProvider(assessmentId_)).assessment;
  // Before the record has loaded there is nothing to edit.
  if (!assessment) return;
  platform::spawn(scope_, editAssessment(*this, scope_.token(), std::move(assessment)));
}

// Opens the creation dialog on an existing assessment and refreshes the workspace after a save. A
// null result means that nothing was saved, so no reload follows.
platform::Future<void> AssessmentDetailScreen::editAssessment(AssessmentDetailScreen& self,
                                                              platform::CancellationToken token,
                                                              std::shared_ptr<Assessment> assessment) {
  platform::Future<std::shared_ptr<Assessment>> editing = AssessmentCreationDialog::show(
      self, self.container_, AssessmentCreationContext::standalone(), {}, std::move(assessment));
  const std::shared_ptr<Assessment> saved = co_await editing;
  if (token.isCancelled() || !saved) co_return;
  platform::Future<void> refreshing = refreshWorkspace(self, token);
  co_await refreshing;
}

void AssessmentDetailScreen::handleShowSnapshots() {
  std::shared_ptr<Assessment> assessment =
      container_.read(assessmentDetailControllerProvider(assessmentId_)).assessment;
  if (!assessment) return;
  platform::spawn(scope_, showSnapshots(*this, scope_.token(), std::move(assessment)));
}

platform::Future<void> AssessmentDetailScreen::showSnapshots(AssessmentDetailScreen& self,
                                                             platform::CancellationToken token,
                                                             std::shared_ptr<Assessment> assessment) {
  // Both change callbacks refresh without waiting, while the screen is there.
  const std::function<void()> reload = [&self, token] {
    // The token is tested before `self` is touched, in case the dialog reports a change after the
    // screen went.
    if (!token.isCancelled()) platform::spawn(self.scope_, self.controller().refresh());
  };
  platform::Future<void> showing = SnapshotsDialog::show(self, self.container_, std::move(assessment), reload, reload);
  co_await showing;
}

void AssessmentDetailScreen::handleGenerateReport() {
  // The assessment as it stands once the styles are in, else the one the route gave.
  platform::spawn(scope_, generateAssessmentReport(
                              *this, container_,
                              [this] {
                                std::shared_ptr<Assessment> assessment =
                                    container_.read(assessmentDetailControllerProvider(assessmentId_)).assessment;
                                return assessment ? assessment : assessment_;
                              },
                              scope_.token()));
}

void AssessmentDetailScreen::handleClearChat() {
  platform::spawn(scope_, clearAssessmentChat(*this, container_, assessmentId_, scope_.token()));
}

void AssessmentDetailScreen::openTodos(bool hasImages, bool isMobile, bool readOnly) {
  if (hasImages) {
    (isMobile ? mobileTabController_ : tabController_)->animateTo(1);
    return;
  }
  platform::spawn(scope_, showTodosDialog(*this, readOnly));
}

platform::Future<void> AssessmentDetailScreen::showTodosDialog(AssessmentDetailScreen& self, bool readOnly) {
  const std::string id = self.assessmentId_;
  // At most 920 by 760, and inside the window with a margin.
  Gtk::Overlay* overlay = detail::nearestOverlay(self);
  // An overlay 800 wide gives 752 and one 1200 wide stays at 920. Where no overlay is found the
  // result is 920 - 48 = 872.
  const int width = std::min(920, (overlay ? overlay->get_allocated_width() : 920) - 48);
  const int height = std::min(760, (overlay ? overlay->get_allocated_height() : 760) - 48);
  platform::ProviderContainer* container = &self.container_;
  // The builder catches the container, the id and the sizes, but not `self`, so building the card
  // does not depend on the screen.
  OverlayDialogBuilder<bool> builder = [container, id, readOnly, width, height](OverlayDialogComplete<bool> complete) {
    const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
    auto card = std::make_unique<DecoratedBox>(BoxDecoration{.color = scheme.surface, .radius = AppShape::smBorder});
    card->set_name("assessment_todos_dialog");
    card->set_orientation(Gtk::ORIENTATION_VERTICAL);
    // An overlay only 20 wide gives -28, which GTK does not accept as a size request; the lower
    // bound turns it into 0.
    card->set_size_request(std::max(width, 0), std::max(height, 0));
    auto* close = makeIconButton("assessment_todos_dialog_close", "close", "Close");
    close->set_halign(Gtk::ALIGN_END);
    close->signal_clicked().connect([complete] { complete(true); });
    card->pack_start(*close, Gtk::PACK_SHRINK);
    card->pack_start(*Gtk::make_managed<AssessmentTodosTab>(*container, id, readOnly), true, true);
    card->show_all();
    return card;
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(self, std::move(builder));
  // Only the closing matters here; the value the dialog answers with is not used.
  co_await shown;
}

void AssessmentDetailScreen::showQuotes() { showTab("Quote Requests"); }
void AssessmentDetailScreen::showCustomerQuotes() { showTab("Customer Quotes"); }

// Goes by the width of this moment, not by frame_, and finds the tab by its label. A label that
// the tab set lacks gives a negative index, and the current tab stays.
void AssessmentDetailScreen::showTab(const std::string& label) {
  const bool mobile = isMobileWidth(screenWidth(*this));
  const int index = workspaceTabIndex(label, mobile, showTodosTab_);
  if (index >= 0) (mobile ? mobileTabController_ : tabController_)->animateTo(index);
}

void AssessmentDetailScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  // Never rebuild inside a layout: a width of another class waits for after it.
  const double width = screenWidth(*this);
  // A width of 0 means it is not known yet and counts as wide, as in the first build. Scheduling
  // only on a change of class matters: a rebuild can bring on another allocation, so scheduling at
  // each one could go on without end.
  if (built_ && built_->isMobile != (width > 0 && isMobileWidth(width))) scheduleRebuild();
}

void AssessmentDetailScreen::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  // Made away from its window (a route page is), the first build took the desktop; a narrow window corrects that
  // before anything is drawn.
  const double width = screenWidth(*this);
  // Called directly, since a scheduled rebuild could come too late for the first draw. A width of
  // 0 says nothing about the class and leaves the build as it is.
  if (built_ && width > 0 && built_->isMobile != isMobileWidth(width)) rebuild();
}

// The first draw is what sets off the loading. That work waits until the frame is done, because
// widgets should not be changed while they are being drawn, and the flag keeps later repaints from
// starting it again.
bool AssessmentDetailScreen::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!firstFrameSeen_) {
    firstFrameSeen_ = true;
    platform::runAfterFrame(scope_, [this] { afterFirstFrame(); });
  }
  return Gtk::Box::on_draw(cr);
}

void AssessmentDetailScreen::on_style_updated() {
  Gtk::Box::on_style_updated();
  // GTK also reports style updates for changes of state or style class, so only another theme
  // sheet leads to a rebuild.
  if (built_ && ThemeStyleProvider::screenSheet() != builtSheet_) scheduleRebuild();
}

}  // namespace tessarel
