#include "app/screens/assessments/widgets/line_item_views/line_item_outline_sheet.h"

#include <gtkmm/eventbox.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// One node of the sheet's tree; a press picks it.
class NodeRow : public Gtk::EventBox {
 public:
  NodeRow(const LineItemOutlineNode& node, int depth, const LineItemOutlineSpec& spec,
          std::function<void(const std::string&)> onPick)
      : id_(node.id), onPick_(std::move(onPick)) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    set_name(spec.keyPrefix + node.id);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->set_margin_start(16 + 16 * depth);
    row->set_margin_end(16);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    if (spec.leadingBuilder) {
      if (Gtk::Widget* leading = spec.leadingBuilder(node)) row->pack_start(*leading, Gtk::PACK_SHRINK);
    }
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_xalign(0);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    title->set_markup(styledText(node.title, theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
    line->pack_start(*title, Gtk::PACK_SHRINK);
    if (node.warningCount > 0) {
      auto* badge = Gtk::make_managed<OutlineWarningBadge>();
      badge->bind(node.warningCount);
      line->pack_start(*badge, Gtk::PACK_SHRINK);
    }
    texts->pack_start(*line, Gtk::PACK_SHRINK);
    if (spec.subtitleBuilder) {
      auto* subtitle = Gtk::make_managed<Gtk::Label>();
      subtitle->set_xalign(0);
      subtitle->set_markup(
          styledText(spec.subtitleBuilder(node), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
      texts->pack_start(*subtitle, Gtk::PACK_SHRINK);
    }
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    add(*row);
    show_all();
  }

 protected:
  bool on_button_release_event(GdkEventButton* event) override {
    if (event->button != 1) return false;
    if (onPick_) onPick_(id_);
    return true;
  }

 private:
  std::string id_;
  std::function<void(const std::string&)> onPick_;
};

}  // namespace

OutlineSheetContent::OutlineSheetContent(LineItemOutlineSpec spec, std::function<void(const std::string&)> onPick)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      spec_(std::move(spec)),
      onPick_(std::move(onPick)),
      expanded_(initialOutlineExpandedIds(spec_)),
      header_(Gtk::ORIENTATION_HORIZONTAL, 8),
      tree_(Gtk::ORIENTATION_VERTICAL, 0) {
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
      spec_.nodes, expanded_, [this] { rebuildTree(); }, spec_.keyPrefix);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_vexpand(true);
  scroller_.add(tree_);
  pack_start(header_, Gtk::PACK_SHRINK);
  pack_start(divider_, Gtk::PACK_SHRINK);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  sealLineItemView(*this);
  rebuildTree();
}

// The rows were made with new for discardChildren; they go the same way.
OutlineSheetContent::~OutlineSheetContent() { discardChildren(tree_); }

void OutlineSheetContent::rebuildTree() {
  discardChildren(tree_);
  addNodes(spec_.nodes, 0);
}

void OutlineSheetContent::addNodes(const std::vector<LineItemOutlineNode>& nodes, int depth) {
  for (const LineItemOutlineNode& node : nodes) {
    auto* row = new NodeRow(node, depth, spec_, onPick_);
    tree_.pack_start(*row, Gtk::PACK_SHRINK);
    if (node.hasChildren() && expanded_.contains(node.id)) addNodes(node.children, depth + 1);
  }
}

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
  scope_.cancel();
  if (closeSheet_) std::exchange(closeSheet_, nullptr)();
}

void LineItemOutlineSheetButton::bind(LineItemOutlineSpec spec) {
  spec_ = std::move(spec);
  set_name(spec_.keyPrefix + "sheet_button");
  if (!icon_ || iconName_ != spec_.buttonIcon) {
    delete icon_;  // leaves the row as it goes
    icon_ = makeMaterialIcon(spec_.buttonIcon, 18);
    iconName_ = spec_.buttonIcon;
    row_.pack_start(*icon_, Gtk::PACK_SHRINK);
    row_.reorder_child(*icon_, 0);
    icon_->show();
  }
  label_.set_text(spec_.buttonLabel);
}

void LineItemOutlineSheetButton::on_clicked() { platform::spawn(scope_, open(this, scope_.token(), spec_)); }

platform::Future<void> LineItemOutlineSheetButton::open(LineItemOutlineSheetButton* button,
                                                        platform::CancellationToken owner, LineItemOutlineSpec spec) {
  OverlayDialogBuilder<std::string> content = [button, spec](OverlayDialogComplete<std::string> complete) {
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
  if (owner.isCancelled()) co_return;
  button->closeSheet_ = nullptr;
  if (picked && spec.onSelect) spec.onSelect(*picked);
}

}  // namespace tessarel
