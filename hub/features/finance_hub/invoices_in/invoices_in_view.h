#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Section 04 of the finance centre, the payables inbox: the draft card that starts a new supplier invoice on a chosen
// project ("invoice_dropzone_project", "invoice_dropzone_new_draft"), the queue header ("invoices_in_queue_chip") and
// one ApMatchCard per queued invoice, or the queue's loading, failure ("invoices_in_queue_failed" with
// "invoices_in_queue_retry") or empty state ("invoices_in_queue_empty"). Binds the inbox queue, the project list and
// the company currency; holds only the chosen project. Named "InvoicesInView". Main loop only.
class InvoicesInView : public Gtk::Box {
 public:
  explicit InvoicesInView(tessarel::platform::ProviderContainer& container);
  ~InvoicesInView() override;

 private:
  void scheduleRebuild();
  void rebuild();
  Gtk::Widget* draftCard();
  Gtk::Widget* queue();
  void chooseProject(Gtk::Widget& anchor);
  void startDraft();

  tessarel::platform::ProviderContainer& container_;
  Gtk::Box* body_ = nullptr;
  std::optional<std::string> chosenProject_;
  tessarel::platform::CancellationScope lifetime_;
  bool pending_ = false;
};

}  // namespace cadix
