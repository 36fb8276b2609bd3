/*
 * Shares one fetch among the readers of a public link's state. mode and publicUrl both go through
 * state, which answers from state_, queues behind a fetch under way or starts one; asking_ tells
 * the last two cases apart.
 */
#include "app/services/api/public_share_link_once.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"

namespace tessarel {

platform::Future<PublicShareLinkState> PublicShareLinkOnce::state(std::shared_ptr<PublicShareLinkOnce> self) {
  if (self->state_) co_return *self->state_;
  if (self->asking_) {
    platform::Completer<PublicShareLinkState> waiter;
    self->waiting_.push_back(waiter);
    platform::Future<PublicShareLinkState> answer = waiter.future();
    co_return co_await answer;
  }
  self->asking_ = true;
  // self is a parameter, not a capture: the coroutine frame keeps parameters, while captures would
  // die with the temporary lambda.
  platform::Future<void> attempt = [](std::shared_ptr<PublicShareLinkOnce> self) -> platform::Future<void> {
    platform::Future<PublicShareLinkState> asking = self->fetch_();
    self->state_ = co_await asking;
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  self->asking_ = false;
  // asking_ is cleared and the list emptied first, so a waiter calling state again neither queues
  // behind the finished fetch nor alters the list being walked.
  for (const auto& waiter : std::exchange(self->waiting_, {})) {
    if (failure) {
      waiter.completeError(failure);
    } else {
      waiter.complete(*self->state_);
    }
  }
  if (failure) std::rethrow_exception(failure);
  co_return *self->state_;
}

platform::Future<ShareLinkMode> PublicShareLinkOnce::mode(std::shared_ptr<PublicShareLinkOnce> self) {
  platform::Future<PublicShareLinkState> reading = state(std::move(self));
  const PublicShareLinkState known = co_await reading;
  co_return known.active ? ShareLinkMode::public_ : ShareLinkMode::restricted;
}

platform::Future<std::optional<std::string>> PublicShareLinkOnce::publicUrl(std::shared_ptr<PublicShareLinkOnce> self) {
  platform::Future<PublicShareLinkState> reading = state(std::move(self));
  const PublicShareLinkState known = co_await reading;
  if (!known.active) co_return std::nullopt;
  co_return known.link;
}

}  // namespace tessarel
