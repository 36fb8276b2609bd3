#pragma once

#include <deque>
#include <functional>
#include <vector>

namespace tessarel::platform {

// Runs `task` on the default GMainContext in a later iteration, never inline. Tasks run in the order they were
// posted. Callable from any thread; this is how worker results and future continuations reach the main loop.
void postToMainLoop(std::function<void()> task);

// Marks a callback that the main loop dispatched itself, at the top of the stack: a libsoup or GIO completion, or a
// turn of the loop's own queue. Futures completed inside it resume their awaiters when it ends, at once and in the
// order the futures completed, instead of a loop turn later; a continuation completing further futures adds theirs
// to the same run, so the stack stays as shallow as the callback's. Declare it first in the callback, so that the
// callback is done with its own state when the continuations run. Main loop only; of nested scopes, the outermost at
// the current depth of loop dispatch runs them, and a loop run inside a continuation (a modal dialog) gets its own.
class LoopCallbackScope {
 public:
  LoopCallbackScope();
  ~LoopCallbackScope();
  LoopCallbackScope(const LoopCallbackScope&) = delete;
  LoopCallbackScope& operator=(const LoopCallbackScope&) = delete;

 private:
  friend void resumeAfterCompletion(std::vector<std::function<void()>> continuations);
  // The continuations not run yet, handed on; none are left here.
  std::deque<std::function<void()>> takeWaiting();

  LoopCallbackScope* previous_;
  int depth_;
  bool outermost_;
  // A vector, which takes no storage until a continuation comes: most callbacks complete no future.
  std::vector<std::function<void()>> continuations_;
  std::size_t ran_ = 0;  // how many of continuations_ have run
};

// The continuations of a future that has just completed: they join the run of the LoopCallbackScope around the
// caller, or are posted when there is none or when anything posted earlier still waits (which keeps the order in
// which futures completed). Main loop only.
void resumeAfterCompletion(std::vector<std::function<void()>> continuations);

}  // namespace tessarel::platform
