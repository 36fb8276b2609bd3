#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/models/cadix_toast_event.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"

namespace cadix {

// The add form of a project's hold points or of its override register: closed or open, busy while its create runs,
// two typed texts and one choice of a few, all outliving the list's reloads and the list itself: one per project and
// kind (interceptFormProvider). A create holds the controller until its reply, which closes the form and toasts, or
// toasts the failure and keeps the texts; a list that went for good is toasted nothing. Holds no view. Main loop
// only.
class InterceptFormController final : public tessarel::platform::ControllerNotifier {
 public:
  enum class Kind {
    // The subject key and the reason, both needed; the choice is the subject type.
    holdPoint,
    // The premise, needed, and the structured premise; the choice is the scope.
    standingOverride,
  };

  // The form of one project and kind.
  struct Key {
    std::string projectId;
    Kind kind = Kind::holdPoint;

    friend bool operator==(const Key&, const Key&) = default;
  };

  explicit InterceptFormController(const Key& key);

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
  static tessarel::platform::Future<void> creating(std::shared_ptr<InterceptFormController> self,
                                                   tessarel::platform::Future<std::string> sending,
                                                   CadixToastEvent success);
  [[nodiscard]] int startChoice() const;

  std::string projectId_;
  Kind kind_;
  bool open_ = false;
  bool busy_ = false;
  int choice_ = 0;
};

// "prj 1/hold points", "prj 1/overrides".
[[nodiscard]] std::string toString(const InterceptFormController::Key& key);

extern const tessarel::platform::NotifierProviderFamily<InterceptFormController, InterceptFormController::Key>
    interceptFormControllerProvider;

// The add form of the project's hold points or of its override register.
[[nodiscard]] inline tessarel::platform::NotifierProvider<InterceptFormController> interceptFormProvider(
    const std::string& projectId, InterceptFormController::Kind kind) {
  return interceptFormControllerProvider(InterceptFormController::Key{projectId, kind});
}

}  // namespace cadix

template <>
struct std::hash<cadix::InterceptFormController::Key> {
  std::size_t operator()(const cadix::InterceptFormController::Key& key) const {
    return std::hash<std::string>()(key.projectId) * 2 + static_cast<std::size_t>(key.kind);
  }
};
