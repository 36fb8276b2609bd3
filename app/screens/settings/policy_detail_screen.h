#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
template <class T>
class AsyncValue;
}  // namespace platform

class Policy;
class PolicyDetailController;
class S3Object;

// One insurance policy of the signed-in user at "/settings/policies/<id>" ("policy_detail_screen"): its overview
// and its documents, with "Edit policy" and "Upload documents" in the top bar. While the list loads, a spinner; a
// failed load offers "Retry"; an id not in the list reads "Policy not found" with "Back to Settings". Every change
// goes through the policies state, and the page follows the list it fetches again. Main loop only; `container`
// outlives the screen.
class PolicyDetailScreen : public Gtk::Box {
 public:
  PolicyDetailScreen(platform::ProviderContainer& container, std::string policyId);

 private:
  void show(const platform::AsyncValue<std::shared_ptr<Policy>>& state);
  void showPolicy();
  void publishPageActions();
  [[nodiscard]] Gtk::Widget* overviewCard();
  [[nodiscard]] Gtk::Widget* documentsCard();
  [[nodiscard]] Gtk::Widget* documentRow(const std::shared_ptr<S3Object>& document);
  void edit();
  void upload();
  void remove(std::shared_ptr<S3Object> document);
  void download(std::shared_ptr<S3Object> document);

  platform::ProviderContainer& container_;
  std::string policyId_;
  std::shared_ptr<Policy> policy_;
  Gtk::Box* body_ = nullptr;
  // Its writes and the edit dialog's texts, which outlive this page.
  PolicyDetailController* controller_ = nullptr;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { showPolicy(); }};
};

}  // namespace tessarel
