/*
 * Builds the card for a tender that has no files yet: a place to add files beside a fixed list of
 * what to start with. The constructor stores the options first, then gives two makers to
 * makeGuidedCardBody and wraps the result in a GuidedCardShell. The upload half reads the stored
 * options whenever a form is made, while the chip's count is taken once, at construction.
 */
#include "app/screens/assessments/tender/guided_create_card.h"

#include <gtkmm/label.h>

#include <string>
#include <utility>

#include "app/screens/assessments/tender/guided_card_rules.h"
#include "app/screens/assessments/tender/guided_card_shell.h"
#include "app/widgets/files/file_source_buttons.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/file_upload_surface.h"

namespace tessarel {
namespace {

// An outline without a fill; the label's margins, not the box, give the pill its padding.
Gtk::Widget* makeInputsChip(std::size_t count, const ThemeData& theme) {
  auto* chip = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.border = BoxBorder{theme.colorScheme.outline, 1}, .radius = AppShape::pillBorder});
  chip->set_name("guided_inputs_chip");
  Gtk::Label* label = makeStyledLabel(inputsChipLabel(count), theme.textTheme.labelMedium,
                                      theme.colorScheme.onSurfaceVariant, "guided_inputs_chip_label");
  label->set_margin_start(10);
  label->set_margin_end(10);
  label->set_margin_top(4);
  label->set_margin_bottom(4);
  chip->add(*label);
  return chip;
}

// Makes a new list on each call, as each form of the card's body needs its own widgets. Tiles take
// their name and digit from `item.number`, not from the position in kStartingPackItems.
Gtk::Widget* makeStartingPack(const ThemeData& theme) {
  auto* pack = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  pack->set_name("guided_starting_pack");
  TextStyle headingStyle = theme.textTheme.titleSmall;
  headingStyle.fontWeight = 600;
  Gtk::Label* heading = makeStyledLabel(std::string(kStartingPackHeading), headingStyle, theme.colorScheme.onSurface);
  heading->set_xalign(0);
  pack->pack_start(*heading, false, false);
  for (const StartingPackItem& item : kStartingPackItems) {
    auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    tile->set_halign(Gtk::ALIGN_FILL);
    tile->set_name("guided_starting_pack_" + std::to_string(item.number));
    auto* square = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.border = BoxBorder{theme.colorScheme.outline, 1}, .radius = AppShape::xsBorder});
    square->set_size_request(24, 24);
    // Keeps the square 24 px high beside a description that wraps to several lines; by default it
    // would stretch with the tile.
    square->set_valign(Gtk::ALIGN_START);
    Gtk::Label* number =
        makeStyledLabel(std::to_string(item.number), theme.textTheme.labelMedium, theme.colorScheme.onSurface);
    number->set_halign(Gtk::ALIGN_CENTER);
    // Expanding claims the square's whole width, in which the digit is then centred.
    number->set_hexpand(true);
    square->add(*number);
    tile->pack_start(*square, false, false);
    auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    TextStyle titleStyle = theme.textTheme.bodyMedium;
    titleStyle.fontWeight = 600;
    Gtk::Label* title = makeStyledLabel(std::string(item.title), titleStyle, theme.colorScheme.onSurface);
    Gtk::Label* about =
        makeStyledLabel(std::string(item.description), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant);
    for (Gtk::Label* label : {title, about}) {
      label->set_xalign(0);
      label->set_halign(Gtk::ALIGN_FILL);
      label->set_justify(Gtk::JUSTIFY_LEFT);
      label->set_line_wrap(true);
      // One character as the natural width lets the text wrap at whatever width the tile has,
      // rather than widen the card to fit a whole sentence.
      label->set_max_width_chars(1);
      words->pack_start(*label, false, false);
    }
    tile->pack_start(*words, true, true);
    pack->pack_start(*tile, false, false);
  }
  return pack;
}

}  // namespace

// Whether `onUpload` holds a callback is what decides if the surface is enabled; `onDrop` is
// handed over either way. The surface is packed first, so the source buttons end up under it.
void packTenderUploadSurface(Gtk::Box& column, const std::function<void()>& onUpload,
                             const std::function<void(std::vector<std::string> paths)>& onDrop,
                             const std::vector<FilesSourceAction>& sources, const std::string& sourcesName) {
  // The surface drops only while it uploads.
  column.pack_start(
      *Gtk::make_managed<FileUploadSurface>(FileUploadSurfaceOptions{.title = std::string(kUploadFilesTitle),
                                                                     .subtitle = std::string(kUploadDropHint),
                                                                     .hint = std::string(kUploadLimitCaption),
                                                                     .enabled = static_cast<bool>(onUpload),
                                                                     .onPick = onUpload,
                                                                     .onDrop = onDrop}),
      false, false);
  // A null result packs nothing, so the column's spacing leaves no gap under the surface.
  if (Gtk::Widget* buttons = makeFileSourceButtons(sources, sourcesName)) column.pack_start(*buttons, false, false);
}

// `options` is moved from in the initialiser list, so everything below has to read `options_`.
GuidedCreateCard::GuidedCreateCard(GuidedCreateCardOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), options_(std::move(options)) {
  set_name("guided_create_card");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  Gtk::Widget* body = makeGuidedCardBody(
      [this] {
        // This maker can run again long after construction, when a width first calls for the other
        // form, so it goes through `this` and holds no reference to the constructor's locals such
        // as `theme`.
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
        packTenderUploadSurface(*column, options_.onUploadFiles, options_.onFilesDropped, options_.sourceActions,
                                "guided_create_sources");
        return column;
      },
      [] { return makeStartingPack(ThemeStyleProvider::currentTheme()); });
  auto* shell = Gtk::make_managed<GuidedCardShell>(std::string(kCreateCardEyebrow), std::string(kCreateCardTitle),
                                                   std::string(kCreateCardDescription),
                                                   makeInputsChip(options_.fileCount, theme), *body);
  pack_start(*shell, false, false);
  show_all();
}

}  // namespace tessarel
