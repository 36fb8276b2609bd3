#pragma once

#include <string>
#include <vector>

#include "platform/async/stream.h"
#include "platform/channels/plugin_channel.h"

namespace tessarel::platform {

// One step of a drag over the application's view, as the drag-and-drop plugin reports it. Positions are in the
// view's coordinates.
struct DropEvent {
  enum class Kind { entered, updated, exited, dropped };

  Kind kind = Kind::entered;
  double x = 0;
  double y = 0;
  // Of a drop: the local files and folders in the order the desktop delivered them, then the other URIs.
  std::vector<std::string> paths;
  std::vector<std::string> uris;
};

// The typed client of the drag-and-drop plugin ("tessarel/desktop_drop"), which calls "entered", "updated",
// "exited" and "dropped" on the channel. Main loop only; the transport must outlive the client.
class DesktopDropClient {
 public:
  static constexpr const char* kChannel = "tessarel/desktop_drop";

  explicit DesktopDropClient(ChannelTransport& transport);

  // A broadcast stream of changes only: each listener gets the drag steps that happen while it listens.
  [[nodiscard]] Stream<DropEvent> events() const { return events_.stream(); }

 private:
  [[nodiscard]] engine::MethodResponse handle(const engine::MethodCall& call);

  StreamController<DropEvent> events_{StreamKind::broadcast};
  // Declared last so that its handler, which reaches events_, goes first.
  PluginChannel channel_;
};

}  // namespace tessarel::platform
