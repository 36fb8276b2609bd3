/*
 * Shows a tender's files, the selected document and the line items in one of four layouts, chosen
 * from the selection, the number of files and the tab's width. User actions go to the tender
 * controller, and its state comes back through subscriptions that store it in members and queue
 * one rebuild. The rebuild updates the existing widgets while the layout still fits and replaces
 * them otherwise. Line items take a separate path: a new tree goes straight to the list or the
 * details panel. Deferred work runs under the tab's scope, which the destructor cancels.
 */
#include "app/screens/assessments/tender/estimation_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/separator.h>

#include <climits>
#include <utility>

#include "app/screens/assessments/details_content_rules.h"
#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/tender/tender_line_item_actions.h"
#include "app/screens/assessments/tender/widgets/documents/file_list_panel.h"
#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"
#include "app/screens/assessments/tender/widgets/documents/page_navigator.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/widgets/layouts/split_view.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/ellipsized_choices.h"

namespace tessarel {

namespace {

// The areas follow the order of kEstimationPanes, which has to match the order in which
// buildDesktopLayout hands over its widgets: navigator, viewer, line items.
std::vector<SplitArea> paneAreas() {
  std::vector<SplitArea> areas;
  for (const EstimationPaneWeights& pane : kEstimationPanes) areas.push_back({pane.flex, pane.minimum});
  return areas;
}

TenderAssessmentController& controllerOf(platform::ProviderContainer& container, const std::string& assessmentId) {
  return container.notifier(tenderAssessmentControllerProvider(assessmentId));
}

// Wraps the selection in the same type as the file list; no selection gives an empty list, which
// selectedFile() turns back into a null pointer.
EstimationFiles selectedOf(const TenderAssessmentState& state) {
  std::vector<std::shared_ptr<AssessmentFile>> one;
  if (state.selectedFile) one.push_back(state.selectedFile);
  return estimationFilesOf(std::move(one));
}

// The tree is reloaded through the workspace's controller, which outlives the tab.
platform::Future<void> reloadTree(platform::ProviderContainer& container, std::string assessmentId, bool moved) {
  // A refresh that fails throws out of the await below, so no change is announced for a tree that
  // was not reloaded.
  platform::Future<void> reloading = controllerOf(container, assessmentId).refreshLineItems();
  co_await reloading;
  // Deleted items arrive with moved false and flag the assessment lists as well; other changes
  // from the list arrive with moved true and flag nothing extra.
  if (moved) {
    notifyLineItemsChanged(container, {});
  } else {
    notifyLineItemsChanged(container, {.assessmentLists = true});
  }
}

}  // namespace

// The page tracker reads the member inputs_, because the parameter has been moved from by then.
// Values delivered while the subscriptions are being set up only fill the members:
// selectionChanged does nothing until built_ is set, and the rebuild at the end makes the first
// layout from all of them.
EstimationTab::EstimationTab(platform::ProviderContainer& container, EstimationTabInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      inputs_(std::move(inputs)),
      splitController_(std::make_shared<SplitViewController>(paneAreas())),
      pages_(controllerOf(container, inputs_.assessmentId).current().selectedFile) {
  set_name("estimation_tab");
  const auto tender = tenderAssessmentControllerProvider(inputs_.assessmentId);
  selectedSubscription_ =
      container_.selectWithCurrent(tender, selectedOf, [this](const EstimationFiles*, const EstimationFiles& next) {
        selected_ = next;
        // Runs before the rebuild is queued, because navigatorInputs takes the page count and
        // sheet names from pages_.
        pages_.followSelectedFile(selectedFile());
        selectionChanged();
      });
  pageSubscription_ = container_.selectWithCurrent(
      tender, [](const TenderAssessmentState& state) { return state.selectedPage; },
      [this](const std::int64_t*, const std::int64_t& next) {
        selectedPage_ = next;
        selectionChanged();
      });
  filesSubscription_ = container_.selectWithCurrent(
      tender, [](const TenderAssessmentState& state) { return estimationFilesOf(state.files); },
      [this](const EstimationFiles*, const EstimationFiles& next) {
        files_ = next;
        selectionChanged();
      });
  // While the tree loads or after it failed the list is empty: its empty state shows.
  platform::bindProvider(*this, container_, assessmentLineItemsProvider(inputs_.assessmentId),
                         [this](const platform::AsyncValue<LineItemsGroupedData>& tree) {
                           roots_ = tree.value() ? tree.value()->allItems : std::vector<std::shared_ptr<LineItem>>{};
                           applyLineItems();
                         });
  // Applies the current roots_ again when only the version changes and no new tree has arrived.
  platform::bindProvider(*this, container_, lineItemsVersionProvider, [this](const int&) { applyLineItems(); });
  // Called directly rather than queued, so the tab has its content when the constructor returns.
  rebuild();
}

EstimationTab::~EstimationTab() {
  // Queued rebuilds and panel switches capture this, and runUpdate checks this scope's token
  // before it touches the tab, so the scope is cancelled first. The subscriptions closed next
  // capture this too.
  scope_.cancel();
  selectedSubscription_.close();
  pageSubscription_.close();
  filesSubscription_.close();
}

const std::shared_ptr<AssessmentFile>& EstimationTab::selectedFile() const {
  // The function returns a reference, so the empty case needs a null pointer that outlives the
  // call. In the other case the reference points into selected_ and lasts only until the next
  // selection replaces it; copy it to keep the file.
  static const std::shared_ptr<AssessmentFile> kNone;
  return selected_.files.empty() ? kNone : selected_.files.front();
}

std::optional<std::string> EstimationTab::selectedFileId() const {
  const std::shared_ptr<AssessmentFile>& file = selectedFile();
  // No selected file and a selected file without an id both give nullopt.
  return file ? file->id : std::nullopt;
}

void EstimationTab::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  width_ = allocation.get_width();
  // A new width inside the same view changes nothing here; only a width that leads to another view
  // queues a rebuild. view_ is compared only once a layout has been built.
  if (built_ && !rebuildPending_ &&
      estimationTabView(selectedFile() != nullptr, files_.files.size(), width_) != view_) {
    // Not while the toolkit lays this out.
    rebuildPending_ = true;
    platform::runLater(scope_, [this] { rebuild(); });
  }
}

void EstimationTab::selectionChanged() {
  // A rebuild already queued reads the members when it runs, so it picks up this change as well.
  if (!built_ || rebuildPending_) return;
  // The selections of one change (another file and its first page) rebuild once.
  rebuildPending_ = true;
  platform::runLater(scope_, [this] { rebuild(); });
}

void EstimationTab::rebuild() {
  // Cleared before the work, so a change reported while the parts are updated or built can queue
  // another rebuild.
  rebuildPending_ = false;
  ++rebuilds_;
  // Before the first layout the width is unbounded.
  const int width = width_ > 0 ? width_ : INT_MAX;
  const EstimationTabView view = estimationTabView(selectedFile() != nullptr, files_.files.size(), width);
  const bool selectorWanted = view == EstimationTabView::mobile && estimationShowsFileSelector(files_.files.size());
  // The view alone is not enough: in the mobile layout a change in the number of files can add or
  // remove the selector while the view stays mobile. If both still match, the widgets are kept and
  // only their inputs are renewed.
  if (built_ && view == view_ && selectorWanted == (fileSelector_ != nullptr)) {
    updateParts();
    return;
  }
  // Set before build(), which switches on it, as does the updateParts call made while the selector
  // is being filled.
  view_ = view;
  built_ = true;
  build();
}

void EstimationTab::build() {
  // The members cleared below point at widgets of the discarded tree. All are reset because a
  // layout sets only the ones it uses, and the other methods take null to mean that the part is
  // not on screen. detailItem_ is left alone, so open details come back when the desktop layout is
  // built again.
  discardChildren(*this);
  fileList_ = nullptr;
  navigator_ = nullptr;
  viewer_ = nullptr;
  fileSelector_ = nullptr;
  lineItemsPane_ = nullptr;
  lineItemsTitle_ = nullptr;
  list_ = nullptr;
  details_ = nullptr;
  Gtk::Widget* content = nullptr;
  switch (view_) {
    case EstimationTabView::noFile:
      content = buildNoFileSelected();
      break;
    case EstimationTabView::fileList:
      content = buildFileList();
      break;
    case EstimationTabView::desktop:
      content = buildDesktopLayout();
      break;
    case EstimationTabView::mobile:
      content = buildMobileLayout();
      break;
  }
  pack_start(*content, true, true);
  show_all();
}

Gtk::Widget* EstimationTab::buildNoFileSelected() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = makeCentredColumn("estimation_tab_no_file");
  column->set_spacing(12);
  column->pack_start(*makeColoredIcon("description", 48, theme.colorScheme.primary), false, false);
  column->pack_start(*makeStyledLabel(kNoFileSelectedTitle, theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                      "estimation_tab_no_file_title"),
                     false, false);
  column->pack_start(*makeStyledLabel(kNoFileSelectedText, theme.textTheme.bodyMedium,
                                      theme.colorScheme.onSurfaceVariant, "estimation_tab_no_file_text"),
                     false, false);
  return column;
}

