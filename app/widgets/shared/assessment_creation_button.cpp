/*
 * A click starts the creation flow for the button's context, and the button then mirrors that
 * flow: busy while it runs, with results passed on to its callbacks. The flow lives in a
 * controller found by the context's key, so the button keeps only a pointer that the binding fills
 * in. On the binding's first call the button also gives the controller a host, through which the
 * flow can navigate and open the dialog over this view. Results come back the same way: a
 * controller change calls showController, which takes the waiting outcomes and reports them.
 */
#include "app/widgets/shared/assessment_creation_button.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/services/handlers/assessment_creation_controller.h"
#include "app/services/handlers/assessment_creation_handler.h"
#include "app/widgets/shared/assessment_creation_dialog.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

namespace {

// Watches the view through its scope, so the flows may outlive it: once it is gone nothing is pushed or shown.
class ViewCreationHost : public AssessmentCreationHost {
 public:
  // The token is taken while the view certainly exists. Later calls ask the token and not the
  // view, whose pointer may by then be stale.
  ViewCreationHost(Gtk::Widget& view, platform::ProviderContainer& container)
      : view_(&view), shown_(platform::widgetScope(view).token()), container_(container) {}

  // This is the test that makes view_ usable; a method that dereferences view_ has to ask it
  // first.
  [[nodiscard]] bool isMounted() const override { return !shown_.isCancelled(); }

  // Throws when the view has gone, so the calling flow stops here and does not carry on as if the
  // page had opened.
  void push(const std::string& location, std::any payload) override {
    if (!isMounted()) throw std::runtime_error("The view that started the creation is gone");
    platform::Navigator::of(*view_).push(location, std::move(payload));
  }

  // Has the same precondition as push. The returned future gives null when the dialog is closed
  // without an assessment.
  [[nodiscard]] platform::Future<std::shared_ptr<Assessment>> showCreationDialog(
      AssessmentCreationContext context, std::function<void(std::shared_ptr<Assessment>)> onCompleted) override {
    if (!isMounted()) throw std::runtime_error("The view that started the creation is gone");
    return AssessmentCreationDialog::show(*view_, container_, std::move(context), std::move(onCompleted));
  }

 private:
  // Not owned, and valid only until shown_ is cancelled.
  Gtk::Widget* view_;
  // The view's own scope: cancelled as the view goes.
  platform::CancellationToken shown_;
  platform::ProviderContainer& container_;
};

// The icon has to be packed first: the button's constructor finds it again as the first child of
// this box, and would otherwise hide something else while busy.
Gtk::Box* buttonFace(const std::string& label, bool forEvent, int iconSize) {
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* icon = makeMaterialIcon(forEvent ? "post_add" : "add", iconSize);
  icon->set_name("assessment_creation_button_icon");
  auto* text = Gtk::make_managed<Gtk::Label>(label);
  text->set_line_wrap(false);
  text->set_name("assessment_creation_button_label");
  face->pack_start(*icon, Gtk::PACK_SHRINK);
  face->pack_start(*text, Gtk::PACK_SHRINK);
  return face;
}

std::string defaultLabelOf(const AssessmentCreationContext& context) {
  return context.type() == AssessmentCreationType::event ? "Create Assessment" : "New Assessment";
}

}  // namespace

std::shared_ptr<AssessmentCreationHost> makeAssessmentCreationHost(Gtk::Widget& view,
                                                                   platform::ProviderContainer& container) {
  return std::make_shared<ViewCreationHost>(view, container);
}

// The base class is initialised before the members, so the face is built from the parameters while
// they are still whole. After the two moves the body has to read context_ and options_ instead.
AssessmentCreationButton::AssessmentCreationButton(platform::ProviderContainer& container,
                                                   AssessmentCreationContext context, Options options)
    : BusyButton(buttonFace(options.label.value_or(defaultLabelOf(context)),
                            context.type() == AssessmentCreationType::event, options.iconSize),
                 "assessment_creation_button"),
      context_(std::move(context)),
      options_(std::move(options)) {
  // The icon gives way to the spinner while the label stays.
  if (auto* content = dynamic_cast<Gtk::Box*>(get_child())) {
    // The face sits inside a box that BusyButton puts around it, hence two steps down. If either
    // cast fails icon_ stays null, and showController then leaves the icon alone.
    if (auto* face = dynamic_cast<Gtk::Box*>(content->get_children().front())) {
      icon_ = dynamic_cast<Gtk::Label*>(face->get_children().front());
    }
  }
  keepFaceWhileBusy();
  // Read as its label, not as the icon's ligature that comes first in it.
  get_accessible()->set_name(options_.label.value_or(defaultLabelOf(context_)));
  setSpinnerSize(options_.iconSize);
  get_style_context()->add_class("suggested-action");
  set_size_request(-1, 36);
  platform::bindController(*this, container, assessmentCreationControllerProvider(assessmentCreationKey(context_)),
                           [this, &container](AssessmentCreationController& controller) {
                             // controller_ is still null on the first call, so the host is
                             // attached once per button. The test has to come before the
                             // assignment below.
                             if (!controller_) controller.attachView(makeAssessmentCreationHost(*this, container));
                             controller_ = &controller;
                             showController(controller);
                           });
  // Reads controller_ at the click and does not capture a controller, so the click goes to the one
  // the binding handed over last.
  signal_clicked().connect([this] { controller_->start(context_, options_.direct); });
}

AssessmentCreationButton* AssessmentCreationButton::forProperty(platform::ProviderContainer& container,
                                                                std::shared_ptr<const Property> property,
                                                                std::function<void()> onSuccess) {
  // Leaves label and onError unset: the button reads "New Assessment", and a failed flow shows a
  // toast.
  return Gtk::make_managed<AssessmentCreationButton>(container,
                                                     AssessmentCreationContext::forProperty(std::move(property)),
                                                     Options{.iconSize = 16, .onSuccess = std::move(onSuccess)});
}

// Taking the outcomes removes them from the controller, so a later redraw does not report them
// again. An outcome that is neither a success nor a failure, such as a cancelled flow, reaches
// onError if there is one and is otherwise dropped without a message.
void AssessmentCreationButton::showController(AssessmentCreationController& controller) {
  setBusy(controller.creating());
  if (icon_) icon_->set_visible(!controller.creating());
  for (const AssessmentCreationController::Outcome& outcome : controller.takeOutcomes()) {
    if (outcome.success) {
      if (options_.onSuccess) options_.onSuccess();
    } else if (options_.onError) {
      options_.onError(outcome.error);
    } else if (outcome.failed) {
      showErrorToast(*this, outcome.error);
    }
  }
}

}  // namespace tessarel
