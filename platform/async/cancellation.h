#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

typedef struct _GCancellable GCancellable;

namespace tessarel::platform {

// The error of an operation stopped through its CancellationToken. Cancellation is never retried, never shown as
// an error and never logged as a failure; the unobserved-error hook skips it, and every converter of failures
// rethrows it before anything else.
class CancelledError : public std::runtime_error {
 public:
  CancelledError() : std::runtime_error("The operation was cancelled") {}
};

// Whether `error` is a CancelledError. Never throws.
[[nodiscard]] bool isCancellation(const std::exception_ptr& error) noexcept;

// A copyable, read-only handle to one cancellation signal: what an operation that can be stopped is given. Holders
// see whether to stop and hand the GCancellable to GIO and libsoup calls; only the CancellationScope it came from
// can cancel it. A default-constructed token is never cancelled. Main loop only.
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

  CancellationToken() = default;

  [[nodiscard]] bool isCancelled() const;
  // Throws CancelledError when cancelled.
  void throwIfCancelled() const;
  // Borrowed; lives as long as any copy of this token. Null for a token that is never cancelled, which GIO takes as
  // "not cancellable".
  [[nodiscard]] GCancellable* gcancellable() const;

  // `callback` runs once on cancellation, at once if already cancelled, unless the registration is gone.
  [[nodiscard]] Registration onCancel(std::function<void()> callback) const;

 private:
  friend class CancellationScope;
  // A token that can be cancelled, for a new scope.
  [[nodiscard]] static CancellationToken fresh();
  // Cancels once; later calls do nothing. Runs the registered callbacks inline, in registration order.
  void cancel() const;

  std::shared_ptr<Registration::Core> core_;
};

}  // namespace tessarel::platform
