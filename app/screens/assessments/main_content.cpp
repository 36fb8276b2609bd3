/*
 * Builds the workspace's main column for the selected image: a header, the viewer with its damage
 * boxes, the damage tags, the line-item list and, when it applies, a totals bar. Changed inputs
 * rebuild the widgets at once, while provider changes, box mode and deletions only schedule a
 * build, so several of them share one. The list widget and the scroll position are carried from
 * build to build. User actions go out through the callbacks in the inputs, and work that may
 * finish late checks the view's scope before touching the view.
 */
#include "app/screens/assessments/main_content.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <set>
#include <utility>

#include "app/screens/assessments/enlarged_main_content_dialog.h"
#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"
#include "app/screens/assessments/widgets/image_views/damage_tags.h"
#include "app/screens/assessments/widgets/image_views/image_viewer.h"
#include "app/screens/assessments/widgets/line_item_views/add_line_item_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/edit_line_item_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/screens/assessments/widgets/measurement_views/line_item_measurement_links_dialog.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/services/providers/line_items_notifications.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// Compares ids and not pointers, so another record of the same image still matches.
bool mainContentOnImage(const DamageItem& item, const AssessmentImage& image) {
  return item.assessmentImage && item.assessmentImage->id == image.id;
}

}  // namespace

MainContent::MainContent(platform::ProviderContainer& container, MainContentInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), inputs_(std::move(inputs)) {
  set_name("main_content");
  // One generic callback serves all four providers: the new value is ignored, because the build
  // reads the current values from the container itself.
  const auto rebuild = [this](const auto&) { scheduleBuild(); };
  platform::bindProvider(*this, container_, assessmentLineItemsProvider(inputs_.assessmentId), rebuild);
  platform::bindProvider(*this, container_, lineItemDisplayModeProvider, rebuild);
  platform::bindProvider(*this, container_, lineItemShowPreMarginCostProvider, rebuild);
  platform::bindProvider(*this, container_, lineItemShowMarkupProvider, rebuild);
  build();
}

// The provider bindings end with the widget itself.
MainContent::~MainContent() {
  // Cancelling comes first. Closing the dialog may resume the code that waits for it, and that
  // code must find the token cancelled before it would touch this view.
  scope_.cancel();
  // The exchange empties the member before the call, so the closing function can't be run a second
  // time from within itself.
  if (closeEnlarged_) std::exchange(closeEnlarged_, nullptr)();
}

void MainContent::bind(MainContentInputs inputs) {
  inputs_ = std::move(inputs);
  build();
}

bool MainContent::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The first draw registers the exit operation, once per view, and only after the frame, so the
  // owner's callback doesn't run in the middle of drawing.
  if (!registered_) {
    registered_ = true;
    platform::runAfterFrame(scope_, [this] { registerExitBoxMode(); });
  }
  return Gtk::Box::on_draw(cr);
}

// The width class of the last build is optional. Unset, it equals neither true nor false, so the
// first window leads to a new build; after that only a changed width class does.
void MainContent::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  // Built before it had a window, the view could not tell its width class and left the totals out.
  if (dynamic_cast<Gtk::Window*>(get_toplevel()) && builtMobile_ != isMobile(*this)) scheduleBuild();
}

void MainContent::registerExitBoxMode() {
  if (!inputs_.onRegisterExitBoxMode) return;
  // The operation may outlive the view: it checks the view's scope first.
  inputs_.onRegisterExitBoxMode([token = scope_.token(), this] {
    if (!token.isCancelled()) setBoxMode(false);
  });
}

void MainContent::openEnlarged() {
  // The closing function is set while the dialog is up, so it doubles as the flag that keeps a
  // second one from opening.
  if (closeEnlarged_) return;
  platform::spawn(scope_, showEnlarged(*this, scope_.token()));
}

