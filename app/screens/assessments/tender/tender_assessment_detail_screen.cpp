/*
 * Runs the tender workspace as a widget driven by controller state. State arrives in show(), which
 * reduces it to a Shape, rebuilds the frame when the shape differs and otherwise refreshes the
 * header, overview and chat in place. Commands go the other way: a callback spawns a coroutine on
 * scope_, which awaits a dialog or the controller and reports with a toast. After a wait the
 * coroutine tests its token before it touches the screen, because stop() cancels the scope once
 * the screen is gone. The heavy tabs belong to the screen and outlive its frames; the other pages
 * are made anew with the frame.
 */
#include "app/screens/assessments/tender/tender_assessment_detail_screen.h"

#include <cstdint>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/core/rbac_controller.h"
#include "app/core/record_permissions.h"
#include "app/core/route_paths.h"
#include "app/router/auth_router.h"
#include "app/screens/assessments/assessment_chat_clearing.h"
#include "app/screens/assessments/assessment_detail_screen.h"
#include "app/screens/assessments/details_content_rules.h"
#include "app/screens/assessments/handlers/line_item_handler.h"
#include "app/screens/assessments/quotes/customer_quotes_tab.h"
#include "app/screens/assessments/quotes/quote_requests_tab.h"
#include "app/screens/assessments/report_generation_options_dialog.h"
#include "app/screens/assessments/reports_tab.h"
#include "app/screens/assessments/tender/agent_instruction_dialog.h"
#include "app/screens/assessments/tender/agent_instruction_dispatch.h"
#include "app/screens/assessments/tender/estimation_tab.h"
#include "app/screens/assessments/tender/estimation_tab_rules.h"
#include "app/screens/assessments/tender/line_items_tab.h"
#include "app/screens/assessments/tender/material_list_tab.h"
#include "app/screens/assessments/tender/overview_tab.h"
#include "app/screens/assessments/tender/tender_action_texts.h"
#include "app/screens/assessments/tender/tender_header.h"
#include "app/screens/assessments/tender/tender_line_item_actions.h"
#include "app/screens/assessments/tender/widgets/documents/image_measurement_content.h"
#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"
#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"
#include "app/screens/assessments/widgets/run_menu/deferred_run_description.h"
#include "app/screens/assessments/widgets/run_menu/run_assessment_from_menu.h"
#include "app/screens/assessments/widgets/run_menu/run_detection_prompt_dialog.h"
#include "app/screens/assessments/widgets/snapshots/snapshots_dialog.h"
#include "app/screens/assessments/widgets/team/assessment_team_tab.h"
#include "app/screens/assessments/widgets/todos/assessment_todo_banner.h"
#include "app/screens/assessments/widgets/todos/assessment_todos_tab.h"
#include "app/screens/memory/memory_tab.h"
#include "app/services/chat/assessment_chat_citation.h"
#include "app/services/providers/agent_operations_controller.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/focused_clarification.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/measurement_requests.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/services/providers/workspace_requests.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/widgets/files/existing_file_source_actions.h"
#include "app/widgets/files/files_tab_view.h"
#include "app/widgets/layouts/page_app_bar.h"
#include "app/widgets/shared/assessment_creation_dialog.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/dropped_items.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/models/measurement_ref.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/tab_bar.h"
#include "shared/src/widgets/tab_controller.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

std::string failureText(const std::exception_ptr& failure) { return describeException(failure).text; }

// Called from within the attempt coroutines of the picker upload and the download, so the throw
// for a missing selector becomes a failure they report in a toast instead of leaving the command
// unhandled.
platform::FileSelectorClient& installedSelector() {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) throw std::logic_error("No file selection dialogs are installed");
  return *selector;
}

// The last segment of a path, as the supported types judge a file.
std::string fileNameOf(const std::string& path) {
  // "/home/a/Plan.pdf" gives "Plan.pdf"; a path without a slash is returned whole, and one that
  // ends in a slash gives an empty name.
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void goBack(Gtk::Widget& view) { navigateBack(view, kDashboardLocation); }

}  // namespace

// The id is taken from the assessment_ member and not from the parameter, which has been moved
// from by then. Members are initialised in the order of their declaration, so assessment_ has to
// stay declared before assessmentId_. A null assessment, or one without an id, leaves the id
// empty.
TenderAssessmentDetailScreen::TenderAssessmentDetailScreen(platform::ProviderContainer& container,
                                                           std::shared_ptr<Assessment> assessment, bool isSnapshot,
                                                           std::optional<AssessmentChatIntent> chatIntent)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessment_(std::move(assessment)),
      assessmentId_(assessment_ && assessment_->id ? *assessment_->id : std::string()),
      isSnapshot_(isSnapshot),
      chatIntent_(std::move(chatIntent)) {
  set_name("tender_assessment_detail_screen");
  // The overview and both tab controllers exist before any provider is bound, because the
  // callbacks below lead into show(), which uses them. The overview starts with empty inputs and
  // gets its real ones from updateOverview().
  overview_ = std::make_unique<OverviewTab>(OverviewTabInputs{});
  // The wide and the narrow layout have their own controllers, since the same index can stand for
  // different pages in the two. Both are replaced together in syncTabControllers() when the to-do
  // page comes or goes.
  tabController_ = std::make_shared<TabController>(TenderTabLayout{.narrow = false}.count());
  mobileTabController_ = std::make_shared<TabController>(TenderTabLayout{.narrow = true}.count());
  listenToTabs();
  // The tree stays loaded while the screen lives, so the line items and the start-up find it.
  lineItemTree_ = container_.listen(
      assessmentLineItemsProvider(assessmentId_),
      [](const platform::AsyncValue<LineItemsGroupedData>*, const platform::AsyncValue<LineItemsGroupedData>&) {});
  agentRunning_ =
      container_.listen(goAgentIsProcessingProvider(assessmentId_), [this](const bool* was, const bool& running) {
        // Only the step from running to not running reloads: a missing earlier value, or false
        // followed by false, does nothing. The run may have changed the measurements on show, and
        // reloadMeasurements() itself ignores the call when no image is being measured.
        if (was && *was && !running) reloadMeasurements();
        // Clearing the chat waits for the run.
        if (shape_ && shape_->page == Shape::Page::workspace) {
          // Whether the agent runs is not part of Shape, so no rebuild would follow from it. The
          // header is refreshed here directly to bring its canClearChat up to date; the status and
          // measuring pages have no header slot to refresh.
          updateHeader(container_.read(tenderAssessmentControllerProvider(assessmentId_)));
        }
      });
  platform::bindProvider(*this, container_, tenderAssessmentControllerProvider(assessmentId_),
                         [this](const TenderAssessmentState& state) { show(state); });
  platform::bindProvider(*this, container_, assessmentTodosProvider(assessmentId_),
                         [this](const platform::AsyncValue<AssessmentTodosState>&) {
                           show(container_.read(tenderAssessmentControllerProvider(assessmentId_)));
                         });
  // The cards and the chip paint theme colours of their own: a new theme builds them again.
  followScreenTheme(*this, [this, first = true](const ThemeData&) mutable {
    // The first report is for the theme the frame is already built with, so it is skipped. The
    // flag lives inside the closure, which is why the lambda is mutable.
    if (std::exchange(first, false)) return;
    // With no stored shape the comparison in show() cannot succeed, which forces a full
    // buildFrame() even though page, rights and layout are the same as before.
    shape_.reset();
    show(container_.read(tenderAssessmentControllerProvider(assessmentId_)));
  });
  // The intent first, then the load; both once the screen is on screen.
  platform::runAfterFrame(scope_, [this] { platform::spawn(scope_, startUp(*this, scope_.token())); });
  show_all();
}

TenderAssessmentDetailScreen::~TenderAssessmentDetailScreen() { stop(); }

// Reached both when the screen leaves its parent and from the destructor, so the cancelled scope
// doubles as the mark that this has already run. Cancelling comes first: from then on show()
// returns at once, and coroutines that resume find their token cancelled while the subscriptions
// are being closed.
void TenderAssessmentDetailScreen::stop() {
  if (scope_.isCancelled()) return;
  scope_.cancel();
  platform::unbindProviders(*this);
  lineItemTree_.close();
  agentRunning_.close();
  wideChanged_.disconnect();
  narrowChanged_.disconnect();
  chatHost_.deactivate();
}

void TenderAssessmentDetailScreen::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  // Being put into a container has no previous parent and passes through. Being taken out stops
  // the screen for good, since the scope is not renewed and the providers are not bound again; a
  // removed screen cannot be put back and must be replaced by a new one.
  if (previousParent && !get_parent()) stop();
}

