/*
 * Turns the drag-and-drop plugin's method calls into DropEvents and adds them to the broadcast
 * stream. The plugin gets its success answer only after the event has been added.
 */
#include "platform/channels/desktop_drop_client.h"

namespace tessarel::platform {
namespace {

// Gives 0 for a missing key, a value that is no number or arguments that are no object; an integer
// 12 reads as 12.0.
double number(const nlohmann::json& arguments, const char* key) {
  if (!arguments.is_object()) return 0;
  auto it = arguments.find(key);
  return it != arguments.end() && it->is_number() ? it->get<double>() : 0;
}

// Skips entries that are no strings but keeps the order: ["/a", 3, "/b"] gives "/a" and "/b".
std::vector<std::string> texts(const nlohmann::json& arguments, const char* key) {
  std::vector<std::string> values;
  if (!arguments.is_object()) return values;
  auto it = arguments.find(key);
  if (it == arguments.end() || !it->is_array()) return values;
  for (const auto& value : *it) {
    if (value.is_string()) values.push_back(value.get<std::string>());
  }
  return values;
}

}  // namespace

DesktopDropClient::DesktopDropClient(ChannelTransport& transport) : channel_(transport, kChannel) {
  channel_.setMethodCallHandler([this](const engine::MethodCall& call) { return handle(call); });
}

engine::MethodResponse DesktopDropClient::handle(const engine::MethodCall& call) {
  DropEvent event;
  if (call.method == "entered") {
    event.kind = DropEvent::Kind::entered;
  } else if (call.method == "updated") {
    event.kind = DropEvent::Kind::updated;
  } else if (call.method == "exited") {
    event.kind = DropEvent::Kind::exited;
  } else if (call.method == "dropped") {
    event.kind = DropEvent::Kind::dropped;
    event.paths = texts(call.arguments, "paths");
    event.uris = texts(call.arguments, "uris");
  } else {
    // Returns before the add below, so an unknown method never reaches the listeners.
    return engine::MethodResponse::notImplemented();
  }
  event.x = number(call.arguments, "x");
  event.y = number(call.arguments, "y");
  events_.add(std::move(event));
  return engine::MethodResponse::success();
}

}  // namespace tessarel::platform
