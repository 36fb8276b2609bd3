#include "app/screens/assessments/item_details_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <utility>

#include "app/widgets/layouts/assessment_view_parts.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

platform::Future<void> showItemDetailsDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                             FlexibleDetailsPanelInputs inputs) {
  OverlayDialogBuilder<bool> builder = [&container,
                                        inputs = std::move(inputs)](OverlayDialogComplete<bool> complete) mutable {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto page = std::make_unique<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface});
    page->set_name("item_details_dialog");
    page->set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->set_margin_start(4);
    bar->set_margin_top(4);
    bar->set_margin_bottom(4);
    auto* close = makeIconButton("item_details_dialog_close", "close", "Close");
    close->signal_clicked().connect([complete] { complete(std::nullopt); });
    bar->pack_start(*close, false, false);
    const char* title = inputs.selection.type == SelectionType::lineItem ? "Line Item" : "Damage Item";
    bar->pack_start(
        *makeStyledLabel(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface, "item_details_dialog_title"),
        false, false);
    page->pack_start(*bar, false, false);
    inputs.onClose = [complete] { complete(std::nullopt); };
    page->pack_start(*Gtk::make_managed<FlexibleDetailsPanel>(container, std::move(inputs)), true, true);
    page->set_size_request(360, 640);
    page->show_all();
    return page;
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, std::move(builder));
  co_await shown;
}

}  // namespace tessarel