// Static, with the token passed beside the view: after the wait the view may be gone, and the
// token is what can still be asked.
platform::Future<void> MainContent::showEnlarged(MainContent& self, platform::CancellationToken token) {
  // A copy of the inputs as they are now: a later bind() of this view doesn't change what was
  // handed to the enlarged one.
  EnlargedMainContentInputs given;
  given.assessmentId = self.inputs_.assessmentId;
  given.selectedImage = self.inputs_.selectedImage;
  given.damageItems = self.inputs_.damageItems;
  given.selectedDamageItem = self.inputs_.selectedDamageItem;
  given.title = self.inputs_.title;
  given.isProcessing = self.inputs_.isProcessing;
  given.onDamageTagSelected = self.inputs_.onDamageTagSelected;
  given.onDamageTagDetails = self.inputs_.onDamageTagDetails;
  given.onDamageTagEdit = self.inputs_.onDamageTagEdit;
  given.onDamageTagDelete = self.inputs_.onDamageTagDelete;
  given.onImageSelected = self.inputs_.onImageSelected;
  given.onNewDamageBox = self.inputs_.onNewDamageBox;
  given.onRegisterExitBoxMode = self.inputs_.onRegisterExitBoxMode;
  OverlayDialogBuilder<bool> builder = [&self, given](OverlayDialogComplete<bool> complete) {
    // Set inside the builder, so it is there only once a dialog is really being built.
    self.closeEnlarged_ = [complete] { complete(std::nullopt); };
    return std::make_unique<EnlargedMainContentDialog>(self.container_, given, [complete] { complete(std::nullopt); });
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(self, std::move(builder));
  co_await shown;
  // Must precede any use of self, which no longer exists if the destructor closed the dialog.
  if (token.isCancelled()) co_return;
  self.closeEnlarged_ = nullptr;
  // The enlarged view registered its own operation; with it gone, this view's is the one again.
  self.registerExitBoxMode();
}

void MainContent::scheduleBuild() {
  // Merges requests: three provider changes before the deferred call runs give one build.
  if (buildPending_) return;
  buildPending_ = true;
  platform::runLater(scope_, [this] {
    // A direct build in the meantime has cleared the flag, and the deferred one then does nothing.
    if (buildPending_) build();
  });
}

void MainContent::build() {
  buildPending_ = false;
  // Saved before the old widgets go. While a restore is still under way the old position is only a
  // partial one, say 100 on the way to 400, and saving it would lose the 400.
  if (scroll_ && !restoringScroll_) keptScrollTop_ = scroll_->get_vadjustment()->get_value();
  // From here on the old area's signals fail their comparison with the current one and are ignored
  // while it is torn down.
  scroll_ = nullptr;
  discardChildren(*this);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const auto& tree = container_.read(assessmentLineItemsProvider(inputs_.assessmentId));
  static const std::vector<std::shared_ptr<LineItem>> kNone;
  // A tree without data, for instance while it loads, counts as an empty list.
  const auto& roots = tree.value() ? tree.value()->allItems : kNone;
  visible_ = inputs_.selectedImage ? visibleLineItemsFor(roots, inputs_.images, *inputs_.selectedImage)
                                   : std::vector<std::shared_ptr<LineItem>>{};
  const bool tableMode =
      mainContentTableMode(static_cast<bool>(inputs_.onUpdateLineItem), container_.read(lineItemDisplayModeProvider));

  auto* page = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerLowest});
  page->set_orientation(Gtk::ORIENTATION_VERTICAL);
  page->pack_start(*buildHeader(), false, false);
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*buildViewer(), false, false);
  column->pack_start(*buildTags(), false, false);
  column->pack_start(*buildScopeOfWorks(), false, false);
  scroll->add(*column);
  page->pack_start(*scroll, true, true);
  keepScrollPosition(*scroll);
  // The width class can only be told inside a window. Without one it stays unset, the totals bar
  // is left out, and entering a window triggers another build.
  if (dynamic_cast<Gtk::Window*>(get_toplevel())) {
    builtMobile_ = isMobile(*this);
  } else {
    builtMobile_.reset();
  }
  if (builtMobile_ && mainContentShowsTotalBar(*builtMobile_, visible_.empty(), tableMode)) {
    auto* bar = Gtk::make_managed<LineItemTotalBar>();
    bar->set_name("main_content_total_bar");
    bar->bind(mainContentTotals(visible_, inputs_.tax,
                                {.showPreMarginCost = container_.read(lineItemShowPreMarginCostProvider),
                                 .showMarkup = container_.read(lineItemShowMarkupProvider)}));
    // Packed into the page and not into the scrolled column, so the totals stay in view below it.
    page->pack_start(*bar, false, false);
  }
  pack_start(*page, true, true);
  show_all();
}

