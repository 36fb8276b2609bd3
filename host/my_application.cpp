#include "host/my_application.h"

#include <clocale>
#include <string>
#include <utility>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "engine/project.h"
#include "engine/view.h"
#include "host/plugin_registrant.h"
#include "host/title_bar_rule.h"

struct _MyApplication {
  GtkApplication parent_instance;
  char** entrypoint_arguments;
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

namespace {

constexpr const char* kApplicationId = "com.tessarel.app";
constexpr const char* kTitle = "tessarel";

bool plainTitleFor(GtkWindow* window) {
  bool isX11 = false;
  const char* windowManager = nullptr;
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gtk_window_get_screen(window);
  if (screen && GDK_IS_X11_SCREEN(screen)) {
    isX11 = true;
    windowManager = gdk_x11_screen_get_window_manager_name(screen);
  }
#endif
  return usePlainTitle(isX11, windowManager);
}

// Set while GDK_GL holds the host's own choice, to be taken back once the toolkit has read it.
bool glChoiceIsOurs = false;

// Nothing the application draws uses GL, yet GDK on X11 starts GL as it opens the display to choose its visuals: on a
// software renderer that loads a compiler of its own, more time and memory than the whole sign-in screen. GDK_GL is
// read once, as the display opens; a user's own choice is kept.
void startTheToolkitWithoutGl() {
  if (g_getenv("GDK_GL")) return;
  g_setenv("GDK_GL", "disable", TRUE);
  glChoiceIsOurs = true;
}

// What the application starts (a browser, a viewer) gets the environment it was started with.
void forgetTheGlChoice() {
  if (std::exchange(glChoiceIsOurs, false)) g_unsetenv("GDK_GL");
}

}  // namespace

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));

  if (plainTitleFor(window)) {
    gtk_window_set_title(window, kTitle);
  } else {
    GtkHeaderBar* header_bar = GTK_HEADER_BAR(gtk_header_bar_new());
    gtk_widget_show(GTK_WIDGET(header_bar));
    gtk_header_bar_set_title(header_bar, kTitle);
    gtk_header_bar_set_show_close_button(header_bar, TRUE);
    gtk_window_set_titlebar(window, GTK_WIDGET(header_bar));
  }

  gtk_window_set_default_size(window, 1280, 720);

  // Relative to the working directory: started elsewhere, the window simply has no icon.
  const std::string icon_path =
      std::string("data/") + engine::Project::kAssetDirectory + "/assets/images/logo_small.png";
  GError* icon_error = nullptr;
  if (GdkPixbuf* icon = gdk_pixbuf_new_from_file_at_size(icon_path.c_str(), 128, 128, &icon_error)) {
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
  } else {
    g_clear_error(&icon_error);
  }

  gtk_widget_show(GTK_WIDGET(window));

  auto project = engine::Project::create();
  project->setEntrypointArguments(self->entrypoint_arguments);
  project->setAlternativeRenderer(false);

  GtkWidget* view = engine::viewNew(project);
  gtk_widget_show(view);
  gtk_container_add(GTK_CONTAINER(window), view);

  fl_register_plugins(view);

  setlocale(LC_NUMERIC, "C");

  gtk_widget_grab_focus(view);
  project.reset();
}

static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments, int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  self->entrypoint_arguments = g_strdupv(*arguments + 1);

  g_autoptr(GError) error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    g_warning("Failed to register: %s", error->message);
    *exit_status = 1;
    return TRUE;
  }

  g_application_activate(application);
  *exit_status = 0;
  return TRUE;
}

static void my_application_startup(GApplication* application) {
  // The toolkit opens its display here.
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
  forgetTheGlChoice();
}

static void my_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  g_clear_pointer(&self->entrypoint_arguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

static void my_application_init(MyApplication* self) {}

MyApplication* my_application_new() {
  g_set_prgname(kApplicationId);
  startTheToolkitWithoutGl();
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", kApplicationId, "flags",
                                     G_APPLICATION_NON_UNIQUE, nullptr));
}
