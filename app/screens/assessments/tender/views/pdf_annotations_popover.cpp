/*
 * Lists a page's measurements in a panel laid into the outermost overlay and hung under the button
 * that opened it. The opener builds the panel through the overlay dialog and hands back a function
 * that closes it. Two things drive the open panel: the button's size and map signals move, show or
 * hide it, and each value of the assessment's line items makes its rows again. The entries
 * themselves stay those given at opening. The caller's onClose runs when the dialog ends by
 * itself, not when the returned function ended it.
 */
#include "app/screens/assessments/tender/views/pdf_annotations_popover.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "app/screens/assessments/widgets/measurement_views/annotation_list_item.h"
#include "app/services/providers/assessment_line_items.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kBelowButton = 36;
constexpr double kCornerRadius = 4;

using Tree = platform::AsyncValue<LineItemsGroupedData>;

BoxDecoration panelDecoration(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  // Raised by an outline, as the run menu is: the room a shadow takes around the face is not given to an overlay's
  // child, which would cut the list's foot.
  return BoxDecoration{.color = scheme.surface,
                       .border = BoxBorder{.color = scheme.outlineVariant, .width = 1},
                       .radius = BorderRadius::circular(kCornerRadius)};
}

// The panel; it follows the button that opened it, which may go before it does.
class PdfAnnotationsPanel : public DecoratedBox {
 public:
  PdfAnnotationsPanel(Gtk::Widget& button, Gtk::Overlay& overlay, PdfAnnotationsPopoverInputs inputs,
                      platform::ProviderContainer& container, OverlayDialogComplete<bool> complete)
      : DecoratedBox(panelDecoration(ThemeStyleProvider::currentTheme())),
        overlay_(overlay),
        inputs_(std::move(inputs)),
        container_(container) {
    set_name("pdf_annotations_popover");
    // Start alignment on both axes makes the margins set in follow() the panel's offset from the
    // overlay's top-left corner.
    set_halign(Gtk::ALIGN_START);
    set_valign(Gtk::ALIGN_START);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    // Only a minimum, yet the placement counts the left edge from the same constant: content that
    // asks for more would push the panel's right edge past the button's.
    column->set_size_request(kPdfAnnotationsPopoverWidth, -1);

    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    header->set_margin_start(16);
    header->set_margin_end(8);
    header->set_margin_top(8);
    header->set_margin_bottom(8);
    title_.set_name("pdf_annotations_popover_title");
    title_.set_xalign(0);
    header->pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
    auto* close = Gtk::make_managed<Gtk::Button>();
    close->set_name("pdf_annotations_popover_close");
    close->set_relief(Gtk::RELIEF_NONE);
    close->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
    nameIconControl(*close, "Close");
    close->signal_clicked().connect([complete] { complete(std::nullopt); });
    header->pack_start(*close, Gtk::PACK_SHRINK);
    column->pack_start(*header, Gtk::PACK_SHRINK);
    column->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), Gtk::PACK_SHRINK);

    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_propagate_natural_height(true);
    scroller_.set_max_content_height(kPdfAnnotationsPopoverListHeight);
    list_.set_name("pdf_annotations_popover_list");
    scroller_.add(list_);
    column->pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);

    // sigc++ does not track lambdas that capture `this`, so the connections are kept for the
    // destructor to cut.
    following_.push_back(button.signal_size_allocate().connect([this, &button](Gtk::Allocation&) { follow(button); }));
    following_.push_back(button.signal_map().connect([this, &button] { follow(button); }));
    following_.push_back(button.signal_unmap().connect([this] { hide(); }));
    // The listener runs within this call and rebuild() measures the list, so the list and scroller
    // have to be set up before it.
    watching_ = container_.listenWithCurrent(assessmentLineItemsProvider(inputs_.assessmentId),
                                             [this](const Tree*, const Tree& tree) {
                                               tree_.emplace(tree);
                                               rebuild();
                                             });
    followScreenTheme(*this, [this](const ThemeData& current) {
      setDecoration(panelDecoration(current));
      title_.set_markup(
          styledText("Measurements on this page", current.textTheme.titleMedium, current.colorScheme.onSurface));
    });
    // show_all() would undo a hide(), so follow() comes last: a panel whose button is not mapped
    // ends up hidden.
    show_all();
    follow(button);
  }

  // The delayed rebuild, the button's handlers and the line item watch all hold `this`; each is
  // stopped here, before the members they use go.
  ~PdfAnnotationsPanel() override {
    scope_.cancel();
    for (sigc::connection& connection : following_) connection.disconnect();
    watching_ = {};
  }

 private:
  // Top-right under the button's bottom-right corner; hidden while the button is off screen.
  void follow(Gtk::Widget& button) {
    int x = 0;
    int y = 0;
    // x and y become the button's top-left corner in the overlay's coordinates; they mean nothing
    // when the translation fails, as it does for widgets without a common toplevel.
    if (!button.get_mapped() || !button.translate_coordinates(overlay_, 0, 0, x, y)) {
      hide();
      return;
    }
    const PdfAnnotationsPopoverPlacement placement =
        placePdfAnnotationsPopover(x + button.get_allocated_width(), y + button.get_allocated_height());
    set_margin_start(placement.left);
    set_margin_top(placement.top);
    show();
  }

  // The spinner stands in only while line items load and none are known. A reload that still
  // carries items keeps the rows, and a load that ended with none lists the entries with no items
  // to offer.
  void rebuild() {
    discardChildren(list_);
    const LineItemsGroupedData* data = tree_ ? tree_->value() : nullptr;
    const std::vector<std::shared_ptr<LineItem>> allItems =
        data ? data->allItems : std::vector<std::shared_ptr<LineItem>>{};
    if ((!tree_ || tree_->isLoading()) && allItems.empty()) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("pdf_annotations_popover_progress");
      spinner->set_margin_top(24);
      spinner->set_margin_bottom(24);
      spinner->start();
      list_.pack_start(*spinner, Gtk::PACK_SHRINK);
    } else {
      for (const PageAnnotationEntry& entry : inputs_.entries) {
        if (!entry.annotation) continue;
        // An entry without an id reads as "" here and is never marked selected, even if
        // selectedId_ is itself "".
        const std::string id = entry.annotation->id.value_or("");
        AnnotationListItemParams row{.entry = entry,
                                     .assessmentId = inputs_.assessmentId,
                                     .allItems = allItems,
                                     .selected = !id.empty() && id == selectedId_,
                                     .onTap = [this](const std::string& tapped) { select(tapped); },
                                     .onLinksChanged = inputs_.onLinksChanged,
                                     .onDelete = inputs_.onDelete};
        list_.pack_start(*new AnnotationListItem(std::move(row), container_), Gtk::PACK_SHRINK);
      }
    }
    // Comes before the measuring: GTK counts hidden widgets as zero height, and new rows start
    // hidden.
    list_.show_all();
    // The list is as high as its rows up to its limit, and scrolls only beyond it.
    int minimum = 0;
    int natural = 0;
    list_.get_preferred_height(minimum, natural);
    const bool scrolls = natural > kPdfAnnotationsPopoverListHeight;
    scroller_.set_policy(Gtk::POLICY_NEVER, scrolls ? Gtk::POLICY_AUTOMATIC : Gtk::POLICY_NEVER);
    // A list exactly at the limit does not scroll. A scrolling one is held at the limit, which
    // equals the maximum content height and so is still allowed; -1 lifts the hold of an earlier,
    // longer list.
    scroller_.set_min_content_height(scrolls ? kPdfAnnotationsPopoverListHeight : -1);
  }

  // The rows are made again after the tap has been handled: the tapped row goes with them.
  void select(const std::string& id) {
    // Tapping the marked row again keeps it marked; there is no toggle.
    selectedId_ = id;
    if (inputs_.onHighlight) inputs_.onHighlight(id);
    platform::runLater(scope_, [this] { rebuild(); });
  }

  Gtk::Overlay& overlay_;
  PdfAnnotationsPopoverInputs inputs_;
  // Held by reference, like the overlay, so both have to outlive the panel.
  platform::ProviderContainer& container_;
  // Given at once by the watch.
  std::optional<Tree> tree_;
  // Empty until the first tap; kept outside the rows, so the mark survives a rebuild brought on by
  // new line items.
  std::optional<std::string> selectedId_;
  Gtk::Label title_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<sigc::connection> following_;
  platform::ProviderSubscription watching_;
  platform::CancellationScope scope_;
};

}  // namespace

