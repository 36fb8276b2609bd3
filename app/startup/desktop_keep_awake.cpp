/*
 * Turns on and off requests into a single GTK inhibit request, whose cookie is kept between calls;
 * 0 means none is held, so a repeated request changes nothing.
 */
#include "app/startup/desktop_keep_awake.h"

#include <gtk/gtk.h>

namespace tessarel {

void desktopKeepAwake(bool on) {
  static guint cookie = 0;
  GApplication* application = g_application_get_default();
  if (!application || !GTK_IS_APPLICATION(application)) return;
  GtkApplication* gtkApplication = GTK_APPLICATION(application);
  if (on && cookie == 0) {
    // GTK returns 0 when it cannot inhibit, so the next on request tries again.
    cookie = gtk_application_inhibit(
        gtkApplication, gtk_application_get_active_window(gtkApplication),
        static_cast<GtkApplicationInhibitFlags>(GTK_APPLICATION_INHIBIT_SUSPEND | GTK_APPLICATION_INHIBIT_IDLE),
        "Recording audio");
  } else if (!on && cookie != 0) {
    gtk_application_uninhibit(gtkApplication, cookie);
    cookie = 0;
  }
}

}  // namespace tessarel
