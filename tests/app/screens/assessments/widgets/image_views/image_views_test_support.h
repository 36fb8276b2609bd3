#pragma once

// What the image views' window tests share: the texts of the toasts shown under a widget, two frames of a window's
// clock, a key press, and the backend's answers to a new photo.

#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

inline std::vector<std::string> toastTexts(Gtk::Widget& root) {
  std::vector<std::string> texts;
  std::vector<Gtk::Widget*> pending{&root};
  while (!pending.empty()) {
    Gtk::Widget* widget = pending.back();
    pending.pop_back();
    if (auto* label = dynamic_cast<Gtk::Label*>(widget); label && label->get_name() == "toast_text") {
      texts.push_back(label->get_text());
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
      for (Gtk::Widget* child : container->get_children()) pending.push_back(child);
    }
  }
  return texts;
}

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
