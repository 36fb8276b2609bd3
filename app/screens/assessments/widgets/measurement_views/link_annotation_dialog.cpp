/*
 * Lets the user tie a measurement annotation to a line item, or untie it, through a modal card.
 * showLinkAnnotationDialog waits for the item tree, hands it to showLinkAnnotationPicker and turns
 * the answer into a link request, followed by toasts and notifications. The picker puts up a
 * LinkAnnotationCard whose rows, chips and Cancel button hold copies of one completion callback;
 * it carries the id and the direction, or nothing, back to the waiting coroutine. The context
 * widget may vanish during a wait, so its cancellation token is checked before the widget is used
 * again.
 */
#include "app/screens/assessments/widgets/measurement_views/link_annotation_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <functional>
#include <set>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/services/measurement/annotation_links.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/wrap_box.h"

namespace tessarel {

namespace {

using Items = std::vector<std::shared_ptr<LineItem>>;
using Complete = OverlayDialogComplete<LinkAnnotationResult>;

constexpr int kLinkAnnotationDialogContentWidth = 400;
// Covers the search field, the chips and the list together: the more room the chips take, the less
// is left for the scrolling list.
constexpr int kContentHeight = 480;
constexpr const char* kLinkAnnotationDialogName = "link_annotation_dialog";

// Prefixes a widget name with the dialog's own, so "row_3" becomes "link_annotation_dialog_row_3".
std::string linkAnnotationDialogPart(const std::string& suffix) {
  return std::string(kLinkAnnotationDialogName) + "_" + suffix;
}

// One row of the list; a press picks it unless it is linked already.
class PickRow : public Gtk::EventBox {
 public:
  // `index` is the place in the filtered list and only serves the widget names. The id is copied,
  // so the row does not refer to `item` after construction.
  PickRow(const LineItem& item, bool linked, int index, const ThemeData& theme, Complete complete)
      : id_(item.id.value_or("")), linked_(linked), complete_(std::move(complete)) {
    set_name(linkAnnotationDialogPart("row_" + std::to_string(index)));
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_margin_start(12);
    row->set_margin_end(12);
    row->set_margin_top(8);
    row->set_margin_bottom(8);
    Gtk::Label* label =
        measurementLinkLabel(linkAnnotationDialogPart("row_" + std::to_string(index) + "_title"),
                             styledText(lineItemNameOrId(item), theme.textTheme.bodyMedium,
                                        linked ? theme.colorScheme.onSurfaceVariant : theme.colorScheme.onSurface));
    // The title takes all spare width, which keeps the link icon at the end of the row and makes a
    // long title end in an ellipsis.
    row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    if (linked) {
      Gtk::Label* icon = makeMaterialIcon("link", 18);
      icon->set_name(linkAnnotationDialogPart("row_" + std::to_string(index) + "_linked"));
      icon->override_color(Gdk::RGBA(theme.colorScheme.primary.css()));
      row->pack_start(*icon, Gtk::PACK_SHRINK);
    }
    add(*row);
  }

 protected:
  // Acts on the release of the primary button (1). Other buttons and linked rows return false,
  // which leaves the event to the parent widgets; a pick returns true and stops it here.
  bool on_button_release_event(GdkEventButton* event) override {
    if (event->button != 1 || linked_) return false;
    complete_(LinkAnnotationResult{id_, true});
    return true;
  }