// Static, with the token passed by value, so the coroutine can test whether the screen is still
// there without reading a member of it. After a wait, self may be used only once the token has
// been found not cancelled; the other coroutines of this class keep the same rule.
platform::Future<void> TenderAssessmentDetailScreen::startUp(TenderAssessmentDetailScreen& self,
                                                             platform::CancellationToken token) {
  // Applied before the load is started, so the focused question and the opened chat do not have to
  // wait for the assessment to arrive.
  self.applyChatIntent();
  platform::ProviderContainer& container = self.container_;
  const std::string id = self.assessmentId_;
  platform::Future<void> loading =
      container.notifier(tenderAssessmentControllerProvider(id)).loadAssessment(self.assessment_);
  co_await loading;
  if (token.isCancelled()) co_return;
  const bool hasFiles = !container.read(tenderAssessmentControllerProvider(id)).files.empty();
  // The files are looked at after the load, since before it the controller may not hold them yet.
  // When the rule says no, the screen keeps the tab it is on and the line items are not awaited.
  if (!waitsForLineItemsAtStart(hasFiles, self.chatIntent_)) co_return;
  platform::Future<LineItemsGroupedData> tree = container.future(assessmentLineItemsProvider(id));
  const LineItemsGroupedData data = co_await tree;
  // An empty tree leaves the user where they are; one line item is enough to move to the line
  // items page.
  if (token.isCancelled() || data.totalCount <= 0) co_return;
  self.moveTo(TenderPage::lineItems);
}

void TenderAssessmentDetailScreen::applyChatIntent() {
  if (!chatIntent_) return;
  // Question and chat are independent: an intent may focus a question without opening the chat, or
  // open the chat without a question.
  if (chatIntent_->questionId)
    container_.notifier(focusedClarificationProvider(assessmentId_)).focus(*chatIntent_->questionId);
  if (chatIntent_->openChat) revealChat();
}

void TenderAssessmentDetailScreen::revealChat() {
  if (isMobile(*this)) {
    // On a narrow screen the chat is a page of its own, so revealing it means a tab move. The
    // index is dereferenced unchecked, which relies on the narrow layout holding a chat page
    // whether or not to-dos are visible.
    mobileTabController_->animateTo(*currentLayout().indexOf(TenderPage::chat));
    return;
  }
  FloatingChatPanelController& panel = container_.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
}

// Watches for the width crossing between the narrow and the wide layout. Nothing happens before
// the first frame, while the layout still matches the shape on show, or when a rebuild is already
// waiting, so a drag that causes many allocations within a frame queues one rebuild.
void TenderAssessmentDetailScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (!shape_ || isMobile(*this) == shape_->mobile || rebuildQueued_) return;
  // Never rebuild inside a layout pass: the frame changes once this one is out.
  rebuildQueued_ = true;
  platform::runAfterFrame(scope_, [this] {
    // Cleared before show(), so an allocation caused by the rebuild itself can queue another one.
    // If the width has swung back meanwhile, the shape comes out equal and the frame is kept.
    rebuildQueued_ = false;
    show(container_.read(tenderAssessmentControllerProvider(assessmentId_)));
  });
}

// Collects the facts that decide which widgets exist, and nothing else. Whatever is added to Shape
// causes a full rebuild when it changes; a change that is left out reaches the screen only through
// updateHeader(), updateOverview() and the chat updates.
TenderAssessmentDetailScreen::Shape TenderAssessmentDetailScreen::shapeOf(const TenderAssessmentState& state) const {
  Shape shape;
  shape.mobile = isMobile(*this);
  // Measuring is tested first, so it wins over the other pages. The file's id goes into the shape,
  // which makes a move from one measured file to another rebuild the view, although the page kind
  // stays the same.
  if (isMeasuring(state)) {
    shape.page = Shape::Page::measuring;
    shape.measuredFileId = state.measurementFile->id.value_or("");
    return shape;
  }
  if (!state.assessment) {
    // The error counts only while there is no assessment. A failure that arrives after a
    // successful load therefore leaves the workspace standing instead of replacing it with the
    // error page.
    shape.page = state.error ? Shape::Page::error : Shape::Page::loading;
    return shape;
  }
  shape.page = Shape::Page::workspace;
  const std::shared_ptr<User> user = container_.read(signedInUserProvider);
  const TenderScreenAccess access =
      TenderScreenAccess::of(isSnapshot_, canEditAssessment(*state.assessment, user.get()),
                             container_.read(canEditAssessmentsProvider), !state.files.empty());
  shape.canEdit = access.canEdit;
  shape.chatAllowed = access.chatAllowed;
  const auto& todos = container_.read(assessmentTodosProvider(assessmentId_));
  // To-dos that failed to load or have not arrived yet give a null page and count as none, so the
  // to-do tab appears once a loaded state reports a total above 0.
  const AssessmentTodosState* page = todos.hasError() ? nullptr : todos.value();
  shape.todosVisible = page && page->allTotal > 0;
  return shape;
}

// The single entry for anything that changes: provider callbacks, the theme, a new width. The
// state is passed in, but shapeOf() also reads the user, the rights and the to-dos, so a caller
// whose own value is not in the state can simply hand over the current one.
void TenderAssessmentDetailScreen::show(const TenderAssessmentState& state) {
  if (scope_.isCancelled()) return;
  const Shape shape = shapeOf(state);
  if (!shape_ || !(*shape_ == shape)) {
    // Stored before the build, because buildFrame() and the functions below it read shape_ rather
    // than take the shape as an argument.
    shape_ = shape;
    buildFrame(state);
  } else if (shape.page == Shape::Page::workspace) {
    updateHeader(state);
  }
  if (shape.page == Shape::Page::workspace) {
    // These run after a rebuild as well as without one. They come after buildFrame(), since it may
    // replace the tab controllers and the embedded chat; a navigation followed earlier would move
    // a controller that is then thrown away.
    updateOverview(state);
    updateEmbeddedChat(state);
    followNavigation(state);
  }
  if (!chatSyncQueued_) {
    // Several state changes within a frame end in one sync. syncGlobalChat() reads the state again
    // when it runs, so the state of the last change is the one that counts, not the one that
    // queued it.
    chatSyncQueued_ = true;
    platform::runAfterFrame(scope_, [this] { syncGlobalChat(); });
  }
}

// Takes the pages the screen owns out of the frame, so that they survive when the frame's children
// are discarded. The three heavy tabs are null until the first workspace is built, and a page may
// be without a parent, hence both checks.
void TenderAssessmentDetailScreen::releaseKeptPages() {
  for (Gtk::Widget* kept : {static_cast<Gtk::Widget*>(overview_.get()), estimationTab_.get(), lineItemsTab_.get(),
                            materialListTab_.get()}) {
    if (kept && kept->get_parent()) kept->get_parent()->remove(*kept);
  }
}

// The order matters: the kept pages are detached first, then the children are discarded. The raw
// pointers into the old frame are cleared as well, so that functions such as reloadMeasurements(),
// updateEmbeddedChat() and updateHeader() see null and do nothing in a frame that has no such
// part.
void TenderAssessmentDetailScreen::buildFrame(const TenderAssessmentState& state) {
  releaseKeptPages();
  measurementContent_ = nullptr;
  embeddedChat_ = nullptr;
  discardChildren(*this);
  headerSlot_ = nullptr;
  header_ = nullptr;
  switch (shape_->page) {
    case Shape::Page::loading:
    case Shape::Page::error:
      buildStatusPage(state);
      break;
    case Shape::Page::measuring:
      buildMeasurementView(state);
      break;
    case Shape::Page::workspace:
      buildWorkspace(state);
      break;
  }
  show_all();
}

void TenderAssessmentDetailScreen::buildStatusPage(const TenderAssessmentState& state) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  TenderHeaderOptions header;
  header.onBack = [this] { goBack(*this); };
  // Loads again from the assessment the screen was opened with, unlike the workspace header, whose
  // refresh() reloads what is already loaded and then the to-dos as well.
  header.onRefresh = [this] {
    platform::spawn(scope_,
                    container_.notifier(tenderAssessmentControllerProvider(assessmentId_)).loadAssessment(assessment_));
  };
  header.container = &container_;
  header.mobile = shape_->mobile;
  pack_start(*Gtk::make_managed<TenderHeader>(std::move(header)), false, false);
  // Builds the loading page and returns; everything after this block belongs to the error page,
  // the only other shape that gets here.
  if (shape_->page == Shape::Page::loading) {
    auto* column = makeCentredColumn("tender_loading_page");
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    column->pack_start(*spinner, false, false);
    Gtk::Label* text = makeStyledLabel("Loading tender assessment...", theme.textTheme.bodyLarge,
                                       theme.colorScheme.onSurface, "tender_loading_text");
    text->set_margin_top(16);
    column->pack_start(*text, false, false);
    pack_start(*column, true, true);
    return;
  }
  auto* column = makeCentredColumn("tender_error_page");
  column->pack_start(*makeColoredIcon("error_outline", 64, theme.colorScheme.error), false, false);
  Gtk::Label* title = makeStyledLabel("Error loading assessment", theme.textTheme.headlineSmall,
                                      theme.colorScheme.onSurface, "tender_error_title");
  title->set_margin_top(16);
  column->pack_start(*title, false, false);
  Gtk::Label* detail = makeStyledLabel(state.error.value_or(""), theme.textTheme.bodyMedium,
                                       theme.colorScheme.onSurfaceVariant, "tender_error_text");
  detail->set_margin_top(8);
  detail->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*detail, false, false);
  Gtk::Button* back = makeRaisedButton("tender_error_back", "Back to Assessments");
  back->set_image_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_BUTTON);
  back->set_always_show_image(true);
  back->set_margin_top(24);
  back->set_halign(Gtk::ALIGN_CENTER);
  back->signal_clicked().connect([this] { goBack(*this); });
  column->pack_start(*back, false, false);
  pack_start(*column, true, true);
}

