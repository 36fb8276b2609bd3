/*
 * Configures a single Pango context on cairo's default font map during the first call and returns
 * the same pointer afterwards. Callers get no reference of their own and must not unref it.
 */
#include "canvas/src/controllers/drawables/unhinted_text_context.h"

#include <pango/pangocairo.h>

namespace tessarel {

PangoContext* unhintedTextContext() {
  static PangoContext* context = [] {
    PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(created, options);
    // The context holds a copy of the options, so these can go.
    cairo_font_options_destroy(options);
    pango_context_set_base_dir(created, PANGO_DIRECTION_LTR);
    return created;
  }();
  return context;
}

}  // namespace tessarel
