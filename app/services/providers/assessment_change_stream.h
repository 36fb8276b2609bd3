#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/async/stream.h"

namespace tessarel::platform {
class Ref;
}

namespace tessarel {

class AssessmentEventHub;
struct GoAgentEvent;

// The hold of one controller on an assessment's change stream: the assessment's `AssessmentEventHub` (one connection
// on "/go-api/agent/sessions/by-assessment/<id>/stream" that reconnects by itself, shared with every other follower
// of the assessment) and the controller's subscription to its decoded events. At most one hold: open() does nothing
// while one is there or being made.
//
// A member of its controller; main loop only. close() (or destruction) ends the subscription and lets go of the hub
// at once (the stream closes when no one else holds it); an open() still under way then lets go of what it took and
// ends without subscribing.
class AssessmentChangeStream {
 public:
  using Handler = std::function<void(const GoAgentEvent&)>;

  AssessmentChangeStream() = default;
  AssessmentChangeStream(const AssessmentChangeStream&) = delete;
  AssessmentChangeStream& operator=(const AssessmentChangeStream&) = delete;
  ~AssessmentChangeStream();

  // Connects on the HTTP client of `ref` and, once connected, passes every event to `handler`. Gives true when it
  // subscribed, false when a connection was already there or being opened, or close() came first. A failed connect
  // is thrown and leaves nothing, so that a later open() tries again.
  [[nodiscard]] platform::Future<bool> open(platform::Ref ref, std::string assessmentId, Handler handler);
  void close();

  [[nodiscard]] bool isOpen() const { return core_->hub != nullptr && !core_->opening; }
  [[nodiscard]] bool isOpening() const { return core_->opening; }

 private:
  struct Core {
    std::shared_ptr<AssessmentEventHub> hub;
    platform::Subscription events;
    bool opening = false;
    // Every close() starts a new generation; an open() of an older one comes to nothing.
    std::uint64_t generation = 0;
  };

  [[nodiscard]] static platform::Future<bool> connect(std::shared_ptr<Core> core, platform::Ref ref,
                                                      std::string assessmentId, Handler handler);

  std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace tessarel