namespace {

// Serves both the file list and the page navigator, so the two offer the same actions. Selecting
// and deleting capture the id by value and the container by reference, so the container has to
// outlive the panel.
FileListPanelInputs fileListInputs(EstimationTab& tab, platform::ProviderContainer& container,
                                   const EstimationTabInputs& inputs, const EstimationFiles& files) {
  FileListPanelInputs panel{.files = files.files, .title = kEstimationFilesTitle};
  const std::string id = inputs.assessmentId;
  panel.onFileSelected = [&container, id](std::shared_ptr<AssessmentFile> file) {
    controllerOf(container, id).selectFile(std::move(file));
  };
  panel.onFileDownload = inputs.onDownloadFile;
  // In read-only mode the delete callback stays empty.
  if (!inputs.readOnly) {
    // The controller reports a failed delete itself.
    panel.onFileDelete = [&tab, &container, id](std::shared_ptr<AssessmentFile> file) {
      // failureOf turns an exception into a plain result that is dropped here, so the spawned work
      // does not fail a second time.
      platform::spawn(platform::widgetScope(tab),
                      platform::failureOf(controllerOf(container, id).deleteFile(std::move(file))));
    };
  }
  return panel;
}

}  // namespace

Gtk::Widget* EstimationTab::buildFileList() {
  fileList_ = Gtk::make_managed<FileListPanel>(fileListInputs(*this, container_, inputs_, files_));
  fileList_->set_name("estimation_tab_files");
  return fileList_;
}