 private:
  std::string id_;
  bool linked_;
  Complete complete_;
};

// The search field, the chips and the list; the list is rebuilt on every change of the search text.
class LinkAnnotationCard : public DecoratedBox {
 public:
  // Flattens `allItems` once, so that a search only filters flat_. `linkedItems` is read in this
  // constructor alone and leaves two things behind: the chips, and linkedIds_, which rebuildList
  // needs for marking rows.
  LinkAnnotationCard(Items allItems, Items linkedItems, Complete complete)
      : DecoratedBox(lineItemDialogDecoration(ThemeStyleProvider::currentTheme())),
        theme_(ThemeStyleProvider::currentTheme()),
        flat_(flatLineItems(allItems)),
        complete_(std::move(complete)) {
    set_name(kLinkAnnotationDialogName);
    for (const auto& item : linkedItems) {
      // Null entries and items without an id are passed over; an item without an id can therefore
      // have a chip but never a row marked as linked.
      if (item && item->id) linkedIds_.insert(*item->id);
    }
    const ColorScheme& scheme = theme_.colorScheme;
    auto* column = makeLineItemDialogColumn();
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name(linkAnnotationDialogPart("title"));
    title->set_xalign(0);
    title->set_markup(styledText("Link to line item", theme_.textTheme.titleLarge, scheme.onSurface));
    column->pack_start(*title, Gtk::PACK_SHRINK);

    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    // A size request is a minimum in GTK, so the card keeps its size when a search leaves few rows
    // or none.
    content->set_size_request(kLinkAnnotationDialogContentWidth, kContentHeight);
    search_.set_name(linkAnnotationDialogPart("search"));
    search_.set_placeholder_text("Search line items...");
    search_.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
    // Capturing `this` is fine here because search_ is a member: the signal cannot outlive the
    // card.
    search_.signal_changed().connect([this] { rebuildList(); });
    content->pack_start(search_, Gtk::PACK_SHRINK);

    if (!linkedItems.empty()) {
      auto* caption = Gtk::make_managed<Gtk::Label>();
      caption->set_name(linkAnnotationDialogPart("linked_caption"));
      caption->set_xalign(0);
      caption->set_markup(styledText("Currently linked", theme_.textTheme.labelMedium, scheme.onSurfaceVariant));
      content->pack_start(*caption, Gtk::PACK_SHRINK);
      auto* chips = Gtk::make_managed<WrapBox>(6, 6);
      for (std::size_t index = 0; index < linkedItems.size(); ++index) {
        // The chip number is the position in `linkedItems`, not a running count: for {A, null, B}
        // the chips are chip_0 and chip_2.
        if (linkedItems[index]) chips->add(*makeChip(*linkedItems[index], static_cast<int>(index)));
      }
      content->pack_start(*chips, Gtk::PACK_SHRINK);
      content->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    }

    scroller_.set_name(linkAnnotationDialogPart("content"));
    // No horizontal scrolling: rows have to fit the width of the card, which works because their
    // titles can shrink to an ellipsis.
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.add(list_);
    content->pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    column->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);

    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name(linkAnnotationDialogPart("cancel"));
    cancel->set_relief(Gtk::RELIEF_NONE);
    // An empty optional means "nothing chosen"; showLinkAnnotationDialog then ends without sending
    // a request.
    cancel->signal_clicked().connect([complete = complete_] { complete(std::nullopt); });
    actions->pack_start(*cancel, Gtk::PACK_SHRINK);
    column->pack_start(*actions, Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    // The changed signal fires only on edits, so the first fill has to be asked for here.
    rebuildList();
    show_all();
  }

  Gtk::Entry& search() { return search_; }

 private:
  // A chip of the theme's chips: their fill, outline, shape, padding and label, the close icon flat at its end.
  Gtk::Widget* makeChip(const LineItem& item, int index) {
    const ChipThemeData& style = theme_.chipTheme;
    auto* chip = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = style.backgroundColor, .border = style.side, .radius = style.shape});
    chip->set_name(linkAnnotationDialogPart("chip_" + std::to_string(index)));
    chip->get_style_context()->add_class("measurement-link-chip");
    chip->set_halign(Gtk::ALIGN_START);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    // The close button's own height and inner space stand for the chip's vertical padding and its end.
    row->set_margin_start(static_cast<int>(style.padding.left));
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_name(linkAnnotationDialogPart("chip_" + std::to_string(index) + "_label"));
    label->set_markup(styledText(lineItemNameOrId(item), style.labelStyle, theme_.colorScheme.onSurface));
    auto* remove = Gtk::make_managed<Gtk::Button>();
    remove->set_name(linkAnnotationDialogPart("chip_" + std::to_string(index) + "_remove"));
    remove->set_relief(Gtk::RELIEF_NONE);
    // A mouse click on the cross does not pull the keyboard focus out of the search field.
    remove->set_focus_on_click(false);
    remove->set_valign(Gtk::ALIGN_CENTER);
    Gtk::Label* close = makeMaterialIcon("close", 14);
    // The markup is set again to give the icon the muted onSurfaceVariant colour.
    close->set_markup(materialIconMarkup("close", 14, theme_.colorScheme.onSurfaceVariant));
    remove->add(*close);
    // The id is copied into the handler, since `item` is only a reference valid during this call.
    // `false` asks for the link to be removed.
    remove->signal_clicked().connect([complete = complete_, id = item.id.value_or("")] {
      complete(LinkAnnotationResult{id, false});
    });
    row->pack_start(*label, Gtk::PACK_SHRINK);
    row->pack_start(*remove, Gtk::PACK_SHRINK);
    chip->pack_start(*row, Gtk::PACK_SHRINK);
    return chip;
  }

  // Throws the old rows away and makes new ones from flat_ and the current search text. Row names
  // follow the filtered order: an item at place 7 of the full list is "row_0" when it is the first
  // match. The entries are dereferenced without a check, so the filter must yield no null items.
  void rebuildList() {
    discardChildren(list_);
    const Items shown = lineItemsMatching(flat_, search_.get_text().raw());
    for (std::size_t index = 0; index < shown.size(); ++index) {
      // Looked up by id, so an item stays marked as linked through every search.
      const bool linked = shown[index]->id && linkedIds_.contains(*shown[index]->id);
      auto* row = Gtk::make_managed<PickRow>(*shown[index], linked, static_cast<int>(index), theme_, complete_);
      list_.pack_start(*row, Gtk::PACK_SHRINK);
    }
    // Widgets start hidden in GTK 3; without this the rows made after the card was first shown
    // would stay invisible.
    list_.show_all();
  }

