#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/future_provider.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

class Assessment;
class AssessmentFile;
class LineItem;

// The account's support tickets in the server's order, tickets created here appended. The entries are the objects
// the views hold: updates change them in place before a new list is published.
using TicketList = std::vector<std::shared_ptr<LineItem>>;

// A file that could not be added to a ticket the server had already created; the ticket is listed all the same.
class TicketAttachmentError : public std::runtime_error {
 public:
  // what(): "<file name>: <cause>".
  TicketAttachmentError(std::string fileName, const std::string& cause);

  [[nodiscard]] const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
};

// The one ticket list of the app. Each call reads the HTTP client anew; operations publish the list they find when
// they finish, so overlapping ones each apply their own change. Failures of create, update and attach reach the
// caller unchanged; a failed load is the error state, not retried (the screen offers "Retry"). Main loop only;
// calls that finish after disposal change no state.
class TicketNotifier : public platform::AsyncNotifier<TicketList>, public std::enable_shared_from_this<TicketNotifier> {
 public:
  [[nodiscard]] platform::Future<TicketList> build() override;
  // Loading over the last list, then the list or the error. Never fails.
  [[nodiscard]] platform::Future<void> refresh();
  // POSTs {"name", "lineItemType": "BUG", "description" when not empty, "relatedAssessment": {"id"} with one},
  // lists the created ticket at once, then uploads and links the files one after another in order, each appended to
  // the ticket's attachments. A failing file ends the call with TicketAttachmentError; those before it stay linked.
  [[nodiscard]] platform::Future<std::shared_ptr<LineItem>> createTicket(std::string name,
                                                                         std::optional<std::string> description,
                                                                         std::shared_ptr<Assessment> relatedAssessment,
                                                                         std::vector<PlatformFile> files);
  // PUTs {"set": fields}; the reply is merged into `ticket` (fields it lacks keep their values there) and replaces
  // the list entry of the same id. A ticket not in the list stays out of it.
  [[nodiscard]] platform::Future<void> updateTicket(std::shared_ptr<LineItem> ticket, Json fields);
  // Uploads and links `file`, appends it to `ticket`'s attachments and republishes the list.
  [[nodiscard]] platform::Future<void> addAttachment(std::shared_ptr<LineItem> ticket, PlatformFile file);

 private:
  using Self = std::weak_ptr<TicketNotifier>;

  [[nodiscard]] static platform::Future<TicketList> fetch(platform::Ref ref);
  [[nodiscard]] static platform::Future<void> refreshing(Self self, platform::Ref ref);
  [[nodiscard]] static platform::Future<std::shared_ptr<LineItem>> creating(
      Self self, platform::Ref ref, std::string name, std::optional<std::string> description,
      std::shared_ptr<Assessment> relatedAssessment, std::vector<PlatformFile> files);
  [[nodiscard]] static platform::Future<void> updating(Self self, platform::Ref ref, std::shared_ptr<LineItem> ticket,
                                                       Json fields);
  [[nodiscard]] static platform::Future<void> attaching(Self self, platform::Ref ref, std::shared_ptr<LineItem> ticket,
                                                        PlatformFile file);
  // The list held now with `ticket` put in place of the entry of its id, published; nothing after disposal.
  static void replaceInList(const Self& self, const std::shared_ptr<LineItem>& ticket);
};

// Created when first watched, loads at once and stays for the signed-in user's session.
extern const platform::AsyncNotifierProvider<TicketNotifier> ticketProvider;

// Whether the account has a ticket project ("projectFound" is true); computed once per signed-in session, when first
// watched, and never again in it, an error included. The shell shows its "My Tickets" entries only while it is true.
extern const platform::FutureProvider<bool> ticketProjectFoundProvider;

}  // namespace tessarel