PageNavigatorInputs EstimationTab::navigatorInputs() {
  PageNavigatorInputs navigation{.file = selectedFile(),
                                 .files = files_.files,
                                 .selectedPage = static_cast<int>(selectedPage_),
                                 .totalPages = static_cast<int>(pages_.totalPages()),
                                 .sheetNames = pages_.sheetNames()};
  // Only the three callbacks are used; the files and title in this value are ignored.
  FileListPanelInputs actions = fileListInputs(*this, container_, inputs_, files_);
  navigation.onFileSelected = actions.onFileSelected;
  navigation.onFileDelete = actions.onFileDelete;
  navigation.onFileDownload = actions.onFileDownload;
  navigation.onPageSelected = [this](int page) { controllerOf(container_, inputs_.assessmentId).selectPage(page); };
  return navigation;
}

// The measurement callback asks for the selected file when it runs, not when the options are made.
// A page chosen in the viewer goes to the controller and returns through pageSubscription_, so
// selectedPage_ has a single source.
FileViewer::Options EstimationTab::viewerOptions() {
  return FileViewer::assessmentFile(
      inputs_.assessmentId, static_cast<int>(selectedPage_), selectedFile(),
      [this] {
        if (const std::shared_ptr<AssessmentFile>& file = selectedFile()) {
          controllerOf(container_, inputs_.assessmentId).openMeasurement(file);
        }
      },
      [this](int page) { controllerOf(container_, inputs_.assessmentId).selectPage(page); },
      [this](const std::vector<std::string>& names) { sheetNamesReported(names); },
      [this](int count) { totalPagesReported(count); });
}

