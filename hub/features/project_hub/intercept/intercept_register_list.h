#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/providers/intercept_form_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct InterceptRegisterTexts {
  // The list's widget name, and the start of its states' names ("<states>_loading", "_error", "_empty").
  std::string name;
  std::string states;
  // "Hold points unavailable: ", then the error.
  std::string unavailable;
  std::string empty;
  // The button that opens the form, and its name.
  std::string addLabel;
  std::string addName;
};

// What the hold points and the override register share: their entry's first load, failure and empty text, one row
// a record in reply order, then the button that opens the add form or the form itself, whose state lives in its
// controller and so survives the reloads. Main loop only; `container` outlives the list.
class InterceptRegisterList : public Gtk::Box {
 public:
  ~InterceptRegisterList() override;

  [[nodiscard]] InterceptFormController& form() { return *form_; }

 protected:
  // The rows of the entry as it stands, its error's text, or neither while it loads for the first time.
  struct Rows {
    std::optional<std::string> error;
    bool loaded = false;
    std::vector<Gtk::Widget*> rows;
  };

  InterceptRegisterList(tessarel::platform::ProviderContainer& container, std::string projectId,
                        InterceptFormController::Kind kind, InterceptRegisterTexts texts);

  [[nodiscard]] virtual Rows rows() = 0;
  [[nodiscard]] virtual Gtk::Widget* openForm() = 0;

  // Shows the list now and again after each change of `provider`'s entry or of the form; the subclass's
  // constructor calls it last.
  template <class P>
  void follow(const P& provider) {
    tessarel::platform::bindProvider(*this, container_, provider, [this](const auto& list) {
      if (interceptListChanged(list)) rebuild_.request();
    });
    build();
  }

  template <class AsyncList, class MakeRow>
  [[nodiscard]] static Rows rowsOf(const AsyncList& list, MakeRow makeRow) {
    Rows shown;
    if (list.hasError()) {
      shown.error = list.error()->message();
    } else if (list.value()) {
      shown.loaded = true;
      for (const auto& record : *list.value()) shown.rows.push_back(makeRow(record));
    }
    return shown;
  }

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  InterceptFormController* form_ = nullptr;
  tessarel::platform::CancellationScope scope_;

 private:
  void build();

  InterceptRegisterTexts texts_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
