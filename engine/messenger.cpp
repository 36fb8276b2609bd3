#include "engine/messenger.h"

#include <map>

#include <glib.h>

namespace engine {

struct Responder::State {
  Reply reply;
  bool answered = false;
  ~State() {
    if (!answered && reply) reply({});
  }
};

Responder::Responder(Reply reply) : state_(std::make_shared<State>()) { state_->reply = std::move(reply); }

void Responder::respond(Bytes answer) const {
  if (state_->answered) return;
  state_->answered = true;
  if (state_->reply) state_->reply(std::move(answer));
}

struct Messenger::Channels {
  std::map<std::string, Handler> handlers;
};

Messenger::Messenger() : channels_(std::make_shared<Channels>()) {}
Messenger::~Messenger() = default;

void Messenger::setHandler(const std::string& channel, Handler handler) {
  if (handler) {
    channels_->handlers[channel] = std::move(handler);
  } else {
    channels_->handlers.erase(channel);
  }
}

void Messenger::send(const std::string& channel, Bytes message, Responder::Reply onReply) {
  std::weak_ptr<Channels> weak = channels_;
  auto* delivery =
      new std::function<void()>([weak, channel, message = std::move(message), onReply = std::move(onReply)]() mutable {
        Responder responder(std::move(onReply));
        auto channels = weak.lock();
        if (!channels) return;  // the messenger is gone: the responder answers empty
        auto it = channels->handlers.find(channel);
        if (it == channels->handlers.end()) return;
        // Copy the handler: it may replace itself while it runs.
        Handler handler = it->second;
        handler(std::move(message), responder);
      });
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      delivery, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace engine