Gtk::Widget* EstimationTab::buildDesktopLayout() {
  navigator_ = Gtk::make_managed<PageNavigator>(navigatorInputs());
  navigator_->set_name("estimation_tab_navigator");
  Gtk::Widget* viewer = buildViewer();
  lineItemsPane_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  lineItemsPane_->set_name("estimation_tab_line_items");
  // Needs lineItemsPane_ to be set already; with a null pane it returns without building anything.
  showLineItemsPanel();
  // The split controller belongs to the tab, so a desktop layout built again uses the same one as
  // before.
  auto* split =
      Gtk::make_managed<SplitView>(splitController_, std::vector<Gtk::Widget*>{navigator_, viewer, lineItemsPane_},
                                   ThemeStyleProvider::currentTheme().colorScheme);
  split->set_name("estimation_tab_split");
  return split;
}

Gtk::Widget* EstimationTab::buildViewer() {
  viewer_ = Gtk::make_managed<FileViewer>(viewerOptions());
  return viewer_;
}

Gtk::Widget* EstimationTab::buildMobileLayout() {
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->set_name("estimation_tab_mobile");
  overlay->add(*buildViewer());
  // The same test as selectorWanted in rebuild(). If the two differed, the check there would never
  // match and each change would replace the whole layout, viewer included.
  if (estimationShowsFileSelector(files_.files.size())) {
    buildFileSelector();
    overlay->add_overlay(*fileSelector_);
  }
  return overlay;
}

void EstimationTab::buildFileSelector() {
  fileSelector_ = Gtk::make_managed<Gtk::ComboBoxText>();
  fileSelector_->set_name("estimation_tab_file_selector");
  fileSelector_->property_margin() = 12;
  fileSelector_->set_valign(Gtk::ALIGN_START);
  fileSelector_->set_halign(Gtk::ALIGN_FILL);
  fileSelector_->set_opacity(0.92);
  ellipsizeChoices(*fileSelector_);
  fileSelector_->signal_changed().connect([this] {
    // Clearing and refilling the box also emits this signal; without the flag, updateParts would
    // send selections to the controller that the user never made.
    if (selectorFilling_) return;
    std::shared_ptr<AssessmentFile> file = estimationFileForSelectorValue(files_.files, fileSelector_->get_active_id());
    // A value that matches no file yields null and leaves the selection as it is.
    if (file) controllerOf(container_, inputs_.assessmentId).selectFile(std::move(file));
  });
  // Fills the entries the way later updates do. view_ is already mobile and the viewer exists, so
  // this also hands the viewer its options again.
  updateParts();
}

// Renews the inputs of the widgets on screen without replacing them. The null checks let desktop
// and mobile share one path: only desktop has the navigator, and only mobile can have the
// selector.
void EstimationTab::updateParts() {
  switch (view_) {
    case EstimationTabView::noFile:
      return;
    case EstimationTabView::fileList:
      if (fileList_) fileList_->update(fileListInputs(*this, container_, inputs_, files_));
      return;
    case EstimationTabView::desktop:
    case EstimationTabView::mobile:
      break;
  }
  if (navigator_) navigator_->update(navigatorInputs());
  if (viewer_) viewer_->update(viewerOptions());
  if (fileSelector_) {
    selectorFilling_ = true;
    fileSelector_->remove_all();
    for (const auto& file : files_.files) {
      if (file) fileSelector_->append(file->id.value_or(""), estimationFileLabel(*file));
    }
    // Restores the choice that remove_all dropped, still under the flag so that the handler
    // ignores it.
    fileSelector_->set_active_id(selectedFileId().value_or(""));
    selectorFilling_ = false;
  }
}

void EstimationTab::totalPagesReported(int count) {
  // The count is stored with the id of the file selected now. Only the navigator is refreshed: the
  // viewer made the report, and in the mobile layout the count is just kept.
  pages_.reportTotalPages(count, selectedFileId());
  if (navigator_) navigator_->update(navigatorInputs());
}

void EstimationTab::sheetNamesReported(const std::vector<std::string>& names) {
  pages_.reportSheetNames(names, selectedFileId());
  if (navigator_) navigator_->update(navigatorInputs());
}

