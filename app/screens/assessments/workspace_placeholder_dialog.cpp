#include "app/screens/assessments/workspace_placeholder_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <memory>

#include "app/screens/assessments/assessment_view_parts.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

platform::Future<std::optional<std::string>> showWorkspacePlaceholderDialog(Gtk::Widget& context,
                                                                            WorkspacePlaceholderDialogOptions options) {
  OverlayDialogBuilder<std::string> builder = [options](OverlayDialogComplete<std::string> complete) {
    const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
    auto card = std::make_unique<DecoratedBox>(BoxDecoration{.color = scheme.surface, .radius = AppShape::lgBorder});
    card->set_name(options.name);
    // The card's border is its shadow's room; the padding is the body's.
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    body->set_margin_start(24);
    body->set_margin_end(24);
    body->set_margin_top(20);
    body->set_margin_bottom(20);
    card->pack_start(*body, true, true);
    body->pack_start(*makeWorkspacePlaceholder(options.name + "_body", options.view, options.given), true, true);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    for (const auto& [value, label] : options.actions) {
      auto* button = Gtk::make_managed<Gtk::Button>(label);
      button->set_name(options.name + "_" + value);
      button->signal_clicked().connect([complete, value = value] { complete(value); });
      actions->pack_start(*button, Gtk::PACK_SHRINK);
    }
    body->pack_start(*actions, Gtk::PACK_SHRINK);
    card->show_all();
    return card;
  };
  return showOverlayDialog<std::string>(context, std::move(builder));
}

}  // namespace tessarel
