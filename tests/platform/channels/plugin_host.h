/*
 * Puts a GTK window with an event box on screen, wraps an engine messenger in a table of C
 * callbacks and builds an EngineHostTransport on that table. Plugins are registered on the same
 * messenger and event box, so both sides of a channel meet in one process. The static helpers take
 * the user's part in a file chooser.
 */
#pragma once

// The application's view of the plugins in tests: a real engine messenger with real plugins registered on a real
// window, reached through the same C host interface and EngineHostTransport that the application library uses.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/entry_point.h"
#include "engine/view.h"
#include "platform/channels/channel_transport.h"
#include "tests/plugins/file_chooser_dialogs.h"

// Carries a C++ responder through the C interface as a plain pointer. It stands at global scope
// because the respond callback takes this very type; inside the test namespace it would be another
// one.
struct EngineResponder {
  engine::Responder responder;
};

namespace tessarel::test {

class PluginHost {
 public:
  PluginHost() {
    gtk_init(nullptr, nullptr);
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    view_ = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window_), view_);
    gtk_widget_show_all(window_);
    host_.messenger = &messenger_;
    // The callbacks capture nothing, so they convert to C function pointers; their state travels
    // in the messenger and userData arguments.
    host_.send = [](void* messenger, const char* channel, const uint8_t* data, size_t size, EngineReplyFn reply,
                    void* userData) {
      static_cast<engine::Messenger*>(messenger)->send(
          channel, engine::Bytes(data, data + size),
          [reply, userData](engine::Bytes answer) { reply(userData, answer.data(), answer.size()); });
    };
    host_.set_handler = [](void* messenger, const char* channel, EngineMessageFn handler, void* userData) {
      // A null handler becomes an empty one. Wrapped like the others, it would be a callable that
      // calls a null pointer at the first message.
      if (!handler) {
        static_cast<engine::Messenger*>(messenger)->setHandler(channel, {});
        return;
      }
      static_cast<engine::Messenger*>(messenger)->setHandler(
          channel, [handler, userData](engine::Bytes message, engine::Responder responder) {
            // The handler owns the new responder and must hand it to respond once, which deletes
            // it.
            handler(userData, message.data(), message.size(), new EngineResponder{std::move(responder)});
          });
    };
    host_.respond = [](EngineResponder* responder, const uint8_t* data, size_t size) {
      responder->responder.respond(engine::Bytes(data, data + size));
      delete responder;
    };
    transport_ = std::make_unique<platform::EngineHostTransport>(host_);
  }

  ~PluginHost() {
    // The order matters: the transport goes while the messenger and the host table still exist,
    // then what the plugins kept, and the window they were registered on last.
    transport_.reset();
    kept_.clear();
    gtk_widget_destroy(window_);
  }

  // host_ holds the address of messenger_, so a copy would send through another object's
  // messenger.
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  void registerPlugin(void (*registerWithRegistrar)(engine::PluginRegistrar*)) {
    engine::PluginRegistrar registrar("TestPlugin", view_, messenger_, kept_);
    registerWithRegistrar(&registrar);
  }

  [[nodiscard]] platform::ChannelTransport& transport() { return *transport_; }
  [[nodiscard]] engine::Messenger& messenger() { return messenger_; }

  static GtkFileChooserDialog* openDialog() { return openFileChooserDialog(); }

  // Chooses `path` (none to cancel) and answers the dialog.
  static void answer(GtkFileChooserDialog* dialog, const std::string& path = {}) {
    if (path.empty()) {
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
      return;
    }
    auto* chooser = GTK_FILE_CHOOSER(dialog);
    if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
      // A place that does not exist yet is chosen by folder and name.
      gchar* folder = g_path_get_dirname(path.c_str());
      gchar* name = g_path_get_basename(path.c_str());
      gtk_file_chooser_set_current_folder(chooser, folder);
      gtk_file_chooser_set_current_name(chooser, name);
      g_free(folder);
      g_free(name);
    } else {
      gtk_file_chooser_set_filename(chooser, path.c_str());
    }
    // GTK takes up a chosen file asynchronously, so accepting at once could answer without the
    // path.
    awaitFileChooserSelection(chooser, path);
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  }

 private:
  GtkWidget* window_ = nullptr;
  GtkWidget* view_ = nullptr;
  engine::Messenger messenger_;
  std::vector<std::shared_ptr<void>> kept_;
  EngineHostApi host_{};
  std::unique_ptr<platform::EngineHostTransport> transport_;
};

}  // namespace tessarel::test
