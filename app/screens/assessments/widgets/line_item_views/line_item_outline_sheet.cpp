/*
 * Offers the outline behind a button and returns one picked node from a modal sheet. A click
 * starts open, a coroutine that works on its own copy of the spec, fills the sheet with an
 * OutlineSheetContent and waits for its result. A tapped row completes the sheet with its id, and
 * only then does the coroutine call onSelect. closeSheet_ and the cancellation scope tie the sheet
 * to the button's life.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_sheet.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

// The open set is computed from the member spec_, as the parameter has been moved from by then.
// This relies on spec_ being declared before expanded_.
OutlineSheetContent::OutlineSheetContent(LineItemOutlineSpec spec, std::function<void(const std::string&)> onPick)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      spec_(std::move(spec)),
      onPick_(std::move(onPick)),
      expanded_(initialOutlineExpandedIds(spec_)),
      header_(Gtk::ORIENTATION_HORIZONTAL, 8),
      tree_([this](const std::string& id) {
        if (!expanded_.erase(id)) expanded_.insert(id);
        bindTree();
      }) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  set_name("line_item_outline_sheet_content");
  title_.set_xalign(0);
  title_.set_hexpand(true);
  title_.set_markup(styledText(spec_.title, theme.textTheme.titleMedium, theme.colorScheme.onSurface));
  header_.set_margin_start(16);
  header_.set_margin_end(8);
  header_.set_margin_bottom(8);
  header_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  header_.pack_start(controls_, Gtk::PACK_SHRINK);
  controls_.bind(
      spec_.nodes, expanded_, [this] { bindTree(); }, spec_.keyPrefix);
  pack_start(header_, Gtk::PACK_SHRINK);
  pack_start(divider_, Gtk::PACK_SHRINK);
  pack_start(tree_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  sealLineItemView(*this);
  bindTree();
}

OutlineSheetContent::~OutlineSheetContent() = default;

// The tree keeps pointers to spec_ and expanded_. Both are declared before tree_, so they are
// destroyed after it.
void OutlineSheetContent::bindTree() { tree_.bindNodes(spec_, expanded_, onPick_); }

LineItemOutlineSheetButton::LineItemOutlineSheetButton() : row_(Gtk::ORIENTATION_HORIZONTAL, 6) {
  get_style_context()->add_class("outlined");
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.set_single_line_mode(true);
  row_.set_halign(Gtk::ALIGN_CENTER);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  add(row_);
  row_.show_all();
  sealLineItemView(*this);
}

LineItemOutlineSheetButton::~LineItemOutlineSheetButton() {
  // Cancelled before the sheet is closed, so that the coroutine, once resumed, finds the
  // cancellation and touches neither the button nor onSelect.
  scope_.cancel();
  // The exchange empties the member before the callback runs, so the callback cannot be reached a
  // second time through it.
  if (closeSheet_) std::exchange(closeSheet_, nullptr)();
}

void LineItemOutlineSheetButton::bind(LineItemOutlineSpec spec) {
  spec_ = std::move(spec);
  set_name(spec_.keyPrefix + "sheet_button");
  // The icon widget is made again only when its name changes; other binds keep it.
  if (!icon_ || iconName_ != spec_.buttonIcon) {
    delete icon_;  // leaves the row as it goes
    icon_ = makeMaterialIcon(spec_.buttonIcon, 18);
    iconName_ = spec_.buttonIcon;
    row_.pack_start(*icon_, Gtk::PACK_SHRINK);
    // pack_start put the icon after the label, so it is moved to the front.
    row_.reorder_child(*icon_, 0);
    icon_->show();
  }
  label_.set_text(spec_.buttonLabel);
  nameControl(*this, spec_.buttonLabel);
}

// The spec is passed by value: a bind while the sheet is open changes neither its content nor the
// handler that gets the pick.
void LineItemOutlineSheetButton::on_clicked() { platform::spawn(scope_, open(this, scope_.token(), spec_)); }

platform::Future<void> LineItemOutlineSheetButton::open(LineItemOutlineSheetButton* button,
                                                        platform::CancellationToken owner, LineItemOutlineSpec spec) {
  OverlayDialogBuilder<std::string> content = [button, spec](OverlayDialogComplete<std::string> complete) {
    // Lets the destructor finish the sheet with no pick.
    button->closeSheet_ = [complete] { complete(std::nullopt); };
    return std::make_unique<OutlineSheetContent>(spec, [complete](const std::string& id) { complete(id); });
  };
  platform::Future<std::optional<std::string>> shown =
      showModalBottomSheet<std::string>(*button, std::move(content),
                                        ModalBottomSheetOptions{.initialFraction = kOpenFraction,
                                                                .minFraction = kMinFraction,
                                                                .maxFraction = kMaxFraction,
                                                                .name = "line_item_outline_sheet"});
  const std::optional<std::string> picked = co_await shown;
  // The token is the coroutine's own copy and can be read after the button is gone. The button
  // itself may be used only past this check.
  if (owner.isCancelled()) co_return;
  button->closeSheet_ = nullptr;
  // A sheet closed without a tap gives an empty result, and nothing is selected.
  if (picked && spec.onSelect) spec.onSelect(*picked);
}

}  // namespace tessarel
