/*
 * Builds the list row for one annotation and the dialog that lists a page's annotations as such
 * rows. A row's texts are laid out once in its constructor; only its button box is rebuilt, from
 * the flags that say whether a delete is being confirmed or is running. A click on delete or
 * cancel sets a flag and queues the rebuild on the row's scope. The dialog card keeps its entries
 * fixed and watches the line-item tree: each new tree value discards the rows and builds them
 * again with the new links.
 */
#include "app/screens/assessments/widgets/measurement_views/annotation_list_item.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/screens/assessments/widgets/measurement_views/link_annotation_dialog.h"
#include "app/services/providers/assessment_line_items.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

constexpr const char* kRow = "annotation_list_item";

std::string part(const std::string& suffix) { return std::string(kRow) + "_" + suffix; }

// A type without a case here falls back to the horizontal rule, so a new enumerator still gets an
// icon.
const char* typeIcon(AnnotationType type) {
  switch (type) {
    case AnnotationType::rectangle:
      return "crop_square";
    case AnnotationType::oval:
      return "circle";
    case AnnotationType::freeform:
      return "pentagon";
    default:
      return "horizontal_rule";
  }
}

}  // namespace

// The entry's annotation must be set, as it is dereferenced here without a check. Title, badge and
// links are read once; a later change of the annotation or of its links shows only in a newly made
// row.
AnnotationListItem::AnnotationListItem(AnnotationListItemParams params, platform::ProviderContainer& container)
    : params_(std::move(params)), container_(container) {
  set_name(kRow);
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const Annotation& annotation = *params_.entry.annotation;
  // Fixed for the row's life. It also guards the id: the links are looked up with *annotation.id
  // only when this is true, and an unsaved drawing gets an empty list.
  saved_ = isSavedAnnotationId(annotation.id);
  const std::vector<std::shared_ptr<LineItem>> linked =
      saved_ ? linkedLineItemsForAnnotation(*annotation.id, params_.allItems)
             : std::vector<std::shared_ptr<LineItem>>{};

  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_margin_start(12);
  row->set_margin_end(8);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  if (params_.selected) row->get_style_context()->add_class("selected");
  Gtk::Label* icon = makeMaterialIcon(typeIcon(annotation.type), 20);
  icon->override_color(Gdk::RGBA((params_.entry.isAgent ? scheme.tertiary : scheme.onSurfaceVariant).css()));
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  heading->pack_start(*measurementLinkLabel(part("title"), styledText(annotationListTitle(annotation),
                                                                      theme.textTheme.bodyLarge, scheme.onSurface)),
                      Gtk::PACK_SHRINK);
  heading->pack_start(
      *measurementLinkLabel(part("badge"),
                            styledText(params_.entry.isAgent ? "Agent" : "Drawn", theme.textTheme.labelSmall,
                                       params_.entry.isAgent ? scheme.tertiary : scheme.onSurfaceVariant)),
      Gtk::PACK_SHRINK);
  texts->pack_start(*heading, Gtk::PACK_SHRINK);
  texts->pack_start(
      *measurementLinkLabel(part("subtitle"), styledText(annotationLinksText(linked), theme.textTheme.bodySmall,
                                                         linked.empty() ? scheme.onSurfaceVariant : scheme.primary)),
      Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(actions_, Gtk::PACK_SHRINK);
  add(*row);
  rebuildActions();
  show_all();
}

// Queued rebuilds and a running delete hold a raw pointer to the row, so they are cancelled before
// its members go.
AnnotationListItem::~AnnotationListItem() { scope_.cancel(); }

// Only a release of the primary button counts as a tap. Without onTap, or for another button,
// false lets the event travel on to the parent widgets. An annotation without an id is reported as
// an empty string.
bool AnnotationListItem::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !params_.onTap) return false;
  params_.onTap(params_.entry.annotation->id.value_or(""));
  return true;
}