void TenderAssessmentDetailScreen::buildMeasurementView(const TenderAssessmentState& state) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->set_name("tender_measurement_bar");
  bar->set_margin_start(8);
  bar->set_margin_end(8);
  bar->set_margin_top(4);
  bar->set_margin_bottom(4);
  auto* close = Gtk::make_managed<Gtk::Button>();
  close->set_name("tender_close_measurement");
  close->set_relief(Gtk::RELIEF_NONE);
  close->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  nameIconControl(*close, "Close measurement");
  // The button changes only the controller's state. The frame is swapped when that state comes
  // back through show() and shapeOf() no longer finds a measurement, so the button's own handler
  // does not tear down the view it sits in.
  close->signal_clicked().connect(
      [this] { container_.notifier(tenderAssessmentControllerProvider(assessmentId_)).closeMeasurement(); });
  bar->pack_start(*close, false, false);
  Gtk::Label* title = makeStyledLabel(measurementTitle(state), theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                      "tender_measurement_title");
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_xalign(0);
  bar->pack_start(*title, true, true);
  pack_start(*bar, false, false);
  // Another file gets a fresh content.
  auto* content = Gtk::make_managed<ImageMeasurementContent>(ImageMeasurementContentOptions{
      .assessmentId = assessmentId_,
      .file = state.measurementFile,
      .unitSystem = effectiveUnitSystemFor(state.assessment.get(), container_.read(signedInUserProvider).get())
                        .value_or("metric"),
      .container = &container_});
  content->set_name("measure_" + shape_->measuredFileId + "_img");
  // Remembered so that reloadMeasurements() can refresh the view when an agent run ends.
  // buildFrame() clears it before the frame goes.
  measurementContent_ = content;
  pack_start(*content, true, true);
}

// Fills the frame from top to bottom: snapshot strip, header, to-do banner, pages and, when
// narrow, the tab bar. It expects a loaded assessment, which the workspace shape guarantees.
void TenderAssessmentDetailScreen::buildWorkspace(const TenderAssessmentState& state) {
  const std::shared_ptr<Assessment>& loaded = state.assessment;
  const std::shared_ptr<User> user = container_.read(signedInUserProvider);
  const auto& companyLoad = container_.read(companyProvider);
  // A company that is still loading, failed or is absent becomes null, and the tax is worked out
  // without it. The raw pointer is borrowed from the provider's value and is used up in the next
  // statement, so it must not be kept.
  const User* company = companyLoad.hasError() || !companyLoad.value() ? nullptr : companyLoad.value()->get();
  const EffectiveTax tax = effectiveTaxFor(loaded.get(), company, user.get());
  // Both syncs have to run before anything else is built: page() dereferences the heavy tabs, the
  // header takes the wide controller, and currentLayout() depends on the to-do flag that
  // syncTabControllers() sets.
  syncHeavyTabs({.canEdit = shape_->canEdit,
                 .taxName = tax.name,
                 .taxRate = tax.rate,
                 .unitSystem = effectiveUnitSystemFor(loaded.get(), user.get()).value_or("metric")});
  syncTabControllers(shape_->todosVisible);

  if (isSnapshot_) pack_start(*makeSnapshotStrip(), false, false);
  // A box of its own keeps the header's place at the top, so updateHeader() can swap the header
  // without touching the rest of the frame. It must exist before the call below, which returns at
  // once when the slot is null.
  headerSlot_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*headerSlot_, false, false);
  updateHeader(state);
  pack_start(*makeAssessmentTodoBanner(container_, assessmentId_, [this] { moveTo(TenderPage::todos); }), false, false);

  const TenderTabLayout layout = currentLayout();
  std::vector<Gtk::Widget*> pages;
  // The pages are gathered in the layout's order, because the controller's index picks the page by
  // position. Taking controller and pages from the same layout is what keeps a tab and its content
  // together.
  for (TenderPage each : layout.pages()) pages.push_back(&page(each));
  for (Gtk::Widget* shown : pages) shown->show_all();
  auto* view = Gtk::make_managed<TabPageView>(currentController(), pages);
  view->set_name("tender_pages");
  pack_start(*view, true, true);
  // A wide frame ends here, since its tabs are part of the header. The narrow one gets them as a
  // bar at the bottom, driven by the narrow controller, with its items in the same order as the
  // pages above.
  if (!shape_->mobile) return;

  std::vector<TabBarItem> items;
  for (TenderPage each : layout.pages()) items.push_back({narrowTabLabel(each), narrowTabIcon(each)});
  pack_start(*makeBottomTabBar(mobileTabController_, std::move(items), ThemeStyleProvider::currentTheme(),
                               "tender_mobile_tab_", "tender_mobile_tab_bar"),
             false, false);
}

// Returns a widget for the layout's page, of two kinds. Overview, estimation, line items and
// material list are members that move from frame to frame and keep their state; the others are
// managed widgets made on each call, which belong to the frame they are packed into and lose their
// state with it.
Gtk::Widget& TenderAssessmentDetailScreen::page(TenderPage page) {
  const std::shared_ptr<Assessment>& loaded =
      container_.read(tenderAssessmentControllerProvider(assessmentId_)).assessment;
  switch (page) {
    case TenderPage::overview:
      return *overview_;
    case TenderPage::estimation:
      return *estimationTab_;
    case TenderPage::lineItems:
      return *lineItemsTab_;
    case TenderPage::materialList:
      return *materialListTab_;
    case TenderPage::todos:
      // The last argument is the reverse of the edit right, so a user who may not edit gets the
      // page as read-only.
      return *Gtk::make_managed<AssessmentTodosTab>(container_, assessmentId_, !shape_->canEdit);
    case TenderPage::chat:
      return chatPage();
    case TenderPage::files: {
      auto* files = Gtk::make_managed<FilesTabView>(container_);
      files->bind(loaded, isSnapshot_);
      return *files;
    }
    case TenderPage::team: {
      auto* team = Gtk::make_managed<AssessmentTeamTab>(container_);
      team->bind(loaded);
      return *team;
    }
    case TenderPage::memory:
      return *Gtk::make_managed<MemoryTab>(container_, MemoryScope::assessment, assessmentId_, false);
    case TenderPage::reports:
      return *Gtk::make_managed<ReportsTab>(container_, loaded, !isSnapshot_);
    case TenderPage::quoteRequests:
      return *Gtk::make_managed<QuoteRequestsTab>(container_, assessmentId_, assessment_);
    // Leaves the switch to reach the return at the end, so that every path yields a widget. With
    // no default label, a compiler that checks enum switches can point out a page that was added
    // but not handled here.
    case TenderPage::customerQuotes:
      break;
  }
  return *Gtk::make_managed<CustomerQuotesTab>(container_, assessmentId_, assessment_);
}

Gtk::Widget& TenderAssessmentDetailScreen::chatPage() {
  // The placeholder has the same widget name as the real chat page. The right to chat is part of
  // Shape, so gaining it rebuilds the frame and puts the panel in the placeholder's place.
  if (!shape_->chatAllowed) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto* column = makeCentredColumn("tender_page_chat");
    column->pack_start(*makeStyledLabel("Upload files to start chatting", theme.textTheme.bodyMedium,
                                        theme.colorScheme.onSurface.withOpacity(0.6), "tender_chat_unavailable"),
                       false, false);
    return *column;
  }
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->set_name("tender_page_chat");
  auto* panel = Gtk::make_managed<FloatingChatPanel>(
      container_,
      FloatingChatPanelOptions{.embedded = true, .assetsDir = bundleAssetPath(""), .name = "tender_chat_panel"});
  page->pack_start(*panel, true, true);
  // An embedded panel has no window space of its own to measure, so it is told the size of the
  // page around it on each allocation. The captured panel is a child of this page and is packed
  // above, before the signal can report.
  page->signal_size_allocate().connect([panel](Gtk::Allocation& allocation) {
    panel->setAvailableSize(
        {static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())});
  });
  embeddedChat_ = panel;
  // A new panel has no conversation yet, while the adapter may be the same object as before the
  // rebuild. Without the reset, updateEmbeddedChat() would find the adapter unchanged and return,
  // and the new panel would stay empty.
  embeddedAdapter_.reset();
  updateEmbeddedChat(container_.read(tenderAssessmentControllerProvider(assessmentId_)));
  return *page;
}

