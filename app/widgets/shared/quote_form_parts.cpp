#include "app/widgets/shared/quote_form_parts.h"

#include <algorithm>

#include "app/widgets/busy_button.h"
#include "app/widgets/navigation/material_icon.h"

namespace tessarel {

namespace {

constexpr int kSideGap = 24;
constexpr int kEndGap = 48;

}  // namespace

QuoteDialogSize quoteDialogSize(const Gtk::Widget& context, int maxWidth, int maxHeight) {
  const Gtk::Widget* window = context.get_toplevel();
  const int windowWidth = window ? window->get_allocated_width() : maxWidth + 2 * kSideGap;
  const int windowHeight = window ? window->get_allocated_height() : maxHeight + 2 * kEndGap;
  return {std::min(maxWidth, windowWidth - 2 * kSideGap), std::min(maxHeight, windowHeight - 2 * kEndGap)};
}

Gtk::Box* quoteDialogHeader(const std::string& prefix, Gtk::Label*& icon, Gtk::Label& heading, Gtk::Button& close) {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  header->set_border_width(16);
  icon = makeMaterialIcon("request_quote", 22);
  heading.set_name(prefix + "_heading");
  heading.set_xalign(0);
  close.set_name(prefix + "_close");
  close.set_tooltip_text("Close");
  close.set_relief(Gtk::RELIEF_NONE);
  close.add(*makeMaterialIcon("close", 20));
  header->pack_start(*icon, Gtk::PACK_SHRINK);
  header->pack_start(heading, Gtk::PACK_EXPAND_WIDGET);
  header->pack_start(close, Gtk::PACK_SHRINK);
  return header;
}

Gtk::ScrolledWindow* quoteFormScroller(Gtk::Box& form, int height) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(std::max(200, height - 170));
  form.set_margin_start(20);
  form.set_margin_end(20);
  form.set_margin_bottom(8);
  scroller->add(form);
  return scroller;
}

Gtk::ScrolledWindow* quoteNotesBox(Gtk::TextView& notes, const std::string& name) {
  notes.set_name(name);
  notes.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  notes.set_left_margin(6);
  notes.set_top_margin(6);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_size_request(-1, 3 * 20 + 12);
  scroller->add(notes);
  return scroller;
}

Gtk::Box* quoteDialogFooter(Gtk::Button& cancel, const std::string& cancelName, BusyButton& submit) {
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->set_border_width(16);
  footer->set_halign(Gtk::ALIGN_END);
  cancel.set_name(cancelName);
  cancel.set_label("Cancel");
  cancel.set_relief(Gtk::RELIEF_NONE);
  submit.setSpinnerSize(16);
  submit.get_style_context()->add_class("suggested-action");
  footer->pack_start(cancel, Gtk::PACK_SHRINK);
  footer->pack_start(submit, Gtk::PACK_SHRINK);
  return footer;
}

}  // namespace tessarel
