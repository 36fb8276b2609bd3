#pragma once

#include <memory>

#include "platform/router/route.h"
#include "platform/router/router.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The page of "/assessments/:id" (or, for `tenderRoute`, "/assessments/tender/:id"): the payload's assessment (a
// map's "assessment", else the payload itself) picks the workspace; without one the id loads it, and without an id
// the page says "Assessment not found". The query's chat intent and the payload's "isSnapshot" go to the workspace.
[[nodiscard]] Gtk::Widget* makeAssessmentWorkspacePage(platform::ProviderContainer& container,
                                                       const platform::RouteState& state, bool tenderRoute);
// Whether the application runs the hub module on its own (the argument "--cadix"), set once at start before the
// first router is built.
void setCadixStandalone(bool standalone);
[[nodiscard]] bool cadixStandalone();

// The application's router for the auth state as it is now, not yet started. Its pages read the container
// through `ref`.
[[nodiscard]] std::shared_ptr<platform::Router> authRouter(platform::Ref& ref);

// Rebuilt on every change of the auth state: the new router takes over the pages of the one before and runs the
// redirects again where the user is, so a sign-in keeps the page, its branch stacks and a pending share link. The
// first router starts at the launch location.
class AuthRouterNotifier : public platform::Notifier<std::shared_ptr<platform::Router>> {
 public:
  [[nodiscard]] std::shared_ptr<platform::Router> build() override;

 private:
  std::shared_ptr<platform::Router> previous_;
};

extern const platform::NotifierProvider<AuthRouterNotifier> authRouterProvider;

}  // namespace tessarel