// Replaces the buttons with the set for the current flags: link and delete, or the inline
// question. It discards the buttons it replaces, so their click handlers reach it through runLater
// and not directly.
void AnnotationListItem::rebuildActions() {
  discardChildren(actions_);
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  if (!confirmingDelete_) {
    auto* link = Gtk::make_managed<Gtk::Button>();
    link->set_name(part("link"));
    link->set_relief(Gtk::RELIEF_NONE);
    link->add(*makeMaterialIcon("link", 18));
    // An insensitive button gives no click, which keeps the empty-id fallback below from reaching
    // the dialog.
    link->set_sensitive(saved_);
    nameControl(*link, "Link to line item");
    link->set_tooltip_text(saved_ ? "Link to line item" : "Available once the drawing is saved");
    link->signal_clicked().connect([this] {
      platform::spawn(scope_, showLinkAnnotationDialog(params_.entry.annotation->id.value_or(""), params_.assessmentId,
                                                       *this, params_.onLinksChanged, container_));
    });
    actions_.pack_start(*link, Gtk::PACK_SHRINK);
    // Needs a saved id and a callback. This is also why deleteAnnotation can call onDelete without
    // testing it: the confirm button is reached only by way of this one.
    if (saved_ && params_.onDelete) {
      auto* remove = Gtk::make_managed<Gtk::Button>();
      remove->set_name(part("delete"));
      remove->set_relief(Gtk::RELIEF_NONE);
      Gtk::Label* icon = makeMaterialIcon("delete_outline", 18);
      icon->override_color(Gdk::RGBA(scheme.error.css()));
      remove->add(*icon);
      nameIconControl(*remove, "Delete measurement");
      // The row's buttons are replaced after the click has been handled.
      remove->signal_clicked().connect([this] {
        confirmingDelete_ = true;
        platform::runLater(scope_, [this] { rebuildActions(); });
      });
      actions_.pack_start(*remove, Gtk::PACK_SHRINK);
    }
  } else {
    auto* confirm = Gtk::make_managed<Gtk::Button>("Delete");
    confirm->set_name(part("confirm_delete"));
    confirm->get_style_context()->add_class("destructive-action");
    // A rebuild that runs while a delete is under way must not offer the buttons again, or a
    // second click would call onDelete twice.
    confirm->set_sensitive(!deleting_);
    confirm->signal_clicked().connect([this] { platform::spawn(scope_, deleteAnnotation()); });
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name(part("cancel_delete"));
    cancel->set_relief(Gtk::RELIEF_NONE);
    cancel->set_sensitive(!deleting_);
    cancel->signal_clicked().connect([this] {
      confirmingDelete_ = false;
      platform::runLater(scope_, [this] { rebuildActions(); });
    });
    actions_.pack_start(*confirm, Gtk::PACK_SHRINK);
    actions_.pack_start(*cancel, Gtk::PACK_SHRINK);
  }
  actions_.show_all();
}

// Runs the owner's delete and then restores the row. The row may be destroyed during the wait, so
// the token is copied into the coroutine beforehand and asked before self is touched.
platform::Future<void> AnnotationListItem::deleteAnnotation() {
  const platform::CancellationToken gone = scope_.token();
  AnnotationListItem* self = this;
  deleting_ = true;
  // Disabled in place instead of rebuilt: this starts from the confirm button's click, and that
  // button has to survive its own handler.
  for (Gtk::Widget* child : actions_.get_children()) child->set_sensitive(false);
  platform::Future<void> deleting = params_.onDelete(params_.entry.annotation);
  const std::exception_ptr failure =
      co_await platform::failureOf(std::move(deleting), platform::Cancellation::returned);
  // A row gone meanwhile says nothing more of its delete.
  if (platform::isCancellation(failure) || gone.isCancelled()) co_return;
  if (failure) logError("Delete annotation failed: " + describeException(failure).text);
  // Reached after a success as well as after a logged failure. The row does not remove itself;
  // taking a deleted annotation's row away is left to its owner.
  self->deleting_ = false;
  self->confirmingDelete_ = false;
  self->rebuildActions();
}