  ThemeData theme_;
  Items flat_;
  std::set<std::string> linkedIds_;
  Complete complete_;
  Gtk::Entry search_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 0};
};

}  // namespace

// `markup` is parsed as Pango markup, so the caller has to escape plain text; a bare "&" or "<"
// would break it.
Gtk::Label* measurementLinkLabel(const std::string& name, const std::string& markup) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_markup(markup);
  return label;
}

platform::Future<std::optional<LinkAnnotationResult>> showLinkAnnotationPicker(Gtk::Widget& context, Items allItems,
                                                                               Items linkedItems) {
  LinkAnnotationCard* shown = nullptr;
  // The builder reports the card through a reference to the local `shown`, so it may only run
  // while this function is still on the stack. The item lists are moved into the builder and
  // copied from there into the card.
  OverlayDialogBuilder<LinkAnnotationResult> builder = [&shown, allItems = std::move(allItems),
                                                        linkedItems = std::move(linkedItems)](Complete complete) {
    auto card = std::make_unique<LinkAnnotationCard>(allItems, linkedItems, std::move(complete));
    shown = card.get();
    return card;
  };
  platform::Future<std::optional<LinkAnnotationResult>> result =
      showOverlayDialog<LinkAnnotationResult>(context, std::move(builder));
  // `shown` does not own the card. A result that is already ready means the dialog is over or
  // failed to open, and the pointer may no longer be valid; the search field is focused only while
  // the answer is pending.
  if (shown && !result.isReady()) shown->search().grab_focus();
  return result;
}

// The strings and `onChanged` are taken by value and live in the coroutine frame across the waits.
// `context` and `container` stay references: the token guards the first, and the caller must keep
// the second alive.
platform::Future<void> showLinkAnnotationDialog(std::string annotationId, std::string assessmentId,
                                                Gtk::Widget& context, std::function<platform::Future<void>()> onChanged,
                                                platform::ProviderContainer& container) {
  const platform::CancellationToken gone = platform::widgetScope(context).token();
  platform::ProviderContainer* held = &container;
  Gtk::Widget* shownIn = &context;
  platform::Future<LineItemsGroupedData> loading = held->future(assessmentLineItemsProvider(assessmentId));
  // Gives the load's exception as a value, or null on success, so the error can be tested in
  // order: cancellation and a vanished context end silently, anything else shows a toast.
  const std::exception_ptr loadFailure = co_await platform::failureOf(loading, platform::Cancellation::returned);
  if (platform::isCancellation(loadFailure) || gone.isCancelled()) co_return;
  if (loadFailure) {
    showErrorToast(*shownIn, "Failed to load line items: " + describeException(loadFailure).text);
    co_return;
  }
  Items allItems = loading.get().allItems;
  // Must come before the next statement, which moves `allItems` away.
  Items linked = linkedLineItemsForAnnotation(annotationId, allItems);
  platform::Future<std::optional<LinkAnnotationResult>> asking =
      showLinkAnnotationPicker(*shownIn, std::move(allItems), std::move(linked));
  const std::optional<LinkAnnotationResult> picked = co_await asking;
  // The second half matters even with a pick: if the context went away while the dialog was open,
  // no request is sent.
  if (!picked || gone.isCancelled()) co_return;
  // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
  // the coroutine frame, whereas captures would live in the temporary closure, which is destroyed
  // at the end of this statement while the coroutine may still be suspended. Running the steps as
  // one future also lets a single handler below deal with a failure in any of them.
  platform::Future<void> changing = [](platform::ProviderContainer* held, Gtk::Widget* shownIn,
                                       platform::CancellationToken gone, LinkAnnotationResult picked,
                                       std::string annotationId, std::string assessmentId,
                                       std::function<platform::Future<void>()> onChanged) -> platform::Future<void> {
    platform::Future<bool> linking =
        workspace_requests::setLineItemAnnotationLink(*held, picked.lineItemId, annotationId, picked.link);
    co_await linking;
    // The request has already been made by now; a vanished context only skips the toast, the
    // notification and the callback.
    if (gone.isCancelled()) co_return;
    showSuccessToast(*shownIn, picked.link ? "Annotation linked to line item" : "Annotation unlinked");
    // Comes before `onChanged`, so the callback runs after the change of line items has been
    // announced.
    notifyLineItemsChanged(*held, {.assessmentId = assessmentId});
    // Calling an empty std::function would throw, and that would surface as a failed link
    // operation.
    if (!onChanged) co_return;
    platform::Future<void> changed = onChanged();
    co_await changed;
  }(held, shownIn, gone, *picked, std::move(annotationId), std::move(assessmentId), std::move(onChanged));
  const std::exception_ptr failure =
      co_await platform::failureOf(std::move(changing), platform::Cancellation::returned);
  // Reached for errors from the request, the notification or `onChanged`; a failing callback thus
  // shows this toast after the success one. Cancellations stay silent.
  if (!failure || platform::isCancellation(failure) || gone.isCancelled()) co_return;
  showErrorToast(*shownIn, "Link operation failed: " + describeException(failure).text);
}

}  // namespace tessarel