// A new scroll area starts at the top and can't reach the old position until its content has been
// laid out, so the position is restored in steps as the range grows. Kept at 400 with a page of
// 600, an upper bound of 700 allows only 100 and the restore goes on; at 1300 the limit is 700, so
// 400 is set and the restore ends.
void MainContent::keepScrollPosition(Gtk::ScrolledWindow& scroll) {
  scroll_ = &scroll;
  restoringScroll_ = keptScrollTop_ > 0;
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroll.get_vadjustment();
  // The adjustment goes with its scroll area, which a later build replaces; only the current one is followed.
  adjustment->signal_changed().connect([this, token = scope_.token(), scroll = &scroll] {
    if (token.isCancelled() || scroll != scroll_ || !restoringScroll_) return;
    const Glib::RefPtr<Gtk::Adjustment> shown = scroll->get_vadjustment();
    const double top = std::min(keptScrollTop_, shown->get_upper() - shown->get_page_size());
    // Setting the value emits the value signal at once; the flag keeps the handler below from
    // taking it for a scroll by the user.
    settingScroll_ = true;
    shown->set_value(top);
    settingScroll_ = false;
    if (top >= keptScrollTop_) restoringScroll_ = false;
  });
  adjustment->signal_value_changed().connect([this, token = scope_.token(), scroll = &scroll] {
    if (token.isCancelled() || scroll != scroll_ || settingScroll_) return;
    // The user's own scroll (or the toolkit's, to a focused row) wins over the one being restored.
    if (restoringScroll_ && scroll->get_vadjustment()->get_value() > 0) restoringScroll_ = false;
  });
}

// The header shows state but doesn't update itself: title, spinner and toggle are made anew by
// each build.
Gtk::Widget* MainContent::buildHeader() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(16);
  row->set_margin_end(8);
  row->set_margin_top(4);
  row->set_margin_bottom(4);
  auto* title = makeStyledLabel(inputs_.title.value_or(std::string(kSelectedImageTitle)), theme.textTheme.titleMedium,
                                theme.colorScheme.onSurface, "main_content_title");
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_lines(1);
  row->pack_start(*title, false, false);
  if (inputs_.isProcessing) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(16, 16);
    spinner->start();
    row->pack_start(*spinner, false, false);
    row->pack_start(*makeStyledLabel("Processing...", theme.textTheme.bodySmall, theme.colorScheme.primary,
                                     "main_content_processing"),
                    false, false);
  }
  // Packed from the end, so the first one added sits outermost, with the box toggle to its left.
  auto* maximize = makeIconButton("main_content_maximize", "open_in_full", "Maximize");
  maximize->signal_clicked().connect([this] { openEnlarged(); });
  row->pack_end(*maximize, false, false);
  auto* toggle = boxMode_ ? makeIconButton("main_content_box_toggle", "crop_free", "Exit Box Mode")
                          : makeIconButton("main_content_box_toggle", "add_box", "Add Damage Box");
  toggle->signal_clicked().connect([this] { setBoxMode(!boxMode_); });
  row->pack_end(*toggle, false, false);
  header->pack_start(*row, false, false);
  header->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  return header;
}

