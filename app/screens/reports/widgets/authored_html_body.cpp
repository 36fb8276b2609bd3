/*
 * Connects an authored document's view to its canvas counter and to the hooks of the concrete
 * body. The constructor reads the counter, builds the view at that revision and then listens; a
 * new revision hands the view a fresh set of inputs. Sends are awaited in a coroutine tied to the
 * body's scope, whose token tells whether the body is still there.
 */
#include "app/screens/reports/widgets/authored_html_body.h"

#include <utility>

#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

AuthoredHtmlBody::AuthoredHtmlBody(platform::ProviderContainer& container, AuthoredHtmlBodyInputs inputs,
                                   std::function<void()> onOpenChat)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      onOpenChat_(std::move(onOpenChat)),
      inputs_(std::move(inputs)) {
  set_name(inputs_.bodyKey);
  revision_ = container_.read(inputs_.canvasRefresh);
  document_ = Gtk::make_managed<AuthoredHtmlDocumentView>(documentInputs(revision_));
  pack_start(*document_, true, true);
  platform::bindProvider(*this, container_, inputs_.canvasRefresh, [this](const int& revision) {
    // A notification with the revision already on display would only repeat the fetch.
    if (revision == revision_) return;
    revision_ = revision;
    document_->update(documentInputs(revision));
  });
}

AuthoredHtmlBody::~AuthoredHtmlBody() {
  // The container outlives the body, so it can still be used here.
  if (inputs_.dropPin) inputs_.dropPin(container_);
}

AuthoredHtmlDocumentInputs AuthoredHtmlBody::documentInputs(int revision) {
  AuthoredHtmlDocumentInputs inputs = inputs_.document;
  // Captures the container and a copy of the id, not `this`, so a fetch still running when the
  // body goes does not reach into it.
  inputs.fetchPayload = [fetch = inputs_.fetchPayload, container = &container_, id = inputs.documentId] {
    return fetch(container, id);
  };
  inputs.revision = revision;
  // Virtual calls, made only once the view has a payload or an edit, long after construction.
  inputs.emptyStateBuilder = [this] { return makeEmptyState(); };
  inputs.onEdit = [this](const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) {
    dispatchAnchoredEdit(edit);
  };
  return inputs;
}

void AuthoredHtmlBody::toastUnlessSent(platform::Future<bool> sending) {
  platform::spawn(scope_, runToastUnlessSent(this, std::move(sending), scope_.token()));
}

platform::Future<void> AuthoredHtmlBody::runToastUnlessSent(AuthoredHtmlBody* self, platform::Future<bool> sending,
                                                            platform::CancellationToken token) {
  const bool sent = co_await sending;
  // The token is checked before `self` is touched, since the body may have been destroyed during
  // the wait.
  if (token.isCancelled() || sent) co_return;
  showErrorToast(*self, self->inputs_.sendFailedText);
}

}  // namespace tessarel
