/*
 * Edits a list of colours and a direction, and shows them as a live gradient preview. What is
 * drawn comes from colors_ and direction_: an edit changes them first, then rebuild recreates the
 * chips from them and queues the preview, whose draw handler reads them anew. Adding and removing
 * go through scheduleRebuild, while a picked colour, a chosen direction and a new initial gradient
 * rebuild without that detour. The host receives the result only through apply.
 */
#include "shared/src/widgets/custom_gradient_builder.h"

#include <gtkmm/overlay.h>

#include <cmath>

#include "platform/async/owned_work.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/widgets/color_picker_dialog.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {
namespace {

constexpr int kChipSize = 48;
constexpr int kBadgeSize = 20;
std::vector<Color> startColors() { return {Color{0xFF667EEA}, Color{0xFF4299E1}}; }

// The order must match directionSegments: the index of the chosen segment picks the direction
// here, and directionIndex goes the other way. Index 2, for example, is the TL-BR diagonal in
// both.
constexpr GradientDirection kDirections[] = {GradientDirection::vertical, GradientDirection::horizontal,
                                             GradientDirection::diagonalTLBR, GradientDirection::diagonalTRBL};

std::vector<SegmentedChoice::Segment> directionSegments() {
  return {{"gradient_direction_vertical", "↓", "", "Vertical"},
          {"gradient_direction_horizontal", "→", "", "Horizontal"},
          {"gradient_direction_diagonalTLBR", "↘", "", "Diagonal (TL-BR)"},
          {"gradient_direction_diagonalTRBL", "↙", "", "Diagonal (TR-BL)"}};
}

// A direction that is not in the table selects the first segment, vertical. The bound 4 is the
// table's length, so a longer table needs it raised too.
int directionIndex(GradientDirection direction) {
  for (int i = 0; i < 4; ++i) {
    if (kDirections[i] == direction) return i;
  }
  return 0;
}

// A square button drawn by `paint` over its whole allocation.
class PaintedButton : public Gtk::Button {
 public:
  using Painter = std::function<void(const Cairo::RefPtr<Cairo::Context>&, double size)>;

  PaintedButton(const std::string& name, int size, Painter paint) : paint_(std::move(paint)) {
    set_name(name);
    set_relief(Gtk::RELIEF_NONE);
    set_size_request(size, size);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The base handler is not called, so the theme's button look is not drawn. The painter gets
    // the shorter side and works from the top-left corner: a 60 × 48 allocation shows a 48-pixel
    // square at its left.
    paint_(cr, std::min(get_allocated_width(), get_allocated_height()));
    return true;
  }

 private:
  Painter paint_;
};

// Centres the glyph in a square of side `size` by its measured extent in the font of `widget`: a
// glyph of 10 × 20 in a square of 48 starts at (19, 14).
void drawGlyph(Gtk::Widget& widget, const Cairo::RefPtr<Cairo::Context>& cr, const std::string& glyph, double size,
               Color color) {
  auto layout = widget.create_pango_layout(glyph);
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  setColorSource(cr, color);
  cr->move_to((size - width) / 2, (size - height) / 2);
  layout->show_in_cairo_context(cr);
}

}  // namespace

