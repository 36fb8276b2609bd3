#pragma once

// What the image views' window tests share: two frames of a window's clock, a key press, and the backend's answers
// to a new photo. Toast texts come from the shared test::toastTexts.

#include <gtkmm/window.h>

#include "platform/json/json_reader.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// Lets `window` draw two frames, in real time; each reads the virtual clock, so an animation shows where the clock
// has put it.
inline bool runFrames(Gtk::Window& window) {
  int ticks = 0;
  const guint id = gtk_widget_add_tick_callback(
      GTK_WIDGET(window.gobj()),
      +[](GtkWidget*, GdkFrameClock*, gpointer count) -> gboolean {
        ++*static_cast<int*>(count);
        return G_SOURCE_CONTINUE;
      },
      &ticks, nullptr);
  const bool ran = runLoopUntil([&] { return ticks >= 2; }, std::chrono::seconds(2));
  gtk_widget_remove_tick_callback(GTK_WIDGET(window.gobj()), id);
  return ran;
}

// A key-down of `keyval` handed to `target` as its window would; true when a handler took it.
inline bool pressKey(Gtk::Widget& target, guint keyval) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(target.get_window()->gobj()));
  event->key.keyval = keyval;
  const bool taken = gtk_widget_event(GTK_WIDGET(target.gobj()), event);
  gdk_event_free(event);
  return taken;
}

// A new image is stored as "new-1"; the calls on an image after it answer with an empty record.
inline void answerNewImages(FakeBackend& backend) {
  backend.on("POST", "/go-api/assessment-images", [](const FakeRequest& request) {
    Json image = Json::parse(request.body);
    image["id"] = "new-1";
    return FakeResponse{.body = image.dump()};
  });
  backend.onPrefix("POST", "/go-api/assessment-images/", [](const FakeRequest&) { return FakeResponse{.body = "{}"}; });
}

}  // namespace tessarel::test
