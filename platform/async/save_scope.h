#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace tessarel::platform {

// The saves and the started flows that must reach the server whatever becomes of the view or controller that asked
// for them. What is handed over here holds no view: it captures ids, copies and container refs, and a view that went
// is told nothing. The application waits for it when it quits: drain() flushes every queue and waits, for a bounded
// time, then says what it had to leave behind.
//
// The application's scope lives for the process (application()); tests may make their own. Main loop only; a scope
// outlives the queues that joined it and its drains.
class SaveScope {
 public:
  // A queue of saves (SaveQueue). The scope keeps it weakly, and strongly while it holds work, so that a queue whose
  // owner went still sends what it was given.
  class Member {
   public:
    virtual ~Member() = default;
    // Starts at once what waits; completes once nothing of it saves or waits any more. Never fails.
    [[nodiscard]] virtual Future<void> flush() = 0;
    // What has not reached the server, one line each, for the quit log.
    [[nodiscard]] virtual std::vector<std::string> unsaved() const = 0;
  };

  struct State;

  // What a member keeps of its scope; it does nothing once the scope went (a test's own scope).
  class Link {
   public:
    // A member is held while it has work, so that it lives on after its owner let go of it.
    void hold(std::shared_ptr<Member> member) const;
    void release(const Member* member) const;

   private:
    friend class SaveScope;
    std::weak_ptr<State> state_;
  };

  SaveScope();
  SaveScope(const SaveScope&) = delete;
  SaveScope& operator=(const SaveScope&) = delete;
  ~SaveScope();

  // The one the application drains when it quits.
  [[nodiscard]] static SaveScope& application();

  // Lets `work` (a flow that must end on the server once started, as create then send) run to its end and counts it
  // until then; `what` names it in the quit log. Its failure is the flow's own to log or show.
  template <class T>
  void run(std::string what, Future<T> work) {
    track(std::move(what), settled(std::move(work)));
  }

  // A queue joins when it is made.
  [[nodiscard]] Link join(const std::shared_ptr<Member>& member);

  // Flushes every queue and waits for them and every flow, for at most `limit` on the Clock. Completes with what was
  // left: the flows still running and each queue's unsaved(); empty when everything reached the server.
  [[nodiscard]] Future<std::vector<std::string>> drain(Clock::Duration limit);

  // No flow runs and no queue holds work.
  [[nodiscard]] bool idle() const;

 private:
  template <class T>
  [[nodiscard]] static Future<void> settled(Future<T> work) {
    try {
      co_await work;
    } catch (...) {
      // The flow reported it.
    }
  }
  void track(std::string what, Future<void> work);
  [[nodiscard]] static Future<std::vector<std::string>> runDrain(std::shared_ptr<State> state, Clock::Duration limit);

  std::shared_ptr<State> state_;
};

}  // namespace tessarel::platform
