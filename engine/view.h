#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "engine/messenger.h"
#include "engine/method_channel.h"
#include "engine/project.h"

// Marks a plugin's register-with-registrar entry point, the one symbol its library exports.
#define ENGINE_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace engine {

// What one plugin gets from the registry: the view's messenger, the view, and a place to keep its
// state alive as long as the view.
class PluginRegistrar {
 public:
  PluginRegistrar(std::string pluginName, GtkWidget* view, Messenger& messenger,
                  std::vector<std::shared_ptr<void>>& kept)
      : pluginName_(std::move(pluginName)), view_(view), messenger_(messenger), kept_(kept) {}

  [[nodiscard]] const std::string& pluginName() const { return pluginName_; }
  [[nodiscard]] GtkWidget* view() const { return view_; }
  [[nodiscard]] Messenger& messenger() const { return messenger_; }
  void keep(std::shared_ptr<void> pluginState) { kept_.push_back(std::move(pluginState)); }
  // A method channel kept as long as the view; it answers "not implemented" until given a handler.
  MethodChannel& addChannel(std::string name);

 private:
  std::string pluginName_;
  GtkWidget* view_;
  Messenger& messenger_;
  std::vector<std::shared_ptr<void>>& kept_;
};

class PluginRegistry {
 public:
  virtual ~PluginRegistry() = default;
  [[nodiscard]] virtual std::shared_ptr<PluginRegistrar> registrarFor(const std::string& pluginName) = 0;
  // The plugins registered so far, in order.
  [[nodiscard]] virtual const std::vector<std::string>& pluginNames() const = 0;
};

// The widget that hosts the application: a GtkBin of type "EngineView". Once it is mapped and the window has
// painted its first frame (so after the host registered its plugins), it loads the project's application library
// and calls its entry point with the project's arguments and itself as the container of the root widget.
[[nodiscard]] GtkWidget* viewNew(std::shared_ptr<Project> project);

// What the application's entry point answered when it did not start (its process exit status), else 0. A failed
// start quits the view's GtkApplication; a view outside one shows that the application failed to start.
[[nodiscard]] int applicationExitStatus();

// The view's plugin registry and messenger; null for a widget that is no engine view.
[[nodiscard]] PluginRegistry* viewPluginRegistry(GtkWidget* view);
[[nodiscard]] Messenger* viewMessenger(GtkWidget* view);

}  // namespace engine
