/*
 * Builds the pieces of a line-item dialog as managed widgets, each owned by the container it is
 * packed into, and runs the dialog's AI rewrite as a coroutine. The card comes first, because the
 * scrolled form and the action bar's separator are packed into it in call order. `fullPage` and
 * `margin` should be the same throughout one dialog, or its corners and edges stop lining up. No
 * state is kept between calls.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_dialog_parts.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include "platform/async/owned_work.h"
#include "shared/src/ai/rewrite_service.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel::LineItemDialogParts {

Gtk::Label* label(const std::string& text, const std::string& name) {
  auto* widget = Gtk::make_managed<Gtk::Label>(text);
  widget->set_name(name);
  widget->set_xalign(0);
  return widget;
}

Gtk::Box* column(const std::string& labelText, Gtk::Widget& field, const std::string& prefix, const std::string& key) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  box->pack_start(*label(labelText, prefix + key + "_label"), false, false);
  box->pack_start(field, false, false);
  return box;
}

Gtk::Box* pair(Gtk::Widget& left, Gtk::Widget& right) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  // Expanding alone shares out only the spare width, so a column with a wider natural size would
  // stay wider; homogeneous makes both equal.
  row->set_homogeneous(true);
  row->pack_start(left, true, true);
  row->pack_start(right, true, true);
  return row;
}

BusyButton* rewriteButton(const std::string& name) {
  auto* button = Gtk::make_managed<BusyButton>(makeMaterialIcon("auto_awesome", 20), name);
  nameIconControl(*button, "Rewrite by AI");
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_START);
  // Matches the icon's 20, so the button keeps its size when the spinner replaces the icon.
  button->setSpinnerSize(20);
  return button;
}

Gtk::Box* prefixed(Gtk::Entry& field, const std::string& prefix) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  // The affix takes its name from the field at this moment, so name the field before calling:
  // "x_rate" gives "x_rate_prefix".
  row->pack_start(*label(prefix, field.get_name() + "_prefix"), false, false);
  row->pack_start(field, true, true);
  return row;
}

Gtk::Box* suffixed(Gtk::Entry& field, const std::string& suffix) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->pack_start(field, true, true);
  row->pack_start(*label(suffix, field.get_name() + "_suffix"), false, false);
  return row;
}

DecoratedBox* addDialogCard(Gtk::Box& dialog, bool fullPage) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(fullPage ? 0 : 16)});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  dialog.pack_start(*card, true, true);
  return card;
}

Gtk::Box* dialogHeader(bool fullPage, int margin) {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(fullPage ? 8 : margin);
  header->set_margin_end(margin);
  header->set_margin_top(fullPage ? 8 : 20);
  return header;
}

void addScrolledForm(Gtk::Box& card, Gtk::Widget& form, bool fullPage, int width) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the form's minimum width becomes the scroller's; only height can
  // overflow.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Without this a scrolled window asks for little height and a short form would be squeezed
  // instead of shown whole.
  scroller->set_propagate_natural_height(true);
  scroller->add(form);
  if (!fullPage) scroller->set_size_request(width, -1);
  card.pack_start(*scroller, true, true);
}

Gtk::Box* addActionBar(Gtk::Box& card, int margin) {
  card.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_start(margin);
  actions->set_margin_end(margin);
  actions->set_margin_top(12);
  actions->set_margin_bottom(16);
  return actions;
}

platform::Future<RewriteResult> rewriteText(platform::ProviderContainer& container, std::string text,
                                            platform::CancellationToken token) {
  platform::Future<std::string> rewriting = RewriteService(container).rewriteText(
      std::move(text), [](const std::string&) {}, token);
  RewriteResult result;
  // A failure, cancellation included, is returned here as a value instead of being thrown, so the
  // caller reads one result for either outcome.
  result.failure = co_await platform::failureOf(rewriting, platform::Cancellation::returned);
  // Read only on success, as get() on a failed future would rethrow; on failure `text` stays
  // empty.
  if (!result.failure) result.text = rewriting.get();
  co_return result;
}

}  // namespace tessarel::LineItemDialogParts
