/*
 * Builds the tag filter dialog and turns its buttons into one result. The chips edit a pending
 * copy of the selected keys, so nothing reaches the caller until Apply completes with that copy;
 * Cancel and a cancelled owner complete with none. The function at the end measures the window,
 * takes the current theme and hands the overlay a builder, which makes the picker when the overlay
 * calls it.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_tag_picker_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_wrap_row.h"
#include "app/services/line_items/line_item_list_filters.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

using Keys = std::vector<std::string>;

// The dialog's content; it keeps the pending keys and the chips that show them.
class TagPicker : public DecoratedBox {
 public:
  // `tags`, `counts` and `theme` are read only while the constructor runs: the handlers connected
  // here keep copies of what they need, so the picker holds no reference to them afterwards.
  TagPicker(const std::vector<LineItemTag>& tags, const std::map<std::string, int, std::less<>>& counts, Keys selected,
            LineItemTagPickerBounds bounds, const ThemeData& theme, const platform::CancellationToken& owner,
            OverlayDialogComplete<Keys> complete)
      : DecoratedBox(lineItemDialogDecoration(theme)), pending_(std::move(selected)), complete_(std::move(complete)) {
    set_name("line_item_tag_picker");
    const ColorScheme& scheme = theme.colorScheme;
    auto* column = makeLineItemDialogColumn();
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_xalign(0);
    title->set_markup(styledText("Filter by tags", theme.textTheme.titleLarge, scheme.onSurface));
    column->pack_start(*title, Gtk::PACK_SHRINK);

    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    // The chips scroll once they outgrow this height, and the floor keeps some of them in view in
    // a low window: a maxHeight of 600 allows 440, while 200 would leave 40 and so gets 120.
    scroller->set_max_content_height(std::max(120, bounds.maxHeight - 160));
    auto* sections = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    // Takes the tags whose having a category equals `categorised`, in their given order. As the
    // two calls below pass true and then false, each tag lands in exactly one section. A section
    // without tags adds no heading.
    const auto section = [&](const char* heading, bool categorised) {
      auto* row = Gtk::make_managed<LineItemWrapRow>(6, 6);
      row->setMaxWidth(std::max(0, bounds.maxWidth - 48));
      bool any = false;
      for (const LineItemTag& tag : tags) {
        if ((tag.category != nullptr) != categorised) continue;
        any = true;
        // A tag that `counts` doesn't mention still gets its chip, with a count of 0.
        const auto found = counts.find(tag.key);
        auto* chip =
            Gtk::make_managed<Gtk::ToggleButton>(lineItemTagChipLabel(tag, found != counts.end() ? found->second : 0));
        chip->set_name("line_item_tag_filter_" + tag.key);
        // The starting state is set before the handler is connected, so ticking the chips of the
        // current keys doesn't run toggled().
        chip->set_active(std::find(pending_.begin(), pending_.end(), tag.key) != pending_.end());
        chip->signal_toggled().connect([this, chip, key = tag.key] { toggled(key, chip->get_active()); });
        chips_.push_back(chip);
        row->append(*chip);
      }
      if (!any) return;
      auto* label = Gtk::make_managed<Gtk::Label>();
      label->set_xalign(0);
      label->set_markup(styledText(heading, theme.textTheme.titleSmall, scheme.onSurfaceVariant));
      sections->pack_start(*label, Gtk::PACK_SHRINK);
      sections->pack_start(*row, Gtk::PACK_SHRINK);
    };
    section("Work categories", true);
    section("Other tags", false);
    scroller->add(*sections);
    column->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* clear = Gtk::make_managed<Gtk::Button>("Clear");
    clear->set_name("line_item_tag_picker_clear");
    clear->set_relief(Gtk::RELIEF_NONE);
    // Unticking an active chip emits its toggled signal, which already erases that key from the
    // pending ones. The clear() afterwards drops the keys that have no chip, such as a selected
    // tag that is no longer among `tags`; without it they would stay in the result unseen. The
    // label is refreshed again because of them.
    clear->signal_clicked().connect([this] {
      for (Gtk::ToggleButton* chip : chips_) chip->set_active(false);
      pending_.clear();
      refreshApply();
    });
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("line_item_tag_picker_cancel");
    cancel->set_relief(Gtk::RELIEF_NONE);
    cancel->signal_clicked().connect([this] { complete_(std::nullopt); });
    apply_.set_name("line_item_tag_picker_apply");
    // Applying with nothing ticked completes with an empty list, which is a result of its own: it
    // replaces the old set, unlike the none of Cancel.
    apply_.signal_clicked().connect([this] { complete_(pending_); });
    actions->pack_start(*clear, Gtk::PACK_SHRINK);
    actions->pack_end(apply_, Gtk::PACK_SHRINK);
    actions->pack_end(*cancel, Gtk::PACK_SHRINK);
    column->pack_start(*actions, Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    set_size_request(std::min(bounds.maxWidth, 680), -1);
    refreshApply();
    show_all();
    // The callback holds its own copy of the completion instead of `this`, so it doesn't depend on
    // the picker's members when the owner is cancelled.
    ownerGone_ = owner.onCancel([complete = complete_] { complete(std::nullopt); });
  }

 private:
  // Keeps each key at most once and in picking order, since a new key goes to the end: with a and
  // b pending, unticking a and ticking it again leaves b, a. A repeated signal for the same state
  // changes nothing.
  void toggled(const std::string& key, bool on) {
    const auto found = std::find(pending_.begin(), pending_.end(), key);
    if (on && found == pending_.end()) pending_.push_back(key);
    if (!on && found != pending_.end()) pending_.erase(found);
    refreshApply();
  }
  // Counts the pending keys rather than the active chips, so a selected key without a chip is
  // included in the number.
  void refreshApply() { apply_.set_label(lineItemTagPickerApplyLabel(pending_.size())); }

  Keys pending_;
  OverlayDialogComplete<Keys> complete_;
  std::vector<Gtk::ToggleButton*> chips_;
  Gtk::Button apply_;
  platform::CancellationToken::Registration ownerGone_;
};

}  // namespace

platform::Future<std::optional<Keys>> showLineItemTagPickerDialog(Gtk::Widget& context,
                                                                  platform::CancellationToken owner,
                                                                  std::vector<LineItemTag> tags,
                                                                  std::map<std::string, int, std::less<>> counts,
                                                                  Keys selectedKeys) {
  // The window is measured once, when the dialog is asked for; the picker keeps these bounds if
  // the window is resized later. Without a toplevel both sizes count as 0.
  const Gtk::Widget* window = context.get_toplevel();
  const LineItemTagPickerBounds bounds =
      lineItemTagPickerBounds(window ? window->get_allocated_width() : 0, window ? window->get_allocated_height() : 0);
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  // The builder owns all it needs by value, because the overlay may call it after this function's
  // arguments are gone. It hands the keys on as a copy, so the picker edits its own list and the
  // captured one stays as it was.
  OverlayDialogBuilder<Keys> builder = [owner = std::move(owner), tags = std::move(tags), counts = std::move(counts),
                                        selectedKeys = std::move(selectedKeys), bounds,
                                        theme](OverlayDialogComplete<Keys> complete) -> std::unique_ptr<Gtk::Widget> {
    auto picker = std::make_unique<TagPicker>(tags, counts, selectedKeys, bounds, theme, owner, std::move(complete));
    picker->set_margin_start(bounds.inset);
    picker->set_margin_end(bounds.inset);
    picker->set_margin_top(bounds.inset);
    picker->set_margin_bottom(bounds.inset);
    return picker;
  };
  return showOverlayDialog<Keys>(context, std::move(builder));
}

}  // namespace tessarel
