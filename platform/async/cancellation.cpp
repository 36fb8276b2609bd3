/*
 * Keeps one cancellation signal as a shared Core, which pairs a GCancellable with an ordered map
 * of callbacks. Tokens own the Core and registrations point to it weakly, so a registration may
 * outlive the tokens. Cancelling trips the GCancellable first and then runs the callbacks inline,
 * so they already see isCancelled() as true.
 */
#include "platform/async/cancellation.h"

#include <gio/gio.h>

#include <map>
#include <utility>
#include <vector>

namespace tessarel::platform {

struct CancellationToken::Registration::Core {
  Core() : cancellable(g_cancellable_new()) {}
  ~Core() { g_object_unref(cancellable); }

  GCancellable* cancellable;
  std::map<std::uint64_t, std::function<void()>> callbacks;
  // Starts at 1, so the id 0 of an empty registration matches no callback.
  std::uint64_t nextId = 1;
};

CancellationToken::Registration::Registration(std::weak_ptr<Core> core, std::uint64_t id)
    : core_(std::move(core)), id_(id) {}

CancellationToken::Registration::Registration(Registration&& other) noexcept
    : core_(std::move(other.core_)), id_(std::exchange(other.id_, 0)) {}

CancellationToken::Registration& CancellationToken::Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    // Without this the callback held so far would stay registered with no handle left to remove
    // it.
    reset();
    core_ = std::move(other.core_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

CancellationToken::Registration::~Registration() { reset(); }

void CancellationToken::Registration::reset() {
  if (auto core = core_.lock()) core->callbacks.erase(id_);
  core_.reset();
  id_ = 0;
}

bool isCancellation(const std::exception_ptr& error) noexcept {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const CancelledError&) {
    return true;
  } catch (...) {
  }
  return false;
}

CancellationToken CancellationToken::fresh() {
  CancellationToken token;
  token.core_ = std::make_shared<Registration::Core>();
  return token;
}

void CancellationToken::cancel() const {
  if (!core_ || isCancelled()) return;
  g_cancellable_cancel(core_->cancellable);
  // A callback may drop its own or another registration; run each only while it is still registered.
  std::vector<std::uint64_t> ids;
  for (const auto& entry : core_->callbacks) ids.push_back(entry.first);
  // Keeps the Core alive if a callback destroys the last token, even the one this call runs on.
  auto core = core_;
  for (std::uint64_t id : ids) {
    auto found = core->callbacks.find(id);
    // With ids 1, 2 and 3, if callback 1 resets registration 3, only 2 still runs.
    if (found == core->callbacks.end()) continue;
    std::function<void()> callback = std::move(found->second);
    core->callbacks.erase(found);
    callback();
  }
}

bool CancellationToken::isCancelled() const { return core_ && g_cancellable_is_cancelled(core_->cancellable); }

void CancellationToken::throwIfCancelled() const {
  if (isCancelled()) throw CancelledError();
}

GCancellable* CancellationToken::gcancellable() const { return core_ ? core_->cancellable : nullptr; }

CancellationToken::Registration CancellationToken::onCancel(std::function<void()> callback) const {
  if (!core_) return {};
  if (isCancelled()) {
    // Runs inside this call, before the caller holds any registration.
    callback();
    return {};
  }
  const std::uint64_t id = core_->nextId++;
  core_->callbacks.emplace(id, std::move(callback));
  return Registration(core_, id);
}

}  // namespace tessarel::platform
