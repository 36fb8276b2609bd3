/*
 * Edits the ticket draft and runs two longer jobs, picking files and creating the ticket, as
 * coroutines that hold the controller by shared pointer. While submitting_ is set, the setters and
 * pickFiles do nothing; picking that had begun earlier checks the flag again when it ends. create
 * sets the flag before it spawns its job, and creating clears it once the store has answered. What
 * came of it shows in created_ and the notices, and changed() announces both.
 */
#include "app/services/providers/create_ticket_controller.h"

#include <exception>
#include <iterator>
#include <utility>

#include "app/services/providers/ticket_notifier.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

using platform::Future;

void CreateTicketController::setSeverity(std::optional<std::string> severity) {
  if (submitting_) return;
  draft_.severity = std::move(severity);
  changed();
}

void CreateTicketController::addStep(std::string step) {
  if (submitting_) return;
  draft_.steps.push_back(std::move(step));
  // The typed text has become a step, so the field for the next one starts empty.
  draft_.newStep.clear();
  changed();
}

void CreateTicketController::removeStep(std::size_t index) {
  // The size check comes before std::next, which must not pass the end: with two steps, index 2
  // changes nothing.
  if (submitting_ || index >= draft_.steps.size()) return;
  draft_.steps.erase(std::next(draft_.steps.begin(), static_cast<std::ptrdiff_t>(index)));
  changed();
}

void CreateTicketController::removeFile(std::size_t index) {
  if (submitting_ || index >= draft_.files.size()) return;
  draft_.files.erase(std::next(draft_.files.begin(), static_cast<std::ptrdiff_t>(index)));
  changed();
}

void CreateTicketController::pickFiles() {
  if (submitting_ || picking_) return;
  // Set before the coroutine starts, so a second press finds it and opens no second file dialog.
  picking_ = true;
  spawnHeld(picking(self<CreateTicketController>()));
}

Future<void> CreateTicketController::picking(Self self) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) {
    self->picking_ = false;
    co_return;
  }
  Future<std::vector<PlatformFile>> choosing = FilePickerLock::pickFiles(*selector, PickFilesOptions{});
  // failureOf hands the failure back as a value, so picking_ is cleared on the next line after a
  // failed pick too and files can be picked again.
  const std::exception_ptr failure = co_await platform::failureOf(choosing);
  self->picking_ = false;
  // A create begun during the pick has already been given its files, so files arriving now are
  // dropped. A failed pick ends here without a notice.
  if (failure || self->submitting_) co_return;
  std::vector<PlatformFile> picked = choosing.get();
  if (picked.empty()) co_return;
  for (PlatformFile& file : picked) self->draft_.files.push_back(std::move(file));
  self->changed();
}

void CreateTicketController::create(std::string name, std::optional<std::string> description) {
  if (submitting_ || created_) return;
  submitting_ = true;
  changed();
  spawnHeld(creating(self<CreateTicketController>(), std::move(name), std::move(description)));
}

// The draft's assessment and files are passed without a move, so they are still there for another
// press after a failure.
Future<void> CreateTicketController::creating(Self self, std::string name, std::optional<std::string> description) {
  // The store's work, not the dialog's: it finishes when every dialog went.
  Future<std::shared_ptr<LineItem>> creating =
      self->container()
          .notifier(ticketProvider)
          .createTicket(std::move(name), std::move(description), self->draft_.assessment, self->draft_.files);
  const std::exception_ptr failure = co_await platform::failureOf(creating);
  self->submitting_ = false;
  if (!failure) {
    self->created_ = true;
    self->changed();
    co_return;
  }
  const std::string text = describeException(failure).text;
  try {
    // Rethrown only to tell the failure's type. With a TicketAttachmentError the ticket itself
    // exists, so created_ is set and create() refuses a further press, which would file it twice.
    std::rethrow_exception(failure);
  } catch (const TicketAttachmentError&) {
    logError("Failed to add attachment: " + text);
    self->created_ = true;
    self->notices_.post(UserNotificationSeverity::error, "Failed to add attachment: " + text);
    self->changed();
    co_return;
  } catch (...) {
  }
  logError("Failed to create ticket: " + text);
  // A lost answer, found out: its own words say whether it may be filed again.
  self->notices_.post(UserNotificationSeverity::error,
                      notConfirmed(failure) ? text : "Failed to create ticket: " + text);
  // Here created_ is still false and submitting_ is cleared, so create() accepts another press.
  self->changed();
}

const platform::NotifierProvider<CreateTicketController> createTicketControllerProvider =
    platform::NotifierProvider<CreateTicketController>("createTicketControllerProvider").autoDispose();

}  // namespace tessarel