// Remakes the estimation and line items tabs when the edit right, tax or unit system changes,
// since these are fixed in the inputs they are made with. For an equal key the existing tabs stay,
// and with them what the user did there. The extra test for the estimation tab covers the first
// call, when the key may equal the initial one although no tab exists.
void TenderAssessmentDetailScreen::syncHeavyTabs(const TenderHeavyTabsKey& key) {
  if (heavyTabsKey_ == key && estimationTab_) return;
  heavyTabsKey_ = key;
  ++heavyTabsMade_;
  // The frame may show the old ones; they go with it.
  releaseKeptPages();
  // The callbacks capture this without a guard, which holds because the screen owns the tabs. A
  // citation or download passes through the screen, as it may need another tab or the stored file.
  EstimationTabInputs estimation{.assessmentId = assessmentId_,
                                 .onDownloadFile =
                                     [this](std::shared_ptr<AssessmentFile> file) {
                                       if (file && file->id) downloadFile(*file->id);
                                     },
                                 .onJumpToCitation = [this](const LineItemCitation& cited) { jumpToCitation(cited); },
                                 .taxRate = key.taxRate,
                                 .taxName = key.taxName,
                                 .unitSystem = key.unitSystem,
                                 .readOnly = !key.canEdit};
  // Deleting is set for editors alone; for others the callback stays empty, in step with the
  // read-only flag that comes from the same key.
  if (key.canEdit)
    estimation.onDeleteLineItem = [this](const std::shared_ptr<LineItem>& item) { deleteLineItem(item); };
  estimationTab_ = std::make_unique<EstimationTab>(container_, std::move(estimation));
  LineItemsTabInputs lineItems{.assessmentId = assessmentId_,
                               .onShowQuotes = [this] { showQuotes(); },
                               .onShowCustomerQuotes = [this] { showCustomerQuotes(); },
                               .taxRate = key.taxRate,
                               .taxName = key.taxName,
                               .unitSystem = key.unitSystem,
                               .readOnly = !key.canEdit};
  lineItems.onJumpToMeasurement = [this](const MeasurementRef& reference, const std::set<std::string>& ids) {
    jumpToMeasurement(reference, ids);
  };
  lineItems.onJumpToCitation = [this](const LineItemCitation& citation) { jumpToCitation(citation); };
  if (key.canEdit) {
    lineItems.onDeleteLineItem = [this](const std::shared_ptr<LineItem>& item) { deleteLineItem(item); };
    // The unit system is copied into the closure, because key is a reference to the caller's
    // temporary and is gone by the time the button is pressed. A changed unit reaches these
    // callbacks by way of new tabs. The null parent asks for a top-level line item.
    lineItems.onAddLineItem = [this, unit = key.unitSystem] {
      addTenderLineItem(*this, container_, assessmentId_, unit, nullptr);
    };
    lineItems.onAddChildLineItem = [this, unit = key.unitSystem](const std::shared_ptr<LineItem>& parent) {
      addTenderLineItem(*this, container_, assessmentId_, unit, parent);
    };
    lineItems.onEditLineItem = [this, unit = key.unitSystem](const std::shared_ptr<LineItem>& item) {
      editTenderLineItem(*this, container_, assessmentId_, unit, item);
    };
  }
  lineItemsTab_ = std::make_unique<LineItemsTab>(container_, std::move(lineItems));
  // Nothing in the key goes into the material list, so it is made once and kept while the other
  // two tabs are replaced.
  if (!materialListTab_) {
    ++materialListsMade_;
    materialListTab_ = std::make_unique<MaterialListTab>(container_, assessmentId_);
  }
}

// A controller is made for a fixed number of pages, so when the to-do page comes or goes both are
// replaced, the one not on show included. Each new controller starts at the index that the old
// layout works out for it, which carries the user's place across the change.
void TenderAssessmentDetailScreen::syncTabControllers(bool todosVisible) {
  if (todosVisible == todosVisible_) return;
  const TenderTabLayout wide{.narrow = false, .todosVisible = todosVisible_};
  const TenderTabLayout narrow{.narrow = true, .todosVisible = todosVisible_};
  const int wideIndex = wide.indexAfterTodosChange(tabController_->index(), todosVisible);
  const int narrowIndex = narrow.indexAfterTodosChange(mobileTabController_->index(), todosVisible);
  wideChanged_.disconnect();
  narrowChanged_.disconnect();
  // Set before listenToTabs() connects the new controllers, because onTabChanged() uses it to turn
  // an index into a page. The old connections are cut above, so a late report from an old
  // controller is not read with the new layout.
  todosVisible_ = todosVisible;
  tabController_ = std::make_shared<TabController>(
      TenderTabLayout{.narrow = false, .todosVisible = todosVisible}.count(), wideIndex);
  mobileTabController_ = std::make_shared<TabController>(
      TenderTabLayout{.narrow = true, .todosVisible = todosVisible}.count(), narrowIndex);
  listenToTabs();
}

void TenderAssessmentDetailScreen::listenToTabs() {
  wideChanged_ = tabController_->signalChanged().connect([this] { onTabChanged(false); });
  narrowChanged_ = mobileTabController_->signalChanged().connect([this] { onTabChanged(true); });
}

void TenderAssessmentDetailScreen::onTabChanged(bool narrow) {
  // The layout follows the controller that reported and not the current width, because an index
  // must be read in the layout it was made for, also while the screen is changing between narrow
  // and wide.
  const std::shared_ptr<TabController>& controller = narrow ? mobileTabController_ : tabController_;
  // An animated move reports again when it ends.
  if (controller->isAnimating()) return;
  const TenderTabLayout layout{.narrow = narrow, .todosVisible = todosVisible_};
  // Pages without a recorded tab leave the controller's current tab as it was, so it continues to
  // name the last page that has one.
  if (const std::optional<std::int64_t> recorded = layout.recordedTab(controller->index())) {
    container_.notifier(tenderAssessmentControllerProvider(assessmentId_)).setCurrentTab(*recorded);
  }
}

TenderTabLayout TenderAssessmentDetailScreen::currentLayout() const {
  return {.narrow = isMobile(*this), .todosVisible = todosVisible_};
}

std::shared_ptr<TabController>& TenderAssessmentDetailScreen::currentController() {
  // Asks the same question as currentLayout(), so an index taken from that layout fits this
  // controller. The two have to change together, or moves would land on the wrong page.
  return isMobile(*this) ? mobileTabController_ : tabController_;
}

void TenderAssessmentDetailScreen::moveTo(TenderPage page) {
  // A page that the current layout does not hold is passed over silently. A jump to the to-dos,
  // for instance, does nothing once the to-do page is hidden.
  if (const std::optional<int> index = currentLayout().indexOf(page)) currentController()->animateTo(*index);
}

void TenderAssessmentDetailScreen::deleteLineItem(std::shared_ptr<LineItem> item) {
  // An item without an id cannot be named to the controller. Checking here lets the coroutine
  // dereference the id after its waits; it holds the item by shared pointer, so the item outlives
  // a rebuild of the tab.
  if (!item || !item->id) return;
  platform::spawn(scope_, runDeleteLineItem(*this, scope_.token(), std::move(item)));
}

platform::Future<void> TenderAssessmentDetailScreen::runDeleteLineItem(TenderAssessmentDetailScreen& self,
                                                                       platform::CancellationToken token,
                                                                       std::shared_ptr<LineItem> item) {
  platform::Future<bool> asking = confirm(self, {.title = "Delete Line Item",
                                                 .message = deleteLineItemQuestion(item->name),
                                                 .confirmLabel = "Delete",
                                                 .filledConfirm = true,
                                                 .name = "delete_line_item"});
  const bool confirmed = co_await asking;
  // Covers both a refusal and a screen that went away while the question was open; in either case
  // nothing is deleted.
  if (token.isCancelled() || !confirmed) co_return;
  platform::Future<void> deleting =
      self.container_.notifier(tenderAssessmentControllerProvider(self.assessmentId_)).deleteLineItem(*item->id);
  // The failure comes back as a value instead of being thrown, so success and failure share one
  // token check before either toast is shown on the screen.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  if (token.isCancelled()) co_return;
  if (failure) {
    showErrorToast(self, std::string(kLineItemDeleteFailedToastPrefix) + failureText(failure));
  } else {
    showInfoToast(self, kLineItemDeletedToast);
  }
}

void TenderAssessmentDetailScreen::jumpToMeasurement(const MeasurementRef& reference,
                                                     std::set<std::string> annotationIds) {
  // The controller is told which measurement to show before the tab moves, so the estimation page
  // is already directed at its target when it comes into view.
  container_.notifier(tenderAssessmentControllerProvider(assessmentId_))
      .jumpToMeasurement(reference, std::move(annotationIds));
  moveTo(TenderPage::estimation);
}

