#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_toast_event.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The add form of a project's hold points or of its override register: closed or open, busy while its create runs,
// two typed texts and one choice of a few, all outliving the list's reloads. A create's reply that comes after
// detach() changes nothing and shows nothing. Holds no view. Main loop only; the container outlives it.
class InterceptFormController : public std::enable_shared_from_this<InterceptFormController> {
 public:
  enum class Kind {
    // The subject key and the reason, both needed; the choice is the subject type.
    holdPoint,
    // The premise, needed, and the structured premise; the choice is the scope.
    standingOverride,
  };

  static std::shared_ptr<InterceptFormController> create(tessarel::platform::ProviderContainer& container,
                                                         std::string projectId, Kind kind);

  // Runs after every change of what the form shows: open, busy, the choice, texts put back.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // The list went.
  void detach();

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] bool isOpen() const { return open_; }
  void open();
  // Closed, both texts emptied and the first choice back ("SUPPLIER", "PROJECT").
  void close();
  [[nodiscard]] bool busy() const { return busy_; }

  // "SUPPLIER", "JOB", "INVOICE", or "ONCE", "PROJECT", "ALWAYS": the wire values, also the labels.
  [[nodiscard]] const std::vector<std::string>& choices() const;
  [[nodiscard]] int choice() const { return choice_; }
  void choose(int index);

  // The subject key or the premise; the reason or the structured premise.
  std::string firstText;
  std::string secondText;

  // "Set hold point" or "Add override"; "Setting…" or "Adding…" while busy.
  [[nodiscard]] std::string submitLabel() const;

  // Refuses with a toast and sends nothing, or creates the record with the texts trimmed; on success the form closes
  // and a toast says so, on failure it stays as typed and the toast gives the error. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> submit();

 private:
  InterceptFormController(tessarel::platform::ProviderContainer& container, std::string projectId, Kind kind);
  static tessarel::platform::Future<void> creating(std::shared_ptr<InterceptFormController> self,
                                                   tessarel::platform::Future<std::string> sending,
                                                   CadixToastEvent success);
  [[nodiscard]] int startChoice() const;
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  Kind kind_;
  bool open_ = false;
  bool busy_ = false;
  int choice_ = 0;
  bool shown_ = true;
  std::function<void()> changed_;
};

}  // namespace cadix
