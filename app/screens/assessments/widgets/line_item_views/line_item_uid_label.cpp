/*
 * Shows an item's id as a label that copies it on a click, and a row that adds the name of the
 * last modifier. bind stores the id and writes the text; a click hands the stored id to the copy
 * coroutine, which waits for the clipboard and then shows the toast. The label may be rebound or
 * destroyed during that wait, so the coroutine works on its own copy of the id and checks a
 * cancellation token before it touches the label.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_uid_label.h"

#include <glibmm/markup.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/services/line_items/line_items_components.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LineItemUidLabel::LineItemUidLabel() {
  // Without a visible window the box takes clicks but paints no background of its own.
  set_visible_window(false);
  label_.set_xalign(0);
  label_.set_single_line_mode(true);
  add(label_);
  label_.show();
  sealLineItemView(*this);
}

void LineItemUidLabel::setShrinks(bool shrinks) {
  label_.set_ellipsize(shrinks ? Pango::ELLIPSIZE_END : Pango::ELLIPSIZE_NONE);
}

void LineItemUidLabel::bind(std::string id, const ThemeData& theme) {
  id_ = std::move(id);
  const TextStyle mono = AppTheme::monoStyle(10);
  setLineItemMarkup(label_, "<span font_family=\"" + mono.fontFamily.value_or("monospace") + "\" fgalpha=\"50%\">" +
                                styledText(LineItemsComponents::uidLabelText(id_), mono, theme.colorScheme.onSurface) +
                                "</span>");
}

bool LineItemUidLabel::on_button_release_event(GdkEventButton* event) {
  // Other buttons go on to the widgets around the label. A primary click stops here even without
  // an id, so it does not reach them.
  if (event->button != 1) return false;
  if (id_.empty()) return true;
  platform::spawn(scope_, copy(this, scope_.token(), id_));
  return true;
}

platform::Future<void> LineItemUidLabel::copy(LineItemUidLabel* label, platform::CancellationToken owner,
                                              std::string id) {
  platform::Future<void> copying = copyToClipboard(id);
  co_await copying;
  // The token comes first: once the owner is cancelled the pointer may dangle, and || then skips
  // it.
  if (owner.isCancelled() || !label->get_mapped()) co_return;
  showInfoToast(*label, "UID copied: " + id);
}

LineItemUidAndModifiedByRow::LineItemUidAndModifiedByRow()
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      modifier_(Gtk::ORIENTATION_HORIZONTAL, 3),
      modifierIcon_(makeMaterialIcon("edit", 10)) {
  uid_.setShrinks(true);
  modifierName_.set_ellipsize(Pango::ELLIPSIZE_END);
  modifierName_.set_single_line_mode(true);
  modifier_.pack_start(*modifierIcon_, Gtk::PACK_SHRINK);
  modifier_.pack_start(modifierName_, Gtk::PACK_SHRINK);
  pack_start(uid_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(modifier_, Gtk::PACK_SHRINK);
  // The slot takes the spare width, but the label stays at the start and no wider than its text,
  // so a click in the gap copies nothing.
  uid_.set_hexpand(false);
  uid_.set_halign(Gtk::ALIGN_START);
  show_all();
  sealLineItemView(*this);
}

void LineItemUidAndModifiedByRow::bind(const std::string& id, const LineItem& item, const ThemeData& theme) {
  uid_.bind(id, theme);
  const std::string name = LineItemsComponents::lastModifiedByName(item);
  // Set both ways because a row can be bound again. With no name the old text stays in the hidden
  // box, and modifierText() goes by visibility.
  modifier_.set_visible(!name.empty());
  if (name.empty()) return;
  const Color color = theme.colorScheme.onSurface.withOpacity(0.4);
  modifierIcon_->override_color(Gdk::RGBA(color.css()));
  setLineItemMarkup(modifierName_, "<span fgalpha=\"40%\"><i>" +
                                       styledText(name, TextStyle{.fontSize = 10}, theme.colorScheme.onSurface) +
                                       "</i></span>");
}

}  // namespace tessarel
