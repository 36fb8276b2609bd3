#include "plugins/desktop_drop/desktop_drop_plugin.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kChannel = "tessarel/desktop_drop";

// Makes the view a drop target for files and URIs and reports each drag step to the application, which handles
// the channel. The view stays the target while the plugin lives.
struct DesktopDrop {
  DesktopDrop(engine::Messenger& messenger, GtkWidget* target) : channel(messenger, kChannel), view(target) {
    if (!view) return;
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
    // GTK answers the motion and asks for the data on drop itself; the handlers only report.
    gtk_drag_dest_set(view, GtkDestDefaults(GTK_DEST_DEFAULT_MOTION | GTK_DEST_DEFAULT_DROP), nullptr, 0,
                      GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    gtk_drag_dest_add_uri_targets(view);
    handlers[0] = g_signal_connect(view, "drag-motion", G_CALLBACK(&DesktopDrop::onMotion), this);
    handlers[1] = g_signal_connect(view, "drag-leave", G_CALLBACK(&DesktopDrop::onLeave), this);
    handlers[2] = g_signal_connect(view, "drag-data-received", G_CALLBACK(&DesktopDrop::onData), this);
  }

  ~DesktopDrop() {
    if (!view) return;
    for (gulong handler : handlers) g_signal_handler_disconnect(view, handler);
    gtk_drag_dest_unset(view);
    g_object_remove_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&view));
  }

  DesktopDrop(const DesktopDrop&) = delete;
  DesktopDrop& operator=(const DesktopDrop&) = delete;

  static gboolean onMotion(GtkWidget*, GdkDragContext*, gint x, gint y, guint, DesktopDrop* self) {
    // GTK has no enter signal: the first motion after a leave is the enter.
    self->channel.invokeMethod(self->inside ? "updated" : "entered", {{"x", x}, {"y", y}});
    self->inside = true;
    return TRUE;
  }

  static void onLeave(GtkWidget*, GdkDragContext*, guint, DesktopDrop* self) {
    self->inside = false;
    self->channel.invokeMethod("exited", nullptr);
  }

  static void onData(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData* data, guint, guint,
                     DesktopDrop* self) {
    nlohmann::json paths = nlohmann::json::array();
    nlohmann::json uris = nlohmann::json::array();
    if (gchar** list = gtk_selection_data_get_uris(data)) {
      for (gchar** uri = list; *uri; ++uri) {
        if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
          paths.push_back(path);
          g_free(path);
        } else {
          uris.push_back(*uri);
        }
      }
      g_strfreev(list);
    }
    self->inside = false;
    self->channel.invokeMethod("dropped", {{"x", x}, {"y", y}, {"paths", paths}, {"uris", uris}});
  }

  engine::MethodChannel channel;
  GtkWidget* view;
  gulong handlers[3] = {};
  bool inside = false;
};

}  // namespace

void desktop_drop_plugin_register_with_registrar(engine::PluginRegistrar* registrar) {
  // The application handles the channel; the plugin only calls it.
  registrar->keep(std::make_shared<DesktopDrop>(registrar->messenger(), registrar->view()));
}
