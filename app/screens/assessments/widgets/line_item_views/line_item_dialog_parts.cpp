#include "app/screens/assessments/widgets/line_item_views/line_item_dialog_parts.h"

#include "app/widgets/busy_button.h"
#include "app/widgets/navigation/material_icon.h"
#include "shared/src/ai/rewrite_service.h"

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
  row->set_homogeneous(true);
  row->pack_start(left, true, true);
  row->pack_start(right, true, true);
  return row;
}

BusyButton* rewriteButton(const std::string& name) {
  auto* button = Gtk::make_managed<BusyButton>(makeMaterialIcon("auto_awesome", 20), name);
  button->set_tooltip_text("Rewrite by AI");
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_START);
  button->setSpinnerSize(20);
  return button;
}

Gtk::Box* prefixed(Gtk::Entry& field, const std::string& prefix) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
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

platform::Future<RewriteResult> rewriteText(platform::ProviderContainer& container, std::string text,
                                            platform::CancellationToken token) {
  RewriteResult result;
  try {
    platform::Future<std::string> rewriting = RewriteService(container).rewriteText(
        std::move(text), [](const std::string&) {}, token);
    result.text = co_await rewriting;
  } catch (...) {
    result.failure = std::current_exception();
  }
  co_return result;
}

}  // namespace tessarel::LineItemDialogParts