// Takes the button's bottom-right corner. A bottom of 40 gives a top of 76; a right edge 50 short
// of the panel's width would give -50 and is held at 0, so the panel then reaches past the button
// to the right. Nothing limits it downwards.
PdfAnnotationsPopoverPlacement placePdfAnnotationsPopover(int right, int bottom) {
  return {.left = std::max(0, right - kPdfAnnotationsPopoverWidth), .top = bottom + kBelowButton};
}

std::function<void()> showPdfAnnotationsPopover(Gtk::Widget& button, PdfAnnotationsPopoverInputs inputs,
                                                platform::ProviderContainer& container) {
  Gtk::Overlay* overlay = detail::outermostOverlay(button);
  // Without an overlay nothing opens: the caller gets a function that does nothing, and onClose is
  // not run.
  if (!overlay) return [] {};
  // Shared by the builder, the completion handler and the returned function, so it lasts as long
  // as the longest-lived of them.
  struct State {
    OverlayDialogComplete<bool> complete;
    bool closing = false;
  };
  auto state = std::make_shared<State>();
  // Taken out before `inputs` is moved into the builder, where the completion handler could no
  // longer reach it.
  std::function<void()> onClose = std::move(inputs.onClose);
  // Good for one build only, as it moves the inputs on into the panel.
  OverlayDialogBuilder<bool> builder = [&button, overlay, inputs = std::move(inputs), &container,
                                        state](OverlayDialogComplete<bool> complete) mutable {
    state->complete = complete;
    return std::make_unique<PdfAnnotationsPanel>(button, *overlay, std::move(inputs), container, std::move(complete));
  };
  OverlayDialogOptions options{.barrierColor = kTransparent, .placement = OverlayDialogPlacement::anchored};
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(*overlay, std::move(builder), options);
  shown.onComplete([state, onClose](const platform::Future<std::optional<bool>>&) {
    if (!state->closing && onClose) onClose();
  });
  return [state] {
    // `complete` is empty until the builder has run; a call before that does nothing and leaves a
    // later call free to close.
    if (state->closing || !state->complete) return;
    // Set before completing, since the completion handler reads it to tell this close from the
    // panel's own; it also makes a second call do nothing.
    state->closing = true;
    state->complete(std::nullopt);
  };
}

}  // namespace tessarel
