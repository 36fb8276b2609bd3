/*
 * Builds the widgets that report screens share: styled labels, the card a picker fills with its
 * rows, and the toast for an action's outcome. The card makes its title with the label helper, so
 * both follow the same layout rules. Labels and card are managed widgets, owned by the container
 * they are packed into; the returned pointers are for filling them in, not for deleting.
 */
#include "app/screens/reports/report_view_parts.h"

#include "app/services/report_controllers/reports_hub_controller.h"
#include "shared/src/widgets/context_extensions.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

Gtk::Label* makeReportLabel(const std::string& text, const TextStyle& style, Color color,
                            const ReportLabelOptions& options) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(text, style, color));
  if (options.centred) {
    label->set_justify(Gtk::JUSTIFY_CENTER);
  } else {
    // The first call places the label within its parent, the second the text within the label when
    // that is wider than the text.
    label->set_halign(Gtk::ALIGN_START);
    label->set_xalign(0);
  }
  // With 0 the text wraps and is never cut, with 3 it wraps and ends in an ellipsis on the third
  // line, and 1 skips wrapping, so the ellipsis alone keeps it to one line.
  if (options.lines != 1) {
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  }
  if (options.lines > 0) {
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    if (options.lines > 1) label->set_lines(options.lines);
  }
  if (options.maxWidthChars > 0) label->set_max_width_chars(options.maxWidthChars);
  if (!options.name.empty()) label->set_name(options.name);
  return label;
}

DecoratedBox* makeReportPickerCard(Gtk::Box& host, const std::string& title, const std::string& name, int width,
                                   int height, std::function<void()> onClose) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_spacing(12);
  // GTK treats this as a minimum, so larger content can push the card beyond it.
  card->set_size_request(width, height);
  host.pack_start(*card, true, true);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(20);
  header->set_margin_end(12);
  header->set_margin_top(16);
  // The title leaves the line count at 0, so a long one wraps instead of being cut; expanding, it
  // keeps the close button at the far end.
  header->pack_start(
      *makeReportLabel(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface, {.name = name + "_title"}), true,
      true);
  auto* closeButton = Gtk::make_managed<Gtk::Button>();
  closeButton->set_name(name + "_close");
  nameIconControl(*closeButton, "Close");
  closeButton->set_relief(Gtk::RELIEF_NONE);
  closeButton->add(*makeMaterialIcon("close", 20));
  // The callback lives as long as the button's connection, so whatever it captures must stay valid
  // until then.
  closeButton->signal_clicked().connect(std::move(onClose));
  header->pack_start(*closeButton, false, false);
  card->pack_start(*header, false, false);
  return card;
}

void showActionOutcome(Gtk::Widget& context, const ReportActionOutcome& outcome) {
  if (outcome.succeeded) {
    showSuccessToast(context, outcome.toast);
  } else {
    showErrorToast(context, outcome.toast);
  }
}

}  // namespace tessarel