// First settles what the citation leads to, then acts on it in one switch. A citation that can be
// shown in the workspace is tried through the controller, and the outcome of that jump decides the
// action; any other is judged as a link. What cannot be opened ends in an error toast.
void TenderAssessmentDetailScreen::jumpToCitation(const LineItemCitation& citation) {
  TenderCitationAction action = TenderCitationAction::linkRefused;
  if (citationJumpsInWorkspace(citation)) {
    action = citationActionAfterJump(
        citation, container_.notifier(tenderAssessmentControllerProvider(assessmentId_)).jumpToCitation(citation));
  } else {
    action = citationLinkAction(citation);
  }
  switch (action) {
    case TenderCitationAction::showMeasure:
      moveTo(TenderPage::estimation);
      return;
    case TenderCitationAction::showLineItems:
      moveTo(TenderPage::lineItems);
      return;
    case TenderCitationAction::openFileById:
      // This action stands for a citation that names a file, so the id is dereferenced without a
      // check. It is trimmed and copied into a string, because the citation is a reference that
      // may be gone before the coroutine ends.
      platform::spawn(scope_, openFileCitation(*this, scope_.token(), std::string(trimText(*citation.fileId))));
      return;
    case TenderCitationAction::openLink:
      // Opening can still fail at this point. The action is then changed to linkRefused, so the
      // toast below tells of the refusal instead of wording meant for a link that opened.
      if (openExternalUrl(*this, *citation.sourceUrl)) return;
      action = TenderCitationAction::linkRefused;
      break;
    default:
      break;
  }
  showErrorToast(*this, citationToast(action));
}

platform::Future<void> TenderAssessmentDetailScreen::openFileCitation(TenderAssessmentDetailScreen& self,
                                                                      platform::CancellationToken token,
                                                                      std::string fileId) {
  // The lambda captures nothing and takes all it needs as parameters. Captures live in the
  // closure, a temporary that dies at the end of this statement, while parameters are copied into
  // the coroutine's own frame and last through its waits. The other inner attempts in this class
  // are built the same way.
  platform::Future<void> attempt = [](TenderAssessmentDetailScreen& self, platform::CancellationToken token,
                                      std::string fileId) -> platform::Future<void> {
    platform::Future<AssessmentFile> fetching = workspace_requests::fetchAssessmentFile(self.container_, fileId);
    auto file = std::make_shared<AssessmentFile>(co_await fetching);
    if (token.isCancelled()) co_return;
    // A record can exist without stored content. That is no exception, so it is reported here and
    // the attempt ends normally, which keeps the failure handling below from showing a second
    // toast.
    if (!hasStoredObject(*file)) {
      showErrorToast(self, citationToast(TenderCitationAction::fileUnavailable));
      co_return;
    }
    // The preview is pushed on the root navigator when there is one, and otherwise on the
    // navigator this screen belongs to.
    const platform::Navigator navigator = rootNavigatorContext().value_or(platform::Navigator::of(self));
    navigator.push(
        kFilePreviewLocation,
        platform::RoutePayloadMap{{"item", std::make_shared<FileViewerItem>(FileViewerItem::fromAssessmentFile(file))},
                                  {"assessmentId", self.assessmentId_}});
  }(self, token, fileId);
  // Cancellation is asked for as a returned failure, so leaving the screen during the fetch can be
  // told apart from a real error: it ends quietly, without log or toast.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure) || token.isCancelled()) co_return;
  logError("Failed to open file citation " + fileId + ": " + failureText(failure));
  showErrorToast(self, citationToast(TenderCitationAction::fileUnavailable));
}

void TenderAssessmentDetailScreen::regenerateSummary() {
  platform::spawn(scope_, runRegenerateSummary(*this, scope_.token()));
}

platform::Future<void> TenderAssessmentDetailScreen::runRegenerateSummary(TenderAssessmentDetailScreen& self,
                                                                          platform::CancellationToken token) {
  // The choice is cleared by the run, so it is read first.
  const ChatDeliverySelection delivery = self.container_.read(effectiveChatDeliveryProvider(self.assessmentId_));
  platform::Future<std::optional<AssessmentRunDispatch>> starting =
      self.container_.notifier(tenderAssessmentControllerProvider(self.assessmentId_)).regenerateSummary();
  const std::optional<AssessmentRunDispatch> dispatch = co_await starting;
  // Only a scheduled run gets a toast, since its start is not visible yet. An empty dispatch or a
  // run that starts at once passes without one.
  if (token.isCancelled() || !dispatch || !dispatch->isScheduled()) co_return;
  showInfoToast(self, summaryQueuedToast(delivery));
}

void TenderAssessmentDetailScreen::showQuotes() { moveTo(TenderPage::quoteRequests); }

void TenderAssessmentDetailScreen::showCustomerQuotes() { moveTo(TenderPage::customerQuotes); }

void TenderAssessmentDetailScreen::followNavigation(const TenderAssessmentState& state) {
  // The same state is shown many times over, so the tracker decides whether the request in it
  // still calls for a move. Without a target the user's own choice of tab stands.
  if (const std::optional<AssessmentNavTarget> target = navigation_.take(state.navigationRequest)) {
    currentController()->animateTo(currentLayout().indexFor(*target));
  }
}

void TenderAssessmentDetailScreen::syncGlobalChat() {
  // Cleared before the check for a cancelled scope and before the work, so a state change that
  // comes during the sync can queue the next one.
  chatSyncQueued_ = false;
  if (scope_.isCancelled()) return;
  const TenderAssessmentState& state = container_.read(tenderAssessmentControllerProvider(assessmentId_));
  // The chat beside the workspace needs the right to chat, a loaded assessment and a page that is
  // about it, so loading and error pages give the host a null adapter. shape_ is tested first, as
  // the terms after it dereference it.
  const bool available = shape_ && shape_->chatAllowed && state.assessment &&
                         (shape_->page == Shape::Page::workspace || shape_->page == Shape::Page::measuring);
  chatHost_.syncGlobalChat(available ? chatAdapter(state) : nullptr, isMobile(*this),
                           {.sessionKey = assessmentId_, .mode = ChatPanelMode::document});
}

void TenderAssessmentDetailScreen::updateEmbeddedChat(const TenderAssessmentState& state) {
  if (!embeddedChat_) return;
  // The narrow chat speaks about the previewed file while the Measure tab was the one chosen.
  std::shared_ptr<const AssessmentChatAdapter> adapter = chatAdapter(state);
  // Compares pointers, which works because chatAdapter() returns the same object while its context
  // is equal. Without this test each state change would set the conversation again on a panel that
  // already has it.
  if (adapter == embeddedAdapter_) return;
  embeddedAdapter_ = adapter;
  embeddedChat_->setConversation(assessmentId_, std::move(adapter));
}

std::shared_ptr<const AssessmentChatAdapter> TenderAssessmentDetailScreen::chatAdapter(
    const TenderAssessmentState& state) {
  const TenderChatContext context = TenderChatContext::of(state);
  // One adapter is kept and reused until the context changes, such as when another file or page is
  // previewed. The embedded panel relies on this identity to tell a new conversation context from
  // an old one.
  if (chatAdapter_ && chatAdapterContext_ == context) return chatAdapter_;
  chatAdapterContext_ = context;
  chatAdapter_ = std::make_shared<AssessmentChatAdapter>(AssessmentChatContext{.assessmentId = assessmentId_,
                                                                               .mode = ChatPanelMode::document,
                                                                               .assessmentFileId = context.fileId,
                                                                               .pageNumber = context.pageNumber},
                                                         &container_);
  return chatAdapter_;
}

// Makes a new header each time and swaps it inside the slot, so no part of the old one has to be
// brought up to date piece by piece. It needs shape_ to be current, which show() takes care of
// before the call.
void TenderAssessmentDetailScreen::updateHeader(const TenderAssessmentState& state) {
  if (!headerSlot_) return;
  const bool canEdit = shape_->canEdit;
  // Turns a command into an empty function for users without edit rights, so the right is tested
  // in one place and not at each assignment below.
  const auto mayEdit = [canEdit](std::function<void()> action) { return canEdit ? action : nullptr; };
  TenderHeaderOptions header;
  header.assessment = state.assessment;
  header.onBack = [this] { goBack(*this); };
  header.onRefresh = [this] { refresh(); };
  if (!shape_->mobile) {
    // Tabs go into the header in the wide layout alone; the narrow frame has its bar at the
    // bottom, and its header stays without a controller.
    header.tabController = tabController_;
    for (const std::string& label : currentLayout().labels()) header.tabs.push_back({label, {}});
  }
  if (state.assessment) {
    header.onRun = mayEdit([this] { runScopeGeneration(); });
    // A run counts as going on from the moment it is queued. An assessment without a status is
    // taken as not running, and the test for it guards the two dereferences.
    header.isRunning = state.assessment->status && (*state.assessment->status == ProcessingStatus::queued ||
                                                    *state.assessment->status == ProcessingStatus::inProgress);
    header.showRunBadge = state.hasIndexedFilesWithoutScope();
    // Run and retry lead to the same command: a retry also asks for the prompt and starts a new
    // run.
    header.onRetry = mayEdit([this] { runScopeGeneration(); });
    header.onGenerateReport = mayEdit([this] { generateReport(); });
    header.onEditAssessment = mayEdit([this] { editAssessment(); });
    if (!isSnapshot_) header.onShowSnapshots = [this] { showSnapshots(); };
  }
  // Clearing is held back while the agent works. The listener set up in the constructor calls this
  // function when that changes, so the button does not wait for the next change of the assessment.
  header.canClearChat = !container_.read(goAgentIsProcessingProvider(assessmentId_));
  if (shape_->mobile && shape_->chatAllowed) header.onClearChat = [this] { clearChat(); };
  header.container = &container_;
  header.mobile = shape_->mobile;
  discardChildren(*headerSlot_);
  header_ = Gtk::make_managed<TenderHeader>(std::move(header));
  headerSlot_->pack_start(*header_, false, false);
  headerSlot_->show_all();
}