// The selected image must be set, as it is dereferenced without a check.
Gtk::Widget* MainContent::buildViewer() {
  const AssessmentImage& image = *inputs_.selectedImage;
  ImageViewerInputs given = ImageViewerInputs::forImage(inputs_.selectedImage);
  // The inputs may hold damage items of several images; the viewer gets those of the shown one.
  for (const auto& item : inputs_.damageItems) {
    if (item && mainContentOnImage(*item, image)) given.damageItems.push_back(item);
  }
  // A selected item on another image is left out, so the viewer isn't told to select a box it
  // doesn't have.
  if (inputs_.selectedDamageItem && mainContentOnImage(*inputs_.selectedDamageItem, image)) {
    given.selectedDamageItem = inputs_.selectedDamageItem;
  }
  given.isBoxCreationMode = boxMode_;
  given.onVerify = inputs_.onVerifyImage;
  given.onBoxUpdated = inputs_.onDamageItemChanged;
  given.onBoxCreated = [this](const std::vector<double>& box) {
    // A drawn box ends box mode; the workspace makes the damage item of it.
    const auto onNewDamageBox = inputs_.onNewDamageBox;
    // This only schedules a build, so the viewer that is calling right now isn't destroyed under
    // its own callback.
    setBoxMode(false);
    if (onNewDamageBox) onNewDamageBox(Json(box));
  };
  auto* viewer = Gtk::make_managed<ImageViewer>(std::move(given));
  viewer->set_size_request(-1, 600);
  return viewer;
}

// Tags are made from all damage items, not just those on the shown image, which is why choosing
// one may have to change the image first.
Gtk::Widget* MainContent::buildTags() {
  auto* row = Gtk::make_managed<DamageTags>(damageTagsInputsOf(
      inputs_.damageItems, inputs_.selectedDamageItem,
      {.onSelected = [this](const std::shared_ptr<DamageItem>& item) { handleDamageTagSelection(item); },
       .onShowDetails = inputs_.onDamageTagDetails,
       .onEdit = inputs_.onDamageTagEdit,
       .onDelete = inputs_.onDamageTagDelete}));
  row->set_name("damage_tag_row");
  return row;
}

Gtk::Widget* MainContent::buildScopeOfWorks() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerLow});
  card->set_name("scope_of_works_card");
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_margin_start(16);
  card->set_margin_end(16);
  card->set_margin_top(16);
  card->set_margin_bottom(16);
  auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  strip->set_margin_start(12);
  strip->set_margin_end(12);
  strip->set_margin_top(6);
  strip->set_margin_bottom(6);
  strip->pack_start(*makeColoredIcon("list", 18, theme.colorScheme.onSurface), false, false);
  // The number is that of the items given to the list for this image, not of the whole tree.
  strip->pack_start(*makeStyledLabel("Scope of Works (" + std::to_string(visible_.size()) + ")",
                                     theme.textTheme.titleSmall, theme.colorScheme.onSurface, "scope_of_works_title"),
                    false, false);
  auto* add = makeRaisedButton("scope_of_works_add", "Add");
  add->set_size_request(-1, 32);
  // No parent means a top-level item.
  add->signal_clicked().connect([this] { addLineItem(nullptr); });
  strip->pack_end(*add, false, false);
  card->pack_start(*strip, false, false);

  // Must come before packing: it creates the list or frees it from the previous card, and a GTK
  // widget can have only one parent.
  prepareList();
  card->pack_start(*list_, false, false);
  return card;
}

