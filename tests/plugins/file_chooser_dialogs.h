#pragma once

// The file dialogs plugins show, found and answered from tests as a user would.

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "tests/support/run_loop.h"

namespace tessarel::test {

// The file dialog a plugin shows: without a desktop portal GTK falls back to its own dialog window. Null when
// none opens within the bound.
inline GtkFileChooserDialog* openFileChooserDialog() {
  GtkFileChooserDialog* found = nullptr;
  pollUntil([&] {
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
      if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
        found = GTK_FILE_CHOOSER_DIALOG(item->data);
      }
    }
    g_list_free(windows);
    return found != nullptr;
  });
  return found;
}

// The dialog loads folders asynchronously: a selection just made holds once the loop has run.
inline void awaitFileChooserSelection(GtkFileChooser* chooser, const std::string& path) {
  pollUntil([&] {
    char* selected = gtk_file_chooser_get_filename(chooser);
    const bool ready = selected && path == selected;
    g_free(selected);
    return ready;
  });
}

}  // namespace tessarel::test
