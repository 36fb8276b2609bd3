/*
 * Builds a floating panel with a card's markdown on the window's outermost overlay and takes it
 * down again. Showing measures the card in the overlay's coordinates, turns the computed placement
 * into alignment and margins, and only then records host and panel. Those two pointers are the
 * whole state: they are set together and cleared together, by hiding or by the panel's own
 * destruction.
 */
#include "shared/src/widgets/memory/markdown_hover_preview.h"

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <utility>

#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/memory/memory_tab_view_rules.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/overlay_pass_through.h"

namespace tessarel {
namespace {

constexpr int kHoverPreviewPadding = 12;

// Elevation 3: a soft shadow under the panel.
BoxDecoration hoverPreviewDecoration(const ThemeData& theme) {
  return BoxDecoration{
      .color = theme.colorScheme.surface,
      .border = BoxBorder{.color = theme.colorScheme.outlineVariant},
      .radius = AppShape::smBorder,
      .shadows = {BoxShadow{.color = theme.colorScheme.shadow.withOpacity(0.2), .offsetY = 2, .blurRadius = 6}}};
}

}  // namespace

MarkdownHoverPreview::MarkdownHoverPreview(Gtk::Widget& card, std::string markdown)
    : card_(card), markdown_(std::move(markdown)) {}

MarkdownHoverPreview::~MarkdownHoverPreview() { hide(); }

void MarkdownHoverPreview::show() {
  if (panel_) return;
  Gtk::Overlay* host = detail::outermostOverlay(card_);
  int x = 0;
  int y = 0;
  // The card's origin is translated into the overlay's coordinates; this fails when the two share
  // no window, and then nothing is built.
  if (!host || !card_.get_mapped() || !card_.translate_coordinates(*host, 0, 0, x, y)) return;
  const MemoryPreviewPlacement placement =
      placeMemoryPreview(x, y, card_.get_allocated_width(), card_.get_allocated_height(), host->get_allocated_width(),
                         host->get_allocated_height());
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* panel = Gtk::make_managed<DecoratedBox>(hoverPreviewDecoration(theme));
  panel->set_name("memory_hover_preview");
  // Only the width is fixed; -1 leaves the height to the text.
  panel->set_size_request(static_cast<int>(placement.width), -1);
  panel->set_halign(Gtk::ALIGN_START);
  panel->set_margin_start(static_cast<int>(placement.left));
  if (placement.above) {
    panel->set_valign(Gtk::ALIGN_END);
    // The edge is measured from the overlay's top but a bottom margin from its foot: with a host
    // 800 high and an edge at 500 the margin is 300, so the panel ends at 500 and grows upwards.
    panel->set_margin_bottom(std::max(0, host->get_allocated_height() - static_cast<int>(placement.edge)));
  } else {
    panel->set_valign(Gtk::ALIGN_START);
    panel->set_margin_top(static_cast<int>(placement.edge));
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The panel is as tall as its text until the maximum, then scrolls. The clamp matters because
  // GTK reads -1 as no maximum.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(std::max(0, static_cast<int>(placement.maxHeight)));
  MarkdownViewOptions options;
  options.body = MarkdownTextRole{.fontSize = theme.textTheme.bodySmall.fontSize, .color = theme.colorScheme.onSurface};
  options.lineHeight = 1.4;
  auto* text = Gtk::make_managed<MarkdownView>(options);
  text->set_name("memory_hover_preview_text");
  text->setMarkdown(markdown_);
  // The view sets its own text margins; the padding is its frame's.
  auto* padded = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  padded->set_border_width(kHoverPreviewPadding);
  padded->pack_start(*text, true, true);
  scroller->add(*padded);
  panel->pack_start(*scroller, true, true);
  host_ = host;
  panel_ = panel;
  // The window may take the overlay, and the panel with it, before the card goes.
  panel->add_destroy_notify_callback(this, [](void* data) -> void* {
    auto* self = static_cast<MarkdownHoverPreview*>(data);
    self->panel_ = nullptr;
    self->host_ = nullptr;
    return nullptr;
  });
  addPassThroughOverlay(*host, *panel);
  panel->show_all();
}

void MarkdownHoverPreview::hide() {
  // Both pointers are cleared before the panel is touched, so a second call finds nothing to do.
  Gtk::Widget* panel = std::exchange(panel_, nullptr);
  Gtk::Overlay* host = std::exchange(host_, nullptr);
  if (!panel) return;
  // The callback holds a bare pointer to this object, so it is taken off before the panel goes;
  // otherwise a panel destroyed later could write to a preview that no longer exists.
  panel->remove_destroy_notify_callback(this);
  if (host) discardChild(*host, *panel);
}

}  // namespace tessarel