// Gathers the whole input for the overview from the state and the user's rights and hands it over
// in one piece. Commands a user may not give are left empty, which is how the tab learns of the
// missing right.
void TenderAssessmentDetailScreen::updateOverview(const TenderAssessmentState& state) {
  const bool canEdit = shape_->canEdit;
  // Adapts a command that takes an id to a callback that gets a file. A null file or one without
  // an id is dropped. Passing the id makes the command look up the file again in the current
  // state, so a row drawn from older state cannot act on a file that is no longer there.
  const auto byId = [this](void (TenderAssessmentDetailScreen::*command)(const std::string&)) {
    return [this, command](const std::shared_ptr<AssessmentFile>& file) {
      if (file && file->id) (this->*command)(*file->id);
    };
  };
  TenderAssessmentController& controller = container_.notifier(tenderAssessmentControllerProvider(assessmentId_));
  OverviewTabInputs inputs;
  inputs.allFilesSummary = state.allFilesSummary;
  if (state.summaryRenderPayload) {
    // The tab gets a copy of its own behind a shared pointer, so the payload it renders does not
    // change or vanish when the controller's state is replaced.
    inputs.summaryRenderPayload = std::make_shared<const SummaryHtmlRenderPayload>(*state.summaryRenderPayload);
  }
  inputs.files = state.files;
  inputs.isSummaryGenerating = state.isSummaryGenerating;
  inputs.stage = lifecycleStageOf(state);
  inputs.onOpenFile = [this, &controller](std::shared_ptr<AssessmentFile> file) {
    controller.selectFile(std::move(file));
    moveTo(TenderPage::estimation);
  };
  // Opening and downloading stand outside the block for editors, so users who can only read the
  // assessment have them too.
  inputs.onDownloadFile = byId(&TenderAssessmentDetailScreen::downloadFile);
  if (canEdit) {
    inputs.onSummaryAnchoredEdit = [this](const AssessmentSummaryAnchoredEdit& edit) { editSummary(edit); };
    inputs.onDeleteFile = byId(&TenderAssessmentDetailScreen::deleteFile);
    inputs.onRetryIndex = byId(&TenderAssessmentDetailScreen::retryIndex);
    inputs.onUploadFiles = [this] { uploadFromPicker(); };
    inputs.onFilesDropped = [this](std::vector<std::string> paths) { uploadDropped(std::move(paths)); };
    inputs.onGenerateSummary = [this] { regenerateSummary(); };
    inputs.onRunAssessment = [this] {
      platform::spawn(scope_, runAssessmentFromMenu(container_, *this, assessmentId_,
                                                    assessment_ ? assessment_->category : std::nullopt));
    };
    inputs.onInstructAgent = [this] { instructAgent(); };
    // The ids already on the assessment go along to the source actions. The set is gathered again
    // on each update, so files added or deleted since are taken into account.
    std::set<std::string> held;
    for (const auto& file : state.files) {
      if (file && file->id) held.insert(*file->id);
    }
    inputs.sourceActions = existingFileSourceActions(
        std::move(held), [this](PickableFiles files) { attachExistingFiles(std::move(files)); }, container_, scope_);
  }
  overview_->update(std::move(inputs));
}

std::shared_ptr<AssessmentFile> TenderAssessmentDetailScreen::heldFile(const std::string& fileId) const {
  for (const auto& file : container_.read(tenderAssessmentControllerProvider(assessmentId_)).files) {
    // An absent id compares unequal to any string, so files without one are skipped. The result is
    // null when the file has left the state since the view was drawn, and the callers then do
    // nothing.
    if (file && file->id == fileId) return file;
  }
  return nullptr;
}

// Files.

void TenderAssessmentDetailScreen::uploadFromPicker() {
  // Holds back a second picker while one is open or its upload still runs. The flag is set before
  // the coroutine starts and cleared by runPickerUpload(). Dropped files do not look at it, so a
  // drop can upload alongside.
  if (isUploading_) return;
  isUploading_ = true;
  platform::spawn(scope_, runPickerUpload(*this, scope_.token()));
}

void TenderAssessmentDetailScreen::uploadDropped(std::vector<std::string> paths) {
  platform::spawn(scope_, runDropUpload(*this, scope_.token(), std::move(paths)));
}

void TenderAssessmentDetailScreen::downloadFile(const std::string& fileId) {
  std::shared_ptr<AssessmentFile> file = heldFile(fileId);
  // A file without a stored object has nothing to fetch. The coroutine relies on this test when it
  // dereferences the object for its bytes and content type.
  if (!file || !file->file) return;
  platform::spawn(scope_, runDownload(*this, scope_.token(), std::move(file)));
}

void TenderAssessmentDetailScreen::deleteFile(const std::string& fileId) {
  std::shared_ptr<AssessmentFile> file = heldFile(fileId);
  if (!file) return;
  TenderAssessmentController& controller = container_.notifier(tenderAssessmentControllerProvider(assessmentId_));
  // The text is made while the file is at hand and travels with the change, so runFileChange()
  // needs to know nothing about the file or about which command it reports on.
  const std::string done = fileDeletedToast(file->name);
  platform::spawn(scope_,
                  runFileChange(*this, scope_.token(), controller.deleteFile(file), done, kDeleteFailedToastPrefix));
}

void TenderAssessmentDetailScreen::retryIndex(const std::string& fileId) {
  std::shared_ptr<AssessmentFile> file = heldFile(fileId);
  if (!file) return;
  TenderAssessmentController& controller = container_.notifier(tenderAssessmentControllerProvider(assessmentId_));
  const std::string done = retryingIndexToast(file->name);
  platform::spawn(scope_,
                  runFileChange(*this, scope_.token(), controller.retryIndexFile(file), done, kRetryFailedToastPrefix));
}

platform::Future<void> TenderAssessmentDetailScreen::runPickerUpload(TenderAssessmentDetailScreen& self,
                                                                     platform::CancellationToken token) {
  platform::Future<void> attempt = [](TenderAssessmentDetailScreen& self,
                                      platform::CancellationToken token) -> platform::Future<void> {
    platform::Future<UploadFileFilterResult<PlatformFile>> picking =
        SupportedFilePicker::pickFiles(installedSelector());
    UploadFileFilterResult<PlatformFile> picked = co_await picking;
    if (token.isCancelled()) co_return;
    // Rejected files do not stop the rest: the user is warned about them, and those accepted are
    // still uploaded. If the picker yields no files at all, both tests fail and the command ends
    // without a message.
    if (!picked.rejected.empty()) showWarningToast(self, picked.rejectionMessage());
    if (!picked.accepted.empty()) {
      // Counted before the files are moved into the upload closure, since a moved-from list no
      // longer tells how many there were. The closure gives its files away when it is called, so
      // it is mutable and good for one call.
      const std::size_t count = picked.accepted.size();
      TenderAssessmentController& controller =
          self.container_.notifier(tenderAssessmentControllerProvider(self.assessmentId_));
      platform::Future<void> uploading =
          uploadWithProgress(self, token, count, [&controller, files = std::move(picked.accepted)]() mutable {
            return controller.uploadFiles(std::move(files));
          });
      co_await uploading;
    }
  }(self, token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled()) co_return;
  // Reached after success, failure and cancellation alike, so the picker can be opened again. Only
  // a screen that is gone skips it, because there is no member left to write to.
  self.isUploading_ = false;
  // A cancelled upload clears the flag above but is no error to the user. A real one is both shown
  // and passed to the central handler.
  if (failure && !platform::isCancellation(failure)) {
    showErrorToast(self, kUploadFailedToastPrefix + failureText(failure));
    CentralizedErrorHandler::instance().handleException(failure, kUploadFailedContext);
  }
}

