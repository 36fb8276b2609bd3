/*
 * Builds the status display once, in the constructor, from the face that tenderStatusChipFaceFor
 * picks for the status. A hidden face leaves the box empty and a running one gets a bare spinner;
 * the queued, failed and blank faces share one path that builds a decorated chip. There is no way
 * to update it afterwards, so a new status or theme needs a new widget.
 */
#include "app/screens/assessments/tender/tender_status_chip.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/assessments/tender/tender_status_chip_rules.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

// In pixels, shared by the spinner and the chip's icons so that they match in size.
constexpr int kIconSize = 14;

}  // namespace

TenderStatusChip::TenderStatusChip(std::optional<ProcessingStatus> status, std::function<void()> onRetry)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("tender_status_chip");
  set_valign(Gtk::ALIGN_CENTER);
  const TenderStatusChipFace face = tenderStatusChipFaceFor(status);
  // The name and alignment are set before this return, so a hidden status still yields a named
  // box, only without children.
  if (face == TenderStatusChipFace::hidden) return;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  if (face == TenderStatusChipFace::spinner) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("tender_status_chip_spinner");
    spinner->set_size_request(kIconSize, kIconSize);
    spinner->set_tooltip_text("Processing");
    spinner->start();
    pack_start(*spinner, false, false);
    return;
  }
  // Only queued, failed and blank get this far. The last branch is therefore the blank face, whose
  // label has no text to colour.
  const Color color = face == TenderStatusChipFace::queued   ? semanticColors(theme).amber
                      : face == TenderStatusChipFace::failed ? theme.colorScheme.error
                                                             : theme.colorScheme.onSurface;
  // A blank chip has no fill, border or icon, but still takes up the row's margins: 20 px across
  // and 12 px down, plus its empty label.
  const bool framed = face != TenderStatusChipFace::blank;
  auto* chip = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = framed ? color.withOpacity(0.1) : kTransparent,
                    .border = framed ? std::optional<BoxBorder>(BoxBorder{color.withOpacity(0.3), 1}) : std::nullopt,
                    .radius = AppShape::lgBorder});
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_margin_start(10);
  row->set_margin_end(10);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  if (framed) {
    row->pack_start(
        *makeColoredIcon(face == TenderStatusChipFace::queued ? "schedule" : "error_outline", kIconSize, color), false,
        false);
  }
  row->pack_start(*makeStyledLabel(std::string(tenderStatusChipLabel(face)), theme.textTheme.labelMedium, color,
                                   "tender_status_chip_label"),
                  false, false);
  // An empty std::function throws when called, so the button is made only when there is a callback
  // to run.
  if (face == TenderStatusChipFace::failed && onRetry) {
    auto* retry = Gtk::make_managed<Gtk::Button>();
    retry->set_name("tender_status_chip_retry");
    retry->set_relief(Gtk::RELIEF_NONE);
    nameIconControl(*retry, "Retry");
    retry->add(*makeColoredIcon("refresh", kIconSize, color));
    // The callback moves into the handler, which keeps it for later clicks; `onRetry` must not be
    // used after this line.
    retry->signal_clicked().connect([onRetry = std::move(onRetry)] { onRetry(); });
    row->pack_start(*retry, false, false);
  }
  chip->add(*row);
  pack_start(*chip, false, false);
}

}  // namespace tessarel
