#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/codec/json_method_codec.h"

namespace engine {

// Answers one message. Copies share one answer: the first respond wins, and when the last copy goes
// unanswered the sender gets an empty answer (not implemented), so no caller waits forever.
class Responder {
 public:
  using Reply = std::function<void(Bytes)>;

  explicit Responder(Reply reply);
  void respond(Bytes answer) const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// Named channels between the application and the plugins. Messages are delivered on the GLib main
// loop in a later iteration than the send, never inside it.
class Messenger {
 public:
  using Handler = std::function<void(Bytes message, Responder responder)>;

  Messenger();
  ~Messenger();
  Messenger(const Messenger&) = delete;
  Messenger& operator=(const Messenger&) = delete;

  // An empty handler removes the channel's handler.
  void setHandler(const std::string& channel, Handler handler);
  // The reply gets the handler's answer, or an empty one when nothing handles the channel.
  void send(const std::string& channel, Bytes message, Responder::Reply onReply = {});

 private:
  struct Channels;
  std::shared_ptr<Channels> channels_;
};

}  // namespace engine