// Keeps one list widget across builds and replaces it only when read-only mode or one of the three
// permitted actions changes, since the options are handed over on construction. Otherwise the
// existing list is moved and given new items where they differ.
void MainContent::prepareList() {
  // An action is offered only with its callback present and outside read-only mode; without it the
  // option stays unset.
  const bool deletes = inputs_.onDeleteLineItem && !inputs_.readOnly;
  const bool edits = inputs_.onUpdateLineItem && !inputs_.readOnly;
  const bool addsChildren = inputs_.onAddChildLineItem && !inputs_.readOnly;
  if (!list_ || listReadOnly_ != inputs_.readOnly || listDeletes_ != deletes || listEdits_ != edits ||
      listAddsChildren_ != addsChildren) {
    HierarchicalLineItemsListOptions options;
    options.readOnly = inputs_.readOnly;
    // These callbacks capture the view and read its inputs when they are called, so inputs bound
    // later take effect without a new list.
    options.onDetails = [this](const std::shared_ptr<LineItem>& item) { selectLineItemDeferred(item); };
    if (deletes) {
      options.onDelete = [this](const std::shared_ptr<LineItem>& item) { deleteLineItem(item); };
      options.onItemsDeleted = [this] {
        // A deletion also marks the assessment lists as changed, which the general change notice
        // further down doesn't.
        notifyLineItemsChanged(container_, {.assessmentId = inputs_.assessmentId, .assessmentLists = true});
      };
    }
    if (edits) {
      options.onEdit = [this](const std::shared_ptr<LineItem>& item) { editLineItem(item); };
      // The table saves through the assessment's line-item editor, which outlives this view.
      options.saves = LineItemSaveToasts{.failurePrefix = "Error updating line item: ",
                                         .success = "Line item updated successfully"};
    }
    if (addsChildren) {
      options.onCreateChild = [this](const std::shared_ptr<LineItem>& item) { addLineItem(item); };
    }
    options.unitSystem = inputs_.unitSystem;
    options.onLineItemsChanged = [this] { notifyLineItemsChanged(container_, {.assessmentId = inputs_.assessmentId}); };
    options.onSendToCustomer = [this] {
      if (inputs_.onCustomerQuoteCreated) inputs_.onCustomerQuoteCreated();
    };
    options.pickLibraryFiles = &FilePickerDialog::show;
    options.onRequestQuote = [this] {
      if (inputs_.onQuoteRequested) inputs_.onQuoteRequested();
    };
    options.onShowMeasurementLinks = [this](Gtk::Widget& context, const std::shared_ptr<LineItem>& item) {
      return showLineItemMeasurementLinksDialog(inputs_.assessmentId, context, *item, nullptr, container_);
    };
    options.embedded = true;
    list_ = std::make_unique<HierarchicalLineItemsList>(container_, inputs_.assessmentId, std::move(options));
    listReadOnly_ = inputs_.readOnly;
    listDeletes_ = deletes;
    listEdits_ = edits;
    listAddsChildren_ = addsChildren;
    list_->setLineItems(visible_);
    listed_ = visible_;
  } else if (Gtk::Container* parent = list_->get_parent()) {
    // The last build's card goes in a later turn; the list moves to the new one.
    parent->remove(*list_);
  }
  // The vectors compare shared pointers, so a fresh record with the same id counts as a change and
  // reaches the list.
  if (listed_ != visible_) {  // the same items keep the list as it is
    list_->setLineItems(visible_);
    listed_ = visible_;
  }
  // Marks the line items that belong to the selected damage item. Entries that are null or have no
  // id are skipped, and with nothing selected the empty set and unset colour replace the earlier
  // marks.
  std::set<std::string> highlighted;
  std::optional<Color> colour;
  if (const std::shared_ptr<DamageItem>& damage = inputs_.selectedDamageItem) {
    for (const auto& item : damage->lineItems.value_or(std::vector<std::shared_ptr<LineItem>>{})) {
      if (item && item->id) highlighted.insert(*item->id);
    }
    colour = Color{damage->color()};
  }
  list_->setHighlights(std::move(highlighted), 0, colour);
}

void MainContent::setBoxMode(bool on) {
  // Setting the current mode again is free: it causes no build, so the registered exit operation
  // may be called at any time.
  if (boxMode_ == on) return;
  boxMode_ = on;
  scheduleBuild();
}

