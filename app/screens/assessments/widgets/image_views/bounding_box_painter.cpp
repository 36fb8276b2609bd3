/*
 * Paints the damage boxes and the rectangle being drawn with Cairo, in the layer's pixels.
 * paintBoundingBoxes makes one pass over the items and works from the bottom up within a box:
 * letter, wash, outline, name, handles. Later items therefore cover earlier ones. Neither painter
 * saves the context, so the last source colour and line width stay set on it.
 */
#include "app/screens/assessments/widgets/image_views/bounding_box_painter.h"

#include <glib.h>
#include <pangomm/layout.h>

#include <algorithm>

#include "shared/src/models/damage_item.h"
#include "shared/src/theme/color.h"

namespace tessarel {

namespace {

constexpr Color kCreatingBlue{0xFF2196F3};
constexpr double kHandleSize = 8;

// Cairo takes channels from 0 to 1, so alpha 51 becomes 0.2. The alpha passed in replaces the one
// held in the colour.
void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color, int alpha) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, alpha / 255.0);
}

Glib::RefPtr<Pango::Layout> textLayout(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& text, int size) {
  Glib::RefPtr<Pango::Layout> layout = Pango::Layout::create(cr);
  Pango::FontDescription font;
  font.set_family("sans-serif");
  font.set_weight(Pango::WEIGHT_BOLD);
  // Pango counts in units of 1/PANGO_SCALE, so size 16 becomes 16384. An absolute size is in
  // device units, not points, and does not vary with the font resolution.
  font.set_absolute_size(size * PANGO_SCALE);
  layout->set_font_description(font);
  layout->set_text(text);
  return layout;
}

// `text` at (x, y) on a background of `background` at `alpha`.
void paintTextChip(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& layout, double x,
                   double y, Color foreground, Color background, int alpha) {
  int textWidth = 0;
  int textHeight = 0;
  layout->get_pixel_size(textWidth, textHeight);
  setSource(cr, background, alpha);
  cr->rectangle(x, y, textWidth, textHeight);
  cr->fill();
  setSource(cr, foreground, 255);
  cr->move_to(x, y);
  layout->show_in_cairo_context(cr);
}

// Cuts after the first UTF-8 character, not the first byte: "Änderung" gives both bytes of "Ä",
// where one alone would be invalid text for Pango.
std::string firstCharacter(const std::optional<std::string>& name) {
  if (!name || name->empty()) return "D";
  const char* next = g_utf8_next_char(name->c_str());
  return name->substr(0, static_cast<std::size_t>(next - name->c_str()));
}

}  // namespace

void paintBoundingBoxes(const Cairo::RefPtr<Cairo::Context>& cr, const BoundingBoxOverlayState& state, double width,
                        double height) {
  const auto selected = state.shownSelection();
  const auto& items = state.items();
  for (std::size_t index = 0; index < items.size(); ++index) {
    const auto& item = items[index];
    // Empty slots and items without a usable box are skipped but still count in index, because the
    // hovered and selected indices are positions in this same list.
    if (!item) continue;
    const auto box = BoundingBoxOverlayState::usableBox(*item);
    if (!box) continue;
    const BoxRect rect = BoundingBoxOverlayState::pixelRect(*box, width, height);
    const Color color{item->color()};
    const Glib::RefPtr<Pango::Layout> letter = textLayout(cr, firstCharacter(item->name), 16);
    int letterWidth = 0;
    int letterHeight = 0;
    letter->get_pixel_size(letterWidth, letterHeight);
    paintTextChip(cr, letter, (rect.left + rect.right) / 2 - letterWidth / 2.0,
                  (rect.top + rect.bottom) / 2 - letterHeight / 2.0, kWhite, color, 180);
    // This match is by id, so entries sharing the selected id are all outlined, while the emphasis
    // and the handles below go by position and mark one entry.
    if (!selected || item->id != selected->id) continue;
    const bool emphasised = state.hoveredIndex() == index || state.selectedIndex() == index;
    if (emphasised) {
      setSource(cr, color, 51);
      cr->rectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
      cr->fill();
    }
    setSource(cr, color, 255);
    cr->set_line_width(emphasised ? 3 : 2);
    cr->rectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cr->stroke();
    if (item->name && !item->name->empty()) {
      const Glib::RefPtr<Pango::Layout> name = textLayout(cr, *item->name, 14);
      int nameWidth = 0;
      int nameHeight = 0;
      name->get_pixel_size(nameWidth, nameHeight);
      paintTextChip(cr, name, rect.left, rect.top - nameHeight, color, kBlack, 125);
    }
    if (state.selectedIndex() == index) {
      setSource(cr, color, 255);
      for (ResizeHandle handle :
           {ResizeHandle::topLeft, ResizeHandle::topRight, ResizeHandle::bottomLeft, ResizeHandle::bottomRight,
            ResizeHandle::top, ResizeHandle::bottom, ResizeHandle::left, ResizeHandle::right}) {
        const BoxPoint anchor = BoundingBoxOverlayState::anchorOf(handle, rect);
        // Each square is centred on its anchor: (100, 50) gives (96, 46) to (104, 54). The squares
        // gather in one path, which the single fill after the loop paints.
        cr->rectangle(anchor.x - kHandleSize / 2, anchor.y - kHandleSize / 2, kHandleSize, kHandleSize);
      }
      cr->fill();
    }
  }
}

void paintCreatingBox(const Cairo::RefPtr<Cairo::Context>& cr, BoxPoint start, BoxPoint current) {
  // min and abs let the drag run in any direction: from (80, 60) to (30, 90) gives left 30, top
  // 60, width 50 and height 30.
  const double left = std::min(start.x, current.x);
  const double top = std::min(start.y, current.y);
  const double w = std::abs(current.x - start.x);
  const double h = std::abs(current.y - start.y);
  setSource(cr, kCreatingBlue, 25);
  cr->rectangle(left, top, w, h);
  cr->fill();
  setSource(cr, kCreatingBlue, 255);
  cr->set_line_width(2.0);
  cr->rectangle(left, top, w, h);
  cr->stroke();
}

}  // namespace tessarel
