/* A GTK module for the first-frame benchmark, loaded into the measured program through GTK_MODULES. It appends to
 * the file named by FIRST_FRAME_PROBE, in CLOCK_MONOTONIC microseconds (g_get_monotonic_time), the moment gtk_init
 * loaded it ("gtk_init <t>"), the end of the paint of the first frame after the first top-level window was mapped
 * ("window <t>") and, for each widget name listed in FIRST_FRAME_WIDGETS (separated by commas), of the first frame
 * after a widget of that name was mapped ("<name> <t>"), each frame followed by the resident memory then and its
 * peak ("<what>_rss_kb <kB>", "<what>_hwm_kb <kB>"). Once all of them are painted it ends the program
 * at once, so that every program measured ends the same way at its last awaited frame, and nothing of its exit or of
 * the benchmark's waiting is counted. The program itself is not changed. Where FIRST_FRAME_SMAPS names a file, the
 * program's /proc/self/smaps at that last frame is copied there first, to see which mappings the pages are in. */

#include <gtk/gtk.h>

#include <stdio.h>
#include <string.h>
#include <unistd.h>

static gboolean windowSeen = FALSE;
/* The names still awaited; a name is set to NULL once seen. */
static gchar** awaited = NULL;

/* Frames asked for and not yet painted. */
static int unpainted = 0;

/* The field `name` of /proc/self/status ("VmRSS", "VmHWM"), in kB. */
static long statusKilobytes(const char* name) {
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kilobytes = -1;
  const size_t length = strlen(name);
  while (fgets(line, sizeof line, status)) {
    if (strncmp(line, name, length) == 0 && line[length] == ':' && sscanf(line + length + 1, "%ld", &kilobytes) == 1) {
      break;
    }
  }
  fclose(status);
  return kilobytes;
}

static void append(const char* what, gint64 at, gboolean withMemory) {
  const char* path = g_getenv("FIRST_FRAME_PROBE");
  if (!path) return;
  FILE* file = fopen(path, "a");
  if (!file) return;
  fprintf(file, "%s %" G_GINT64_FORMAT "\n", what, at);
  if (withMemory) {
    fprintf(file, "%s_rss_kb %ld\n%s_hwm_kb %ld\n", what, statusKilobytes("VmRSS"), what, statusKilobytes("VmHWM"));
  }
  fclose(file);
}

static void record(const char* what) { append(what, g_get_monotonic_time(), TRUE); }

static gboolean allSeen(void) {
  if (!windowSeen) return FALSE;
  for (gchar** name = awaited; name && *name; ++name) {
    if (**name != '\0') return FALSE;
  }
  return TRUE;
}

static void copySmaps(void) {
  const char* path = g_getenv("FIRST_FRAME_SMAPS");
  if (!path) return;
  FILE* in = fopen("/proc/self/smaps", "r");
  FILE* out = fopen(path, "w");
  char buffer[65536];
  size_t length = 0;
  while (in && out && (length = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, length, out);
  if (in) fclose(in);
  if (out) fclose(out);
}

static void recorded(void) {
  --unpainted;
  if (unpainted == 0 && allSeen()) {
    copySmaps();
    _exit(0);
  }
}

static void afterPaint(GdkFrameClock* clock, gpointer what) {
  record((const char*)what);
  g_signal_handlers_disconnect_by_func(clock, (gpointer)afterPaint, what);
  g_free(what);
  recorded();
}

static void recordAfterThisFrame(GtkWidget* widget, const char* what) {
  GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
  ++unpainted;
  if (clock) {
    g_signal_connect(clock, "after-paint", G_CALLBACK(afterPaint), g_strdup(what));
  } else {
    record(what);
    recorded();
  }
}

static gboolean onMap(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer data) {
  GtkWidget* widget = GTK_WIDGET(g_value_get_object(&values[0]));
  gboolean pending = FALSE;
  if (!windowSeen && GTK_IS_WINDOW(widget)) {
    windowSeen = TRUE;
    recordAfterThisFrame(widget, "window");
  }
  pending = !windowSeen;
  for (gchar** name = awaited; name && *name; ++name) {
    if (**name == '\0') continue;
    if (g_strcmp0(gtk_widget_get_name(widget), *name) == 0) {
      /* Marked seen first: the frame may be recorded at once, and the last one ends the program. */
      gchar* seen = g_strdup(*name);
      **name = '\0';
      recordAfterThisFrame(widget, seen);
      g_free(seen);
    }
    pending = pending || **name != '\0';
  }
  return pending;
}

G_MODULE_EXPORT void gtk_module_init(gint* argc, gchar*** argv) {
  append("gtk_init", g_get_monotonic_time(), FALSE);
  const char* names = g_getenv("FIRST_FRAME_WIDGETS");
  awaited = g_strsplit(names ? names : "app_root", ",", -1);
  g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, onMap, NULL, NULL);
}
