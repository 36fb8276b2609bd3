#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

typedef struct _GCancellable GCancellable;

namespace tessarel::platform {

// The error of an operation stopped through its CancellationToken. Cancellation is never retried, never shown as
// an error and never logged as a failure; the unobserved-error hook skips it.
class CancelledError : public std::runtime_error {
 public:
  CancelledError() : std::runtime_error("The operation was cancelled") {}
};

// A copyable handle to one cancellation signal, wrapping a GCancellable so that GIO and libsoup calls stop with it.
// Main loop only. Cancel through cancel(), not g_cancellable_cancel, so that onCancel callbacks run.
class CancellationToken {
 public:
  // Removes its callback when destroyed. Move-only.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&& other) noexcept;
    Registration& operator=(Registration&& other) noexcept;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration();

    void reset();

   private:
    friend class CancellationToken;
    struct Core;
    Registration(std::weak_ptr<Core> core, std::uint64_t id);

    std::weak_ptr<Core> core_;
    std::uint64_t id_ = 0;
  };

  CancellationToken();

  // Cancels once; later calls do nothing. Runs the registered callbacks inline, in registration order.
  void cancel();
  [[nodiscard]] bool isCancelled() const;
  // Throws CancelledError when cancelled.
  void throwIfCancelled() const;
  // Borrowed; lives as long as any copy of this token.
  [[nodiscard]] GCancellable* gcancellable() const;

  // `callback` runs once on cancellation, at once if already cancelled, unless the registration is gone.
  [[nodiscard]] Registration onCancel(std::function<void()> callback) const;

 private:
  std::shared_ptr<Registration::Core> core_;
};

}  // namespace tessarel::platform