// Fills the pane with the list when detailItem_ is null and with that item's details otherwise. To
// switch, set or clear detailItem_ and call this again; outside the desktop layout there is no
// pane and it does nothing.
void EstimationTab::showLineItemsPanel() {
  if (!lineItemsPane_) return;
  // The list, title and details pointers refer to children of the pane, so they are reset together
  // with it.
  discardChildren(*lineItemsPane_);
  list_ = nullptr;
  details_ = nullptr;
  lineItemsTitle_ = nullptr;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  TextStyle titleStyle = theme.textTheme.titleSmall;
  titleStyle.fontWeight = 600;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_name("estimation_tab_line_items_header");
  header->property_margin() = 8;
  lineItemsPane_->pack_start(*header, false, false);
  lineItemsPane_->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);

  if (!detailItem_) {
    header->pack_start(*makeColoredIcon("list_alt", 20, theme.colorScheme.primary), false, false);
    lineItemsTitle_ = makeStyledLabel(estimationLineItemsTitle(roots_.size()), titleStyle, theme.colorScheme.onSurface,
                                      "estimation_tab_line_items_title");
    header->pack_start(*lineItemsTitle_, false, false);
    Gtk::Button* add = makeIconButton("estimation_tab_add", "add", "Add line item");
    add->set_sensitive(!inputs_.readOnly);
    add->signal_clicked().connect([this] { addLineItem(); });
    header->pack_end(*add, false, false);

    HierarchicalLineItemsListOptions options{.readOnly = inputs_.readOnly,
                                             .emptyTitle = std::string(kNoLineItemsTitle),
                                             .emptySubtitle = std::string(kNoLineItemsText)};
    options.onDetails = [this](const std::shared_ptr<LineItem>& item) { showLineItemDetails(item); };
    options.pickLibraryFiles = &FilePickerDialog::show;
    options.followsTender = true;
    options.showTotals = true;
    options.taxRate = inputs_.taxRate;
    options.taxName = inputs_.taxName;
    options.unitSystem = inputs_.unitSystem;
    options.onLineItemsChanged = [this] {
      // True marks a change other than a deletion, so the notice leaves the assessment lists out.
      platform::spawn(scope_, reloadTree(container_, inputs_.assessmentId, true));
    };
    if (!inputs_.readOnly) {
      options.onDelete = inputs_.onDeleteLineItem;
      options.onEdit = [this](const std::shared_ptr<LineItem>& item) { editLineItem(item); };
      // The grid saves through the assessment's line-item editor, never through this tab.
      options.saves = LineItemSaveToasts{.failurePrefix = kLineItemUpdateFailedToastPrefix};
      options.onItemsDeleted = [this] { platform::spawn(scope_, reloadTree(container_, inputs_.assessmentId, false)); };
    }
    list_ = Gtk::make_managed<HierarchicalLineItemsList>(container_, inputs_.assessmentId, std::move(options));
    lineItemsPane_->pack_start(*list_, true, true);
    // The items come through the same call that applyLineItems makes for later trees.
    list_->setLineItems(roots_);
  } else {
    // Leaving the details replaces the button that was tapped: not inside its own handler.
    const auto back = [this] {
      platform::runLater(scope_, [this] {
        // Cleared inside the deferred step, together with the switch, so the details keep
        // receiving updates until they are replaced.
        detailItem_ = nullptr;
        showLineItemsPanel();
      });
    };
    Gtk::Button* button = makeIconButton("estimation_tab_back", "arrow_back", "Back to line items");
    button->signal_clicked().connect(back);
    header->pack_start(*button, false, false);
    header->pack_start(*makeStyledLabel(kLineItemDetailsTitle, titleStyle, theme.colorScheme.onSurface,
                                        "estimation_tab_details_title"),
                       false, false);
    // Looked up in the current tree, because detailItem_ may date from an earlier one.
    const std::shared_ptr<LineItem> live = estimationLiveDetailItem(roots_, detailItem_);
    details_ = Gtk::make_managed<FlexibleDetailsPanel>(
        container_,
        FlexibleDetailsPanelInputs{.selection = SelectionState::ofLineItem(live), .readOnly = inputs_.readOnly});
    // Starting from the panel's own inputs carries the selection and the read-only flag over, so
    // only the callbacks are added.
    FlexibleDetailsPanelInputs bound = details_->inputs();
    bound.onClose = back;
    bound.onCitationTap = inputs_.onJumpToCitation;
    // Holds the item the panel shows now; applyLineItems replaces this callback whenever it binds
    // a newer one.
    bound.onLineItemUpdate = [this, live](const Json& patch) {
      // The details do not wait: the update reports its own failure.
      platform::spawn(scope_, platform::failureOf(persistLineItemUpdate(live, patch)));
    };
    details_->bind(std::move(bound));
    lineItemsPane_->pack_start(*details_, true, true);
  }
  // These children are made after the tab's own show_all when the panel switches later, so they
  // have to be shown here.
  lineItemsPane_->show_all();
}

