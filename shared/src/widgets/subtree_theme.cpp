/*
 * Turns a theme into CSS held by one provider, then walks the widget tree from the given root and
 * attaches that provider to each widget's style context. The sheet is parsed only when its text
 * differs from the last one.
 */
#include "shared/src/widgets/subtree_theme.h"

#include <gtkmm/container.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include "shared/src/theme/theme_css.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {
namespace {

constexpr const char* kAppliedKey = "tessarel-subtree-theme";

void applyProvider(GtkWidget* widget, gpointer provider) {
  // Added once per widget: the provider keeps its place however often the subtree is walked.
  if (g_object_get_data(G_OBJECT(widget), kAppliedKey) != provider) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    g_object_set_data(G_OBJECT(widget), kAppliedKey, provider);
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), applyProvider, provider);
}

}  // namespace

SubtreeTheme::SubtreeTheme() : provider_(Gtk::CssProvider::create()) {}

void SubtreeTheme::apply(Gtk::Widget& root, const ThemeData& theme) {
  std::string css = generateThemeCss(theme);
  if (css != css_) {
    provider_->load_from_data(css);
    css_ = std::move(css);
  }
  // The walk runs even when the sheet is unchanged, because widgets may have joined the subtree
  // since the last call.
  applyProvider(root.gobj(), provider_->gobj());
}

}  // namespace tessarel
