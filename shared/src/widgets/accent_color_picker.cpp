/*
 * Shows the current accent colour with ways to choose another, and reports each choice through one
 * callback. A tapped swatch and a colour picked in the dialog both go only to that callback and
 * change nothing shown here. The owner answers with setCurrentColor, which brings the stored
 * colour, the hexadecimal text, the swatch marks and the large swatch into step.
 */
#include "shared/src/widgets/accent_color_picker.h"

#include <glibmm/markup.h>

#include <cctype>

#include "shared/src/theme/app_shape.h"
#include "shared/src/widgets/color_picker_dialog.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {
namespace {

constexpr int kSwatchSize = 40;

std::string capitalised(std::string text) {
  // The cast matters because std::toupper is undefined for negative char values. Only the first
  // byte changes: "teal" gives "Teal".
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// A check mark of `size` centred on (x, y).
void drawCheck(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double size, Color color) {
  setColorSource(cr, color);
  cr->set_line_width(size / 6);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  cr->move_to(x - size * 0.35, y);
  cr->line_to(x - size * 0.1, y + size * 0.25);
  cr->line_to(x + size * 0.35, y - size * 0.25);
  cr->stroke();
}

}  // namespace

QuickColorSwatch::QuickColorSwatch(const std::string& name, Color color, const ColorScheme& scheme,
                                   std::function<void()> onTap)
    : color_(color), scheme_(scheme) {
  set_name("quick_pick_" + name);
  nameIconControl(*this, capitalised(name));
  set_relief(Gtk::RELIEF_NONE);
  set_size_request(kSwatchSize, kSwatchSize);
  signal_clicked().connect(std::move(onTap));
}

void QuickColorSwatch::setSelected(bool selected) {
  // setCurrentColor calls this on every swatch, so only those whose mark changes are redrawn.
  if (selected == selected_) return;
  selected_ = selected;
  queue_draw();
}

// Paints the whole swatch itself and does not call the button's own drawing. The shorter side sets
// the size, so the shape stays square when the layout gives more room one way.
bool QuickColorSwatch::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double size = std::min(get_allocated_width(), get_allocated_height());
  // The inset of 1 leaves room for the outline, half of which falls outside the path: at size 40
  // the path runs from 1 to 39 and a 2 wide stroke from 0 to 40.
  const PaintRect rect{1, 1, size - 2, size - 2};
  roundedRectanglePath(cr, rect, AppShape::smBorder);
  setColorSource(cr, color_);
  // Keeps the path, which the outline stroke below uses again.
  cr->fill_preserve();
  setColorSource(cr, selected_ ? scheme_.primary : scheme_.outline.withOpacity(0.5));
  cr->set_line_width(selected_ ? 2 : 1);
  cr->stroke();
  if (selected_) drawCheck(cr, size / 2, size / 2, size * 0.5, kWhite);
  return true;
}

// Built on the first call and kept until the program ends, so the reference may be held.
const std::vector<AccentColorPicker::QuickPick>& AccentColorPicker::quickPicks() {
  static const std::vector<QuickPick> picks = {{"teal", Color{0xFF009688}},   {"blue", Color{0xFF2196F3}},
                                               {"orange", Color{0xFFFF9800}}, {"purple", Color{0xFF9C27B0}},
                                               {"green", Color{0xFF4CAF50}},  {"red", Color{0xFFF44336}},
                                               {"indigo", Color{0xFF3F51B5}}, {"pink", Color{0xFFE91E63}}};
  return picks;
}

AccentColorPicker::AccentColorPicker(Color currentColor, const ColorScheme& scheme,
                                     std::function<void(Color)> onColorChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), currentColor_(currentColor), onColorChanged_(std::move(onColorChanged)) {
  set_name("accent_color_picker");
  swatch_.set_name("accent_current_swatch");
  swatch_.set_size_request(48, 48);
  // Reads currentColor_ at each draw rather than a captured copy, so a new colour needs no more
  // than a queue_draw.
  swatch_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    roundedRectanglePath(cr, {0, 0, 48, 48}, AppShape::smBorder);
    setColorSource(cr, currentColor_);
    cr->fill();
    return true;
  });
  caption_.set_halign(Gtk::ALIGN_START);
  hex_.set_name("accent_color_hex");
  hex_.set_halign(Gtk::ALIGN_START);
  texts_.pack_start(caption_, Gtk::PACK_SHRINK);
  texts_.pack_start(hex_, Gtk::PACK_SHRINK);
  texts_.set_valign(Gtk::ALIGN_CENTER);
  change_.set_name("accent_change_color");
  change_.set_valign(Gtk::ALIGN_CENTER);
  change_.signal_clicked().connect([this] { openDialog(); });
  row_.pack_start(swatch_, Gtk::PACK_SHRINK);
  row_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_end(change_, Gtk::PACK_SHRINK);
  pack_start(row_, Gtk::PACK_SHRINK);

  quickHeading_.set_halign(Gtk::ALIGN_START);
  pack_start(quickHeading_, Gtk::PACK_SHRINK);
  quickRow_.set_selection_mode(Gtk::SELECTION_NONE);
  quickRow_.set_column_spacing(8);
  quickRow_.set_row_spacing(8);
  quickRow_.set_max_children_per_line(8);
  for (const QuickPick& pick : quickPicks()) {
    // Copied so that the tap handler holds its own value.
    const Color color = pick.color;
    auto swatch = std::make_unique<QuickColorSwatch>(pick.name, color, scheme, [this, color] {
      if (onColorChanged_) onColorChanged_(color);
    });
    quickRow_.add(*swatch);
    // The vector owns the swatches, which are not managed widgets; the flow box only shows them.
    swatches_.push_back(std::move(swatch));
  }
  pack_start(quickRow_, Gtk::PACK_SHRINK);
  // Comes last because it marks the matching swatch, so they must all exist, and it fills the
  // hexadecimal text for the first time.
  setCurrentColor(currentColor);
}

AccentColorPicker::~AccentColorPicker() = default;

void AccentColorPicker::setCurrentColor(Color color) {
  currentColor_ = color;
  // The "tnum" feature gives the digits equal widths, so the text shifts less from one colour to
  // the next.
  hex_.set_markup("<span font_features=\"tnum\">" + Glib::Markup::escape_text(formatColorToHex(color)) + "</span>");
  // A colour that is no quick pick leaves every swatch unmarked.
  for (auto& swatch : swatches_) swatch->setSelected(swatch->color() == color);
  swatch_.queue_draw();
}

void AccentColorPicker::openDialog() {
  platform::Future<std::optional<Color>> picking =
      showColorPickerDialog(*this, {"Choose Accent Color", "Apply", currentColor_});
  // The dialog may finish after the picker is gone, so the callback carries a token and tests it
  // before it touches `this`.
  picking.onComplete([this, gone = scope_.token()](const platform::Future<std::optional<Color>>& done) {
    if (gone.isCancelled() || done.hasError()) return;
    // An empty result leaves the accent as it is.
    if (const std::optional<Color>& picked = done.get(); picked && onColorChanged_) onColorChanged_(*picked);
  });
}

}  // namespace tessarel