// Passes the current tree to whatever the pane shows, without rebuilding the pane. Outside the
// desktop layout roots_ is simply kept until showLineItemsPanel reads it.
void EstimationTab::applyLineItems() {
  if (!lineItemsPane_) return;
  if (!detailItem_) {
    if (list_) list_->setLineItems(roots_);
    if (lineItemsTitle_) lineItemsTitle_->set_text(estimationLineItemsTitle(roots_.size()));
    return;
  }
  // Null between the tap on a row, which sets detailItem_ at once, and the deferred switch that
  // creates the panel; the switch then reads the newest roots_ itself.
  if (!details_) return;
  const std::shared_ptr<LineItem> live = estimationLiveDetailItem(roots_, detailItem_);
  // The close and citation callbacks come along with the existing inputs. The update callback is
  // made anew, since the old one still holds the item of the previous tree.
  FlexibleDetailsPanelInputs bound = details_->inputs();
  bound.selection = SelectionState::ofLineItem(live);
  bound.onLineItemUpdate = [this, live](const Json& patch) {
    platform::spawn(scope_, platform::failureOf(persistLineItemUpdate(live, patch)));
  };
  details_->bind(std::move(bound));
}

void EstimationTab::showLineItemDetails(std::shared_ptr<LineItem> item) {
  if (!item) return;
  detailItem_ = std::move(item);
  // The tap came from a row of the list that goes now.
  platform::runLater(scope_, [this] { showLineItemsPanel(); });
}

void EstimationTab::addLineItem() {
  TenderAssessmentController& controller = controllerOf(container_, inputs_.assessmentId);
  const std::shared_ptr<Assessment> assessment = controller.current().assessment;
  // Without a loaded assessment there is nothing to take the unit system from, so the user is
  // asked to wait instead.
  if (!assessment) {
    showWarningToast(*this, kAssessmentStillLoadingToast);
    return;
  }
  const std::shared_ptr<User> user = container_.read(signedInUserProvider);
  addTenderLineItem(*this, container_, inputs_.assessmentId, effectiveUnitSystemFor(assessment.get(), user.get()),
                    nullptr);
}

// The assessment and the user are read at the moment of the edit, not when the panel was built, so
// the unit system follows later changes to either.
void EstimationTab::editLineItem(const std::shared_ptr<LineItem>& item) {
  const std::shared_ptr<Assessment> assessment = controllerOf(container_, inputs_.assessmentId).current().assessment;
  const std::shared_ptr<User> user = container_.read(signedInUserProvider);
  editTenderLineItem(*this, container_, inputs_.assessmentId, effectiveUnitSystemFor(assessment.get(), user.get()),
                     item);
}

platform::Future<void> EstimationTab::persistLineItemUpdate(std::shared_ptr<LineItem> item, Json patch) {
  // An item without an id cannot be addressed in an update, so this completes as a success without
  // sending anything.
  if (!item || !item->id) return platform::Future<void>::ready();
  return runUpdate(this, scope_.token(), *item->id, std::move(patch));
}

// The update can finish after the tab is gone. The token therefore travels as its own argument,
// and after the await self is used only once the token shows that the scope is still active.
platform::Future<void> EstimationTab::runUpdate(EstimationTab* self, platform::CancellationToken token, std::string id,
                                                Json patch) {
  platform::Future<void> updating =
      controllerOf(self->container_, self->inputs_.assessmentId).updateLineItem(std::move(id), std::move(patch));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(updating));
  if (!failure) co_return;
  if (!token.isCancelled()) {
    showErrorToast(*self, kLineItemUpdateFailedToastPrefix + describeException(failure).text);
  }
  // Passed on even when the toast was skipped, so an awaiting caller learns of the failure. The
  // details panel's callbacks wrap the call in failureOf, which ends it there.
  std::rethrow_exception(failure);
}

}  // namespace tessarel