void MainContent::handleDamageTagSelection(const std::shared_ptr<DamageItem>& tag) {
  // The tag's own record may be newer than the list's: the image comes from the list.
  const std::function<void(const std::shared_ptr<DamageItem>&)> onSelected = inputs_.onDamageTagSelected;
  // Looks up the tag's item by id and changes the image only if that item lies on another one.
  // With image A shown and a tag on image B, the owner first hears of B and then of the tag.
  for (const auto& item : inputs_.damageItems) {
    if (item && item->id == tag->id && item->assessmentImage && inputs_.selectedImage &&
        item->assessmentImage->id != inputs_.selectedImage->id && inputs_.onImageSelected) {
      inputs_.onImageSelected(item->assessmentImage);
      // Leaving at once matters beyond speed: the image callback may bind new inputs, which would
      // replace the very vector this loop walks.
      break;
    }
  }
  if (onSelected) onSelected(tag);
}

// Waits until after the frame so that the owner's reaction doesn't run inside the list's own
// event. The item is reported before the selection type, and both callbacks are looked up only
// then.
void MainContent::selectLineItemDeferred(const std::shared_ptr<LineItem>& item) {
  platform::runAfterFrame(scope_, [this, item] {
    if (inputs_.onLineItemSelected) inputs_.onLineItemSelected(item);
    if (inputs_.onSelectionTypeChanged) inputs_.onSelectionTypeChanged(SelectionType::lineItem);
  });
}

void MainContent::addLineItem(std::shared_ptr<LineItem> parent) {
  // A top-level item needs its callback before the dialog is worth opening. For a child the list
  // offers the action only when it is permitted, and the answer checks again.
  if (!inputs_.onAddLineItem && !parent) return;
  // The dialog sits on the window's overlay and may answer after this view went.
  showAddLineItemDialog(*this, container_, inputs_.unitSystem, parent,
                        [this, parent, token = scope_.token()](LineItem item) {
                          // Checked before any member is read, because the captured view may no
                          // longer exist.
                          if (token.isCancelled()) return;
                          if (parent) {
                            if (inputs_.onAddChildLineItem) {
                              platform::spawn(scope_, inputs_.onAddChildLineItem(std::move(item), parent));
                            }
                          } else if (inputs_.onAddLineItem) {
                            platform::spawn(scope_, inputs_.onAddLineItem(std::move(item)));
                          }
                        });
}

// The future returned here gives the dialog the outcome of saving. The record passed by the dialog
// is ignored in favour of the one that was opened.
void MainContent::editLineItem(const std::shared_ptr<LineItem>& item) {
  showEditLineItemDialog(*this, container_, item, inputs_.unitSystem,
                         [this, item, token = scope_.token()](std::shared_ptr<const LineItem>, Json patch) {
                           if (token.isCancelled() || !inputs_.onUpdateLineItem) {
                             // With the view or its callback gone nothing is saved, and the dialog
                             // gets a cancelled future instead of one that looks like success.
                             return platform::Future<void>::failed(std::make_exception_ptr(platform::CancelledError()));
                           }
                           return inputs_.onUpdateLineItem(item, patch);
                         });
}

// Relies on the delete callback being set, which holds because the list gets this action only
// then. The coroutine takes its data as parameters, so the frame keeps the item and the token
// alive after the lambda itself is gone.
void MainContent::deleteLineItem(const std::shared_ptr<LineItem>& item) {
  platform::spawn(scope_,
                  [](MainContent& self, std::shared_ptr<LineItem> gone,
                     platform::CancellationToken token) -> platform::Future<void> {
                    platform::Future<void> deletion = self.inputs_.onDeleteLineItem(gone);
                    co_await deletion;
                    // A failed deletion leaves at the wait above, so a build follows only a
                    // deletion that went through while the view is still there.
                    if (token.isCancelled()) co_return;
                    self.scheduleBuild();
                  }(*this, item, scope_.token()));
}

}  // namespace tessarel
