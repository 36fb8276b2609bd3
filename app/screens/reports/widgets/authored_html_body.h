#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>

#include "app/widgets/report_renderer/authored_html_document_view.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/state_provider.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AuthoredDocumentAnchoredEdit;
class HtmlRenderPayload;

// What tells one authored body from another: the document it fetches, the keys and texts of its states, the
// counter that refetches it, how its pin is dropped and the toast of a failed send.
struct AuthoredHtmlBodyInputs {
  std::string bodyKey;
  // The document's id, keys and texts; the body gives it its fetch, revision, empty state and edits.
  AuthoredHtmlDocumentInputs document;
  // Takes the container and the id rather than the body, so a fetch outlives nothing it needs.
  std::function<platform::Future<std::shared_ptr<const HtmlRenderPayload>>(platform::ProviderContainer*, std::string)>
      fetchPayload;
  // Another value fetches the document again in the background.
  platform::StateProvider<int> canvasRefresh;
  // Run when the body goes, to drop a pin the agent has not written yet.
  std::function<void(platform::ProviderContainer&)> dropPin;
  std::string sendFailedText;
};

// An authored document's body: its render payload in the authored document view, fetched again whenever its canvas
// counter moves, with the anchored edits and the empty state that the concrete body gives. Main loop only;
// `container` outlives it, and nothing it started touches it once gone.
class AuthoredHtmlBody : public Gtk::Box {
 public:
  ~AuthoredHtmlBody() override;

  [[nodiscard]] AuthoredHtmlDocumentView& document() { return *document_; }
  // What the document view's anchored-edit callback does; public for the tests, which have no renderer page.
  virtual void dispatchAnchoredEdit(const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) = 0;

 protected:
  // `onOpenChat` reveals the chat before a prompt is sent; none where the chat is always in view.
  AuthoredHtmlBody(platform::ProviderContainer& container, AuthoredHtmlBodyInputs inputs,
                   std::function<void()> onOpenChat);

  // The view of an empty payload, made with new and not managed: the document view owns it.
  [[nodiscard]] virtual Gtk::Widget* makeEmptyState() = 0;
  // Awaits a prompt's send and toasts the inputs' failure text when it was not sent and the body is still here.
  void toastUnlessSent(platform::Future<bool> sending);
  [[nodiscard]] platform::CancellationToken token() const { return scope_.token(); }

  platform::ProviderContainer& container_;
  std::function<void()> onOpenChat_;

 private:
  [[nodiscard]] AuthoredHtmlDocumentInputs documentInputs(int revision);
  [[nodiscard]] static platform::Future<void> runToastUnlessSent(AuthoredHtmlBody* self, platform::Future<bool> sending,
                                                                 platform::CancellationToken token);

  AuthoredHtmlBodyInputs inputs_;
  AuthoredHtmlDocumentView* document_ = nullptr;
  int revision_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