CustomGradientBuilder::CustomGradientBuilder(std::optional<GradientConfig> initialGradient,
                                             std::function<void(const GradientConfig&)> onGradientCreated,
                                             std::string applyButtonText, const ColorScheme& scheme)
    : initialGradient_(std::move(initialGradient)),
      onGradientCreated_(std::move(onGradientCreated)),
      scheme_(scheme),
      directionChoice_(directionSegments(), false,
                       [this](int index) {
                         direction_ = kDirections[index];
                         rebuild();
                       }),
      apply_(applyButtonText) {
  set_name("custom_gradient_builder");
  set_expanded(false);
  title_.set_halign(Gtk::ALIGN_START);
  subtitle_.set_halign(Gtk::ALIGN_START);
  subtitle_.get_style_context()->add_class("dim-label");
  header_.pack_start(title_, Gtk::PACK_SHRINK);
  header_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  header_.show_all();
  set_label_widget(header_);

  previewLabel_.set_halign(Gtk::ALIGN_START);
  preview_.set_name("gradient_builder_preview");
  preview_.set_size_request(-1, 150);
  preview_.set_hexpand(true);
  preview_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    // The half-pixel inset keeps the one-pixel outline sharp and inside the widget: at a width of
    // 200 the path runs from 0.5 to 199.5, so the stroke covers 0 to 200.
    const PaintRect rect{0.5, 0.5, preview_.get_allocated_width() - 1.0, preview_.get_allocated_height() - 1.0};
    roundedRectanglePath(cr, rect, AppShape::mdBorder);
    setGradientSource(cr, GradientConfig{colors_, std::nullopt, direction_, std::nullopt}.toLinearGradient(), rect);
    // Keeps the path for the outline below; a plain fill would clear it.
    cr->fill_preserve();
    setColorSource(cr, scheme_.outline.withOpacity(0.2));
    cr->set_line_width(1);
    cr->stroke();
    return true;
  });
  count_.set_name("gradient_builder_count");
  hint_.get_style_context()->add_class("dim-label");
  colorsHeading_.pack_start(count_, Gtk::PACK_SHRINK);
  colorsHeading_.pack_end(hint_, Gtk::PACK_SHRINK);
  chips_.set_selection_mode(Gtk::SELECTION_NONE);
  chips_.set_column_spacing(8);
  chips_.set_row_spacing(8);
  // Up to six colours, the count never forces a new line, only the width does: five colours and
  // the add tile make six children, and at six colours the add tile is left out.
  chips_.set_max_children_per_line(kMaxColors + 1);
  directionLabel_.set_halign(Gtk::ALIGN_START);
  directionChoice_.set_halign(Gtk::ALIGN_START);
  apply_.set_name("gradient_builder_apply");
  apply_.set_hexpand(true);
  apply_.get_style_context()->add_class("suggested-action");
  apply_.signal_clicked().connect([this] { apply(); });

  for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&previewLabel_, &preview_, &colorsHeading_, &chips_,
                                                               &directionLabel_, &directionChoice_, &apply_}) {
    content_.pack_start(*part, Gtk::PACK_SHRINK);
  }
  content_.set_margin_top(12);
  add(content_);
  initFromGradient();
}

CustomGradientBuilder::~CustomGradientBuilder() = default;

// The comparison is with the last initial gradient, not with the edited colours, so a host that
// passes the same value again doesn't wipe the user's edits.
void CustomGradientBuilder::setInitialGradient(const std::optional<GradientConfig>& initialGradient) {
  if (initialGradient == initialGradient_) return;
  initialGradient_ = initialGradient;
  initFromGradient();
}

// A gradient with a preset name is not taken over: the editor then starts from the two default
// colours and vertical, just as with no gradient at all.
void CustomGradientBuilder::initFromGradient() {
  if (!initialGradient_ || initialGradient_->presetName) {
    colors_ = startColors();
    direction_ = GradientDirection::vertical;
  } else {
    colors_ = initialGradient_->colors;
    direction_ = initialGradient_->direction;
  }
  rebuild();
}