platform::Future<void> TenderAssessmentDetailScreen::runDropUpload(TenderAssessmentDetailScreen& self,
                                                                   platform::CancellationToken token,
                                                                   std::vector<std::string> paths) {
  std::vector<DroppedItem> dropped;
  for (std::string& path : paths) dropped.push_back(DroppedItem::file(std::move(path)));
  // The dropped paths are expanded into the final list of files before the filter and the count,
  // so the progress text gives the number of files that are uploaded and not the number of items
  // dropped.
  platform::Future<std::vector<DroppedItem>> expanding = expandDroppedItems(std::move(dropped));
  std::vector<DroppedItem> files = co_await expanding;
  if (token.isCancelled()) co_return;
  // The supported types are judged by the file name alone, so each item is reduced to the last
  // part of its path first. As with the picker, rejected items cause a warning and the accepted
  // ones go on.
  UploadFileFilterResult<DroppedItem> filtered = SupportedFilePicker::filter<DroppedItem>(
      std::move(files), [](const DroppedItem& item) { return fileNameOf(item.path); });
  if (!filtered.rejected.empty()) showWarningToast(self, filtered.rejectionMessage());
  if (filtered.accepted.empty()) co_return;
  const std::size_t count = filtered.accepted.size();
  TenderAssessmentController& controller =
      self.container_.notifier(tenderAssessmentControllerProvider(self.assessmentId_));
  platform::Future<void> uploading =
      uploadWithProgress(self, token, count, [&controller, accepted = std::move(filtered.accepted)]() mutable {
        return controller.uploadXFiles(std::move(accepted));
      });
  // Failures from the upload are turned into a value here, since the progress step passes them on
  // to its caller. The screen, a cancellation and a real error are told apart before anything is
  // shown.
  const std::exception_ptr failure = co_await platform::failureOf(uploading, platform::Cancellation::returned);
  if (!failure || token.isCancelled() || platform::isCancellation(failure)) co_return;
  showErrorToast(self, kUploadFailedToastPrefix + failureText(failure));
  CentralizedErrorHandler::instance().handleException(failure, kUploadFailedContext);
}

platform::Future<void> TenderAssessmentDetailScreen::uploadWithProgress(
    TenderAssessmentDetailScreen& self, platform::CancellationToken token, std::size_t count,
    std::function<platform::Future<void>()> upload) {
  // The handle closes the dialog on every way out, also when the host went meanwhile.
  ProgressDialog progress = showProgressDialog(self, {.message = uploadingMessage(count), .name = "upload_progress"});
  // The upload starts once the dialog is up. If it fails, the wait throws out of this function:
  // the success toast is skipped, the dialog goes with its handle, and the caller reports the
  // error. The closure is a parameter by value, so it lives in this coroutine's frame as long as
  // the upload does.
  platform::Future<void> uploading = upload();
  co_await uploading;
  // Closed by hand on success, so the dialog is gone before the toast appears.
  progress.close();
  if (!token.isCancelled()) showInfoToast(self, uploadedToast(count));
}

platform::Future<void> TenderAssessmentDetailScreen::runDownload(TenderAssessmentDetailScreen& self,
                                                                 platform::CancellationToken token,
                                                                 std::shared_ptr<AssessmentFile> file) {
  platform::Future<void> attempt = [](std::shared_ptr<AssessmentFile> file,
                                      platform::CancellationToken token) -> platform::Future<void> {
    // The bytes are fetched in full before a place to save them is asked for, so a failed fetch
    // shows an error without a save dialog first.
    platform::Future<std::shared_ptr<const S3Object::Bytes>> loading = S3ObjectLoader::getBinary(file->file);
    const std::shared_ptr<const S3Object::Bytes> bytes = co_await loading;
    if (token.isCancelled()) co_return;
    // The loader's bytes are shared and constant, so they are copied into a vector that the save
    // can own. A missing name is passed as empty and a missing content type as the general binary
    // one. The result is dropped: a save that returns false without an exception gives no message.
    platform::Future<bool> saving =
        triggerBrowserDownload(installedSelector(), std::vector<std::uint8_t>(bytes->begin(), bytes->end()),
                               file->name.value_or(""), file->file->contentType.value_or(kDownloadFallbackContentType));
    (void)co_await saving;
  }(std::move(file), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure && !token.isCancelled() && !platform::isCancellation(failure)) {
    showErrorToast(self, kDownloadFailedToastPrefix + failureText(failure));
  }
}

platform::Future<void> TenderAssessmentDetailScreen::runFileChange(TenderAssessmentDetailScreen& self,
                                                                   platform::CancellationToken token,
                                                                   platform::Future<void> change, std::string done,
                                                                   std::string failedPrefix) {
  // Shared by deleting and index retries. The caller hands over the future of the change together
  // with both texts, so this function only waits and picks which text to show.
  const std::exception_ptr failure = co_await platform::failureOf(change);
  if (token.isCancelled()) co_return;
  if (failure) {
    showErrorToast(self, failedPrefix + failureText(failure));
  } else {
    showInfoToast(self, done);
  }
}

// The header's commands.

void TenderAssessmentDetailScreen::refresh() { platform::spawn(scope_, runRefresh(*this, scope_.token())); }

platform::Future<void> TenderAssessmentDetailScreen::runRefresh(TenderAssessmentDetailScreen& self,
                                                                platform::CancellationToken token) {
  // Shown before the work so that the press has a visible effect at once; a second toast tells how
  // it ended.
  showInfoToast(self, kRefreshingToast);
  platform::ProviderContainer& container = self.container_;
  const std::string id = self.assessmentId_;
  platform::Future<void> attempt = [](platform::CancellationToken token, std::string id,
                                      platform::ProviderContainer& container) -> platform::Future<void> {
    // The assessment is reloaded first and the to-dos after it. If the first fails, the to-dos are
    // not refreshed and the one failure stands for the whole refresh.
    platform::Future<void> reloading = container.notifier(tenderAssessmentControllerProvider(id)).refresh();
    co_await reloading;
    if (token.isCancelled()) co_return;
    platform::Future<void> todos = container.notifier(assessmentTodosProvider(id)).refresh();
    co_await todos;
  }(token, std::move(id), container);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    showErrorToast(self, kRefreshFailedToastPrefix + failureText(failure));
  } else {
    showInfoToast(self, kRefreshedToast);
  }
}

void TenderAssessmentDetailScreen::showSnapshots() {
  // Without a loaded assessment there is nothing to list snapshots of, so the command ends without
  // a message.
  if (!container_.read(tenderAssessmentControllerProvider(assessmentId_)).assessment) return;
  platform::spawn(scope_, runSnapshots(*this, scope_.token(), assessmentId_));
}

platform::Future<void> TenderAssessmentDetailScreen::runSnapshots(TenderAssessmentDetailScreen& self,
                                                                  platform::CancellationToken token,
                                                                  std::string assessmentId) {
  // Both change callbacks refresh without waiting, while the screen is there.
  const std::function<void()> reload = [&self, token, assessmentId] {
    // The dialog may still report a change when the screen has gone. The token is held by value
    // and tested first, because self is a reference and must not be touched after that.
    if (!token.isCancelled()) {
      platform::spawn(self.scope_,
                      self.container_.notifier(tenderAssessmentControllerProvider(assessmentId)).refresh());
    }
  };
  platform::Future<void> showing = SnapshotsDialog::show(
      self, self.container_, self.container_.read(tenderAssessmentControllerProvider(assessmentId)).assessment, reload,
      reload);
  co_await showing;
}

void TenderAssessmentDetailScreen::editAssessment() {
  if (!container_.read(tenderAssessmentControllerProvider(assessmentId_)).assessment) return;
  platform::spawn(scope_, runEdit(*this, scope_.token(), assessmentId_));
}

platform::Future<void> TenderAssessmentDetailScreen::runEdit(TenderAssessmentDetailScreen& self,
                                                             platform::CancellationToken token,
                                                             std::string assessmentId) {
  platform::Future<std::shared_ptr<Assessment>> editing =
      AssessmentCreationDialog::show(self, self.container_, AssessmentCreationContext::standalone(), {},
                                     self.container_.read(tenderAssessmentControllerProvider(assessmentId)).assessment);
  const std::shared_ptr<Assessment> saved = co_await editing;
  // No assessment comes back when the dialog is closed without saving, and the screen is left
  // alone. After a save the state is read anew through runRefresh(), with its toasts, instead of
  // taking over the returned object.
  if (token.isCancelled() || !saved) co_return;
  platform::Future<void> refreshing = runRefresh(self, token);
  co_await refreshing;
}

void TenderAssessmentDetailScreen::generateReport() {
  // The assessment is handed over as a function, so it is looked up when the report needs it and
  // reflects edits made while the options were open. Until one is loaded, the assessment the
  // screen was opened with stands in.
  platform::spawn(scope_, generateAssessmentReport(
                              *this, container_,
                              [this] {
                                std::shared_ptr<Assessment> loaded =
                                    container_.read(tenderAssessmentControllerProvider(assessmentId_)).assessment;
                                return loaded ? loaded : assessment_;
                              },
                              scope_.token()));
}

void TenderAssessmentDetailScreen::instructAgent() { platform::spawn(scope_, runInstruction(*this, scope_.token())); }

