/*
 * Draws a register as a vertical box that is emptied and filled again on every build. The subclass
 * supplies the records' rows and the open form; a change of the form or of the followed entry asks
 * rebuild_ for a later build.
 */
#include "hub/features/project_hub/intercept/intercept_register_list.h"

#include <utility>

#include "hub/providers/intercept_form_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {

InterceptRegisterList::InterceptRegisterList(tessarel::platform::ProviderContainer& container, std::string projectId,
                                             InterceptFormController::Kind kind, InterceptRegisterTexts texts)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      container_(container),
      projectId_(std::move(projectId)),
      texts_(std::move(texts)) {
  set_name(texts_.name);
  // The first build is left to follow(): rows() and openForm() are pure virtual and cannot be
  // reached from this constructor. The callback requests a build instead of running it, since the
  // change may come from a click on a child that build() discards.
  form_ = &tessarel::platform::bindController(*this, container_, interceptFormProvider(projectId_, kind),
                                              [this](InterceptFormController&) { rebuild_.request(); });
}

InterceptRegisterList::~InterceptRegisterList() = default;

void InterceptRegisterList::build() {
  tessarel::discardChildren(*this);
  Rows shown = rows();
  if (shown.error) {
    pack_start(*interceptListError(texts_.states + "_error", texts_.unavailable + *shown.error), false, false);
  } else if (!shown.loaded) {
    pack_start(*interceptListLoading(texts_.states + "_loading"), false, false);
  } else {
    // With no records the empty text and the add button (or the open form) both show; after an
    // error or during the first load neither does.
    if (shown.rows.empty()) pack_start(*interceptListEmpty(texts_.states + "_empty", texts_.empty), false, false);
    for (Gtk::Widget* row : shown.rows) pack_start(*row, false, false);
    Gtk::Widget* below = nullptr;
    if (form_->isOpen()) {
      below = openForm();
    } else {
      auto* add = Gtk::make_managed<CadixButton>(texts_.addLabel, [form = form_] { form->open(); });
      add->set_name(texts_.addName);
      add->set_halign(Gtk::ALIGN_START);
      below = add;
    }
    below->set_margin_top(12);
    pack_start(*below, false, false);
  }
  show_all();
}

}  // namespace cadix
