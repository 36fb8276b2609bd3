#pragma once

#include <stdexcept>
#include <string>

namespace tessarel {

// A caller's misuse of an undoable action; the canvas never catches these. `what()` is the text form,
// "ControllerActionException: " and the message.
class ControllerActionError : public std::logic_error {
 public:
  explicit ControllerActionError(const std::string& message)
      : std::logic_error("ControllerActionException: " + message), message_(message) {}

  [[nodiscard]] const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// Un-performing or merging an action that is not performed.
class NotPerformedError final : public ControllerActionError {
 public:
  NotPerformedError() : ControllerActionError("This action cannot be un-performed because it wasn't performed.") {}
};

// Performing an action that already is.
class AlreadyPerformedError final : public ControllerActionError {
 public:
  AlreadyPerformedError()
      : ControllerActionError("This action cannot be performed or merged because it already has been performed.") {}
};

}  // namespace tessarel