void CustomGradientBuilder::rebuild() {
  // Cleared first, so that a deferred rebuild still waiting in the queue finds nothing left to do.
  rebuildPending_ = false;
  for (auto& widget : chipWidgets_) {
    // FlowBox wraps a child that isn't a FlowBoxChild in one of its own, so the parent is that
    // wrapper, and the wrapper is what has to be removed. This comes before the clear below, which
    // destroys the widgets.
    if (Gtk::Widget* child = widget->get_parent()) chips_.remove(*child);
  }
  chipWidgets_.clear();
  const bool removable = colors_.size() > kMinColors;
  for (std::size_t i = 0; i < colors_.size(); ++i) {
    auto overlay = std::make_unique<Gtk::Overlay>();
    const Color color = colors_[i];
    // The painter holds its colour by value and the click handlers hold the index, so a chip is
    // right only for the list it was built from. That is why changes to the list recreate the
    // whole row.
    auto* chip = Gtk::manage(new PaintedButton(
        "gradient_color_chip_" + std::to_string(i), kChipSize, [this, color](const auto& cr, double size) {
          roundedRectanglePath(cr, {0.5, 0.5, size - 1, size - 1}, AppShape::smBorder);
          setColorSource(cr, color);
          cr->fill_preserve();
          setColorSource(cr, scheme_.outline.withOpacity(0.4));
          cr->set_line_width(1);
          cr->stroke();
          drawGlyph(*this, cr, "✎", size, kWhite);
        }));
    // Half a badge of room at the top and the end puts the badge's centre on the chip's corner: at
    // the requested sizes the overlay is 58 × 58, the chip's corner lies at (48, 10), and the
    // badge covers 38 to 58 across and 0 to 20 down.
    chip->set_margin_top(kBadgeSize / 2);
    chip->set_margin_end(kBadgeSize / 2);
    chip->signal_clicked().connect([this, i] { pickColor(i); });
    overlay->add(*chip);
    if (removable) {
      auto* badge = Gtk::manage(new PaintedButton("gradient_color_remove_" + std::to_string(i), kBadgeSize,
                                                  [this](const auto& cr, double size) {
                                                    cr->arc(size / 2, size / 2, size / 2, 0, 2 * M_PI);
                                                    setColorSource(cr, scheme_.error);
                                                    cr->fill();
                                                    setColorSource(cr, kWhite);
                                                    cr->set_line_width(2);
                                                    cr->move_to(size * 0.32, size * 0.32);
                                                    cr->line_to(size * 0.68, size * 0.68);
                                                    cr->move_to(size * 0.68, size * 0.32);
                                                    cr->line_to(size * 0.32, size * 0.68);
                                                    cr->stroke();
                                                  }));
      badge->set_halign(Gtk::ALIGN_END);
      badge->set_valign(Gtk::ALIGN_START);
      badge->signal_clicked().connect([this, i] { removeColor(i); });
      overlay->add_overlay(*badge);
    }
    chips_.add(*overlay);
    chipWidgets_.push_back(std::move(overlay));
  }
  if (colors_.size() < kMaxColors) {
    auto add = std::make_unique<PaintedButton>("gradient_builder_add", kChipSize, [this](const auto& cr, double size) {
      roundedRectanglePath(cr, {0.5, 0.5, size - 1, size - 1}, AppShape::smBorder);
      setColorSource(cr, scheme_.outline.withOpacity(0.4));
      cr->set_line_width(1);
      cr->stroke();
      drawGlyph(*this, cr, "+", size, scheme_.primary);
    });
    // The same margins as the colour chips, so that the tile lines up with them.
    add->set_margin_top(kBadgeSize / 2);
    add->set_margin_end(kBadgeSize / 2);
    add->set_valign(Gtk::ALIGN_END);
    static_cast<PaintedButton&>(*add).signal_clicked().connect([this] { addColor(); });
    chips_.add(*add);
    chipWidgets_.push_back(std::move(add));
  }
  chips_.show_all();
  count_.set_text("Colors (" + std::to_string(colors_.size()) + ")");
  directionChoice_.setSelected(directionIndex(direction_));
  preview_.queue_draw();
}

// The limit is checked again although the add tile disappears at six colours: the old tile stays
// clickable until the deferred rebuild has run.
void CustomGradientBuilder::addColor() {
  if (colors_.size() >= kMaxColors) return;
  std::vector<Color> next = colors_;
  next.push_back(kAddedColor);
  colors_ = std::move(next);
  scheduleRebuild();
}

// Both checks matter while old badges are still on screen. With four colours, a second click on
// badge 3 before the rebuild finds three colours left and index 3 out of range, so it does
// nothing; with three colours, the second click stops at the minimum of two.
void CustomGradientBuilder::removeColor(std::size_t index) {
  if (colors_.size() <= kMinColors || index >= colors_.size()) return;
  std::vector<Color> next = colors_;
  next.erase(next.begin() + static_cast<std::ptrdiff_t>(index));
  colors_ = std::move(next);
  scheduleRebuild();
}

// Adding and removing are asked for from the click handler of a button that the rebuild replaces: let the click
// finish before the button goes.
void CustomGradientBuilder::scheduleRebuild() {
  // Several edits before the deferred call share one rebuild, which reads the final list.
  if (rebuildPending_) return;
  rebuildPending_ = true;
  platform::runLater(scope_, [this] {
    if (rebuildPending_) rebuild();  // unless a rebuild came in between
  });
}

void CustomGradientBuilder::pickColor(std::size_t index) {
  platform::Future<std::optional<Color>> picking =
      showColorPickerDialog(*this, {"Choose Color", "Select", colors_[index]});
  picking.onComplete([this, gone = scope_.token(), index](const platform::Future<std::optional<Color>>& done) {
    // The token comes first, since the view may be gone and its members with it; the error check
    // comes before get. The index is checked again because the list can shrink while the dialog is
    // open: a pick for index 3 is dropped if a new initial gradient has brought only two colours.
    if (gone.isCancelled() || done.hasError() || !done.get() || index >= colors_.size()) return;
    std::vector<Color> next = colors_;
    next[index] = *done.get();
    colors_ = std::move(next);
    rebuild();
  });
}

// Hands over a copy of the current state with both optional fields empty. The editor keeps its
// colours, so it can be applied again; without a callback the click does nothing.
void CustomGradientBuilder::apply() {
  if (onGradientCreated_) onGradientCreated_(GradientConfig{colors_, std::nullopt, direction_, std::nullopt});
}

}  // namespace tessarel
