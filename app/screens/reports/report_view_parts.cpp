#include "app/screens/reports/report_view_parts.h"

#include <gtkmm/label.h>

#include "shared/src/theme/text_style.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

Gtk::Label* makeReportLabel(const std::string& text, const TextStyle& style, Color color,
                            const ReportLabelOptions& options) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(text, style, color));
  if (options.centred) {
    label->set_justify(Gtk::JUSTIFY_CENTER);
  } else {
    label->set_halign(Gtk::ALIGN_START);
    label->set_xalign(0);
  }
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

}  // namespace tessarel