platform::Future<void> TenderAssessmentDetailScreen::runInstruction(TenderAssessmentDetailScreen& self,
                                                                    platform::CancellationToken token) {
  const std::string assessmentId = self.assessmentId_;
  platform::ProviderContainer& container = self.container_;
  // Read before the dialog opens, as the dialog takes it as an argument when it is made; indexing
  // that ends while the user types does not change it here.
  const bool indexPending = container.read(assessmentFileIndexPendingProvider(assessmentId));
  platform::Future<std::optional<std::string>> asking = AgentInstructionDialog::show(self, indexPending);
  const std::optional<std::string> text = co_await asking;
  // A dismissed dialog gives no text and an emptied one gives an empty text; neither is sent to
  // the agent.
  if (token.isCancelled() || !text || text->empty()) co_return;
  // The reply is followed in the chat panel.
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
  std::optional<ChatDeliverySelection> delivered;
  platform::Future<std::optional<ChatDeliverySelection>> attempt =
      [](std::string assessmentId, platform::ProviderContainer& container,
         std::optional<std::string> text) -> platform::Future<std::optional<ChatDeliverySelection>> {
    platform::Future<ChatDeliverySelection> dispatching = dispatchAgentInstruction(container, assessmentId, *text);
    co_return co_await dispatching;
  }(assessmentId, container, std::move(text));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // failureOf() waited for the attempt without consuming it, so its result can be taken here. The
  // value is set exactly when there is no failure, which is what the dereference for the success
  // toast relies on.
  if (!failure) delivered = attempt.get();
  if (failure && platform::isCancellation(failure)) co_return;
  // Logged before the token check, unlike the toast, so a failed instruction leaves a trace even
  // if the user has left the screen. It uses the local copy of the id and not the screen's member.
  if (failure) logError(kInstructionFailedLog + failureText(failure), {{"assessmentId", assessmentId}});
  if (token.isCancelled()) co_return;
  if (failure) {
    showErrorToast(self, kInstructionFailedToast);
  } else {
    showInfoToast(self, instructionDeliveredToast(*delivered));
  }
}

void TenderAssessmentDetailScreen::reloadMeasurements() {
  if (scope_.isCancelled() || !measurementContent_) return;
  // The content may exist before it has a view to refresh, for instance while it is still
  // preparing the image; then there is nothing out of date to reload.
  if (ImageMeasurementView* view = measurementContent_->measurementView()) platform::spawn(scope_, view->refresh());
}

void TenderAssessmentDetailScreen::attachExistingFiles(std::vector<std::shared_ptr<AssessmentFile>> files) {
  if (files.empty()) return;
  platform::spawn(scope_, runAttach(*this, scope_.token(), std::move(files)));
}

platform::Future<void> TenderAssessmentDetailScreen::runAttach(TenderAssessmentDetailScreen& self,
                                                               platform::CancellationToken token,
                                                               std::vector<std::shared_ptr<AssessmentFile>> files) {
  // Taken before the list is moved into the controller call, as the toast after the wait still
  // needs the number.
  const std::size_t count = files.size();
  platform::Future<void> attaching = self.container_.notifier(tenderAssessmentControllerProvider(self.assessmentId_))
                                         .attachExistingFiles(std::move(files));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(attaching));
  if (token.isCancelled()) co_return;
  if (failure) {
    // Logged only: the user is shown nothing for a failed attach.
    CentralizedErrorHandler::instance().handleException(failure, kAttachFailedContext);
  } else {
    showInfoToast(self, filesAddedToast(count));
  }
}

void TenderAssessmentDetailScreen::runScopeGeneration() {
  const std::shared_ptr<Assessment>& loaded =
      container_.read(tenderAssessmentControllerProvider(assessmentId_)).assessment;
  if (!loaded) {
    showErrorToast(*this, kAssessmentNotLoadedToast);
    return;
  }
  // The loaded assessment is a reference into the provider's state, which can change while the
  // prompt is open. Id and category are therefore copied into the coroutine's parameters now, and
  // the run uses the category from the moment of the press.
  platform::spawn(scope_, runScope(*this, scope_.token(), assessmentId_, loaded->category));
}

platform::Future<void> TenderAssessmentDetailScreen::runScope(TenderAssessmentDetailScreen& self,
                                                              platform::CancellationToken token,
                                                              std::string assessmentId,
                                                              std::optional<std::string> category) {
  platform::Future<std::optional<std::string>> asking = RunDetectionPromptDialog::show(self);
  const std::optional<std::string> prompt = co_await asking;
  // No prompt means that the dialog was dismissed and nothing runs. An empty prompt is a valid
  // answer: it is turned into no custom prompt further down, and the run goes ahead.
  if (token.isCancelled() || !prompt) co_return;
  logInfo(kScopeGenerationLogPrefix + *prompt, {{"assessmentId", assessmentId}});
  platform::ProviderContainer& container = self.container_;
  // When the run is to happen is settled before the start and kept in a local, because the choice
  // is cleared after the dispatch and the toast at the end still has to describe it.
  platform::Future<ChatDeliverySelection> choosing = container.future(assessmentRunDeliveryProvider(assessmentId));
  const ChatDeliverySelection delivery = co_await choosing;
  if (token.isCancelled()) co_return;
  platform::Future<AssessmentRunDispatch> attempt =
      [](platform::ProviderContainer& container, std::string assessmentId, ChatDeliverySelection delivery,
         std::optional<std::string> category,
         std::optional<std::string> prompt) -> platform::Future<AssessmentRunDispatch> {
    platform::Future<AssessmentRunDispatch> running =
        container.notifier(agentOperationsProvider).runAssessmentInChat(assessmentId, delivery, category, prompt);
    AssessmentRunDispatch dispatch = co_await running;
    // Cleared only once the run has been accepted. If the dispatch throws, this line is not
    // reached and the user's choice of delivery is still there for another try.
    container.notifier(chatDeliverySelectionControllerProvider(assessmentId)).clear();
    co_return dispatch;
  }(container, assessmentId, delivery, category, prompt->empty() ? std::nullopt : prompt);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    showErrorToast(self, kScopeGenerationFailedToastPrefix + failureText(failure));
    co_return;
  }
  // A reference into the attempt's result, valid because the attempt stays in this coroutine's
  // frame to the end. It is read after the failure branch has returned.
  const AssessmentRunDispatch& dispatch = attempt.get();
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
  showInfoToast(self, dispatch.isScheduled() ? kRunQueuedPrefix + describeDeferredRun(delivery)
                                             : std::string(kRunStartedMessage));
}

void TenderAssessmentDetailScreen::clearChat() {
  platform::spawn(scope_, clearAssessmentChat(*this, container_, assessmentId_, scope_.token()));
}

void TenderAssessmentDetailScreen::editSummary(const AssessmentSummaryAnchoredEdit& edit) {
  platform::spawn(scope_, runSummaryEdit(*this, scope_.token(), edit));
}

platform::Future<void> TenderAssessmentDetailScreen::runSummaryEdit(TenderAssessmentDetailScreen& self,
                                                                    platform::CancellationToken token,
                                                                    AssessmentSummaryAnchoredEdit edit) {
  platform::ProviderContainer& container = self.container_;
  const std::string id = self.assessmentId_;
  // While pinned, the chat carries the edit's constraints on every message and shows its chip.
  container.notifier(assessmentSummaryEditScopeProvider(id)).set(edit);
  self.revealChat();
  platform::Future<void> attempt = [](platform::ProviderContainer& container, std::string id,
                                      AssessmentSummaryAnchoredEdit edit) -> platform::Future<void> {
    // A message needs a session. The first edit on an assessment may find none, so one is opened
    // and awaited before sending; an existing session is reused.
    if (!container.read(goAgentSessionControllerProvider(id)).session) {
      platform::Future<void> opening = container.notifier(goAgentSessionControllerProvider(id)).initSession();
      co_await opening;
    }
    OutgoingMessageOptions options{
        .messageSubtype = std::string(kSummaryEditSubtype),
        .metadata = Json{{"assessment_id", id}, {"tool_constraints", edit.toolConstraints()}}};
    platform::Future<void> sending = container.notifier(goAgentSessionControllerProvider(id))
                                         .sendMessage(anchoredEditPrompt(edit.anchor(), summaryEditDocumentLabel(id),
                                                                         edit.instruction(), edit.selectedText()),
                                                      std::move(options));
    co_await sending;
  }(container, id, edit);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // After success the pin stays, so follow-up messages keep to the same passage. A cancelled send
  // leaves it as well, and only a real failure goes on to remove it.
  if (!failure || platform::isCancellation(failure)) co_return;
  // A newer edit keeps its pin.
  if (!token.isCancelled() &&
      isCurrentAssessmentSummaryEditScope(container.read(assessmentSummaryEditScopeProvider(id)), edit)) {
    container.notifier(assessmentSummaryEditScopeProvider(id)).set(std::nullopt);
  }
  // As with instructions, the failure is logged even when the screen has gone, while the toast
  // needs the screen. Container and id were copied out of self at the start, so this line does not
  // depend on it.
  logError(kSummaryEditFailedLog + failureText(failure), {{"assessmentId", id}});
  if (!token.isCancelled()) showErrorToast(self, kSummaryEditFailedToast);
}

}  // namespace tessarel