namespace {

using Tree = platform::AsyncValue<LineItemsGroupedData>;

class PageAnnotationsCard : public DecoratedBox {
 public:
  PageAnnotationsCard(std::string assessmentId, std::vector<PageAnnotationEntry> entries,
                      platform::ProviderContainer& container, OverlayDialogComplete<bool> complete)
      : DecoratedBox(lineItemDialogDecoration(ThemeStyleProvider::currentTheme())),
        assessmentId_(std::move(assessmentId)),
        entries_(std::move(entries)),
        container_(container) {
    set_name("page_annotations_dialog");
    const ThemeData theme = ThemeStyleProvider::currentTheme();
    auto* column = makeLineItemDialogColumn();
    column->pack_start(*measurementLinkLabel("page_annotations_dialog_title",
                                             styledText("Measurements on this page", theme.textTheme.titleLarge,
                                                        theme.colorScheme.onSurface)),
                       Gtk::PACK_SHRINK);
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_size_request(440, 480);
    scroller_.add(list_);
    column->pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* close = Gtk::make_managed<Gtk::Button>("Close");
    close->set_name("page_annotations_dialog_close");
    close->set_relief(Gtk::RELIEF_NONE);
    // The value carries no meaning here: awaitPageDialog drops it.
    close->signal_clicked().connect([complete] { complete(true); });
    actions->pack_start(*close, Gtk::PACK_SHRINK);
    column->pack_start(*actions, Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    // Subscribed once list_ sits in the scroller, since the callback fills list_. The previous
    // tree is ignored: a rebuild starts from the new one alone.
    watching_ = container_.listenWithCurrent(assessmentLineItemsProvider(assessmentId_),
                                             [this](const Tree*, const Tree& tree) { rebuild(tree); });
    show_all();
  }
  // The callback captures this, so the subscription ends before the list it fills.
  ~PageAnnotationsCard() override { watching_ = {}; }

 private:
  // Chooses between spinner and rows. Loading with no items shows the spinner; a reload that still
  // has items keeps the rows; a tree that is not loading shows the rows even without a value, then
  // with no links.
  void rebuild(const Tree& tree) {
    discardChildren(list_);
    const LineItemsGroupedData* data = tree.value();
    const std::vector<std::shared_ptr<LineItem>> roots =
        data ? data->allItems : std::vector<std::shared_ptr<LineItem>>{};
    if (tree.isLoading() && roots.empty()) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("page_annotations_dialog_progress");
      spinner->set_halign(Gtk::ALIGN_CENTER);
      spinner->set_valign(Gtk::ALIGN_CENTER);
      spinner->start();
      list_.pack_start(*spinner, Gtk::PACK_EXPAND_WIDGET);
    } else {
      for (const PageAnnotationEntry& entry : entries_) {
        // Such an entry gets no row, as the row's constructor dereferences the annotation.
        if (!entry.annotation) continue;
        list_.pack_start(
            *new AnnotationListItem({.entry = entry, .assessmentId = assessmentId_, .allItems = roots}, container_),
            Gtk::PACK_SHRINK);
      }
    }
    // The card's own show_all does not reach rows that a later tree value adds.
    list_.show_all();
  }

  std::string assessmentId_;
  std::vector<PageAnnotationEntry> entries_;
  platform::ProviderContainer& container_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 0};
  platform::ProviderSubscription watching_;
};

// Turns the dialog's result into a plain completion. The future is taken by value so that the
// coroutine keeps it alive while it waits.
platform::Future<void> awaitPageDialog(platform::Future<std::optional<bool>> shown) { co_await shown; }

}  // namespace

platform::Future<void> showPageAnnotationsDialog(std::string assessmentId, Gtk::Widget& context,
                                                 std::vector<PageAnnotationEntry> entries,
                                                 platform::ProviderContainer& container) {
  // The builder owns the id and the entries, so it does not depend on this function's arguments
  // once they are gone; the card gets copies. The container is held by reference.
  OverlayDialogBuilder<bool> builder = [assessmentId = std::move(assessmentId), entries = std::move(entries),
                                        &container](OverlayDialogComplete<bool> complete) {
    return std::make_unique<PageAnnotationsCard>(assessmentId, entries, container, std::move(complete));
  };
  return awaitPageDialog(showOverlayDialog<bool>(context, std::move(builder)));
}

}  // namespace tessarel
