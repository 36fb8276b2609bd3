#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class LineItem;
class User;

// What the ticket detail body shows of its own besides the ticket: the two texts being typed and whether a name
// save, a comment post or an upload runs. None of them blocks another.
struct TicketDetailState {
  std::string nameText;
  std::string commentText;
  bool savingName = false;
  bool postingComment = false;
  bool uploadingAttachment = false;
};

// The first ticket of that id, in list order; none for an unknown id.
[[nodiscard]] std::shared_ptr<LineItem> findTicket(const std::vector<std::shared_ptr<LineItem>>& tickets,
                                                   const std::string& ticketId);

// First and last name joined by a space and trimmed, a missing part counting as empty; "Unknown" without a user or
// when that is empty. The sender of a comment and the creator a ticket shows.
[[nodiscard]] std::string ticketPersonName(const User* user);

// The edits of one ticket, which outlive the detail body that shows them. Name, status and description go through
// the ticket store's update in a SaveQueue of the application's SaveScope (keyed by ticket and field, so the three run
// side by side); comments are posted here; files go through the store's addAttachment. Each is sent once however
// often it is pressed, and its outcome (a failure as a notice) is shown by the body bound when it ends. Keyed by the
// ticket's id; disposed once no body binds it and nothing of it runs. Main loop only.
class TicketDetailController final : public platform::ControllerNotifier {
 public:
  explicit TicketDetailController(std::string ticketId) : ticketId_(std::move(ticketId)) {}

  [[nodiscard]] const TicketDetailState& state() const { return state_; }
  // The store's object: what the body shows.
  [[nodiscard]] const std::shared_ptr<LineItem>& ticket() const { return ticket_; }
  // The store handed the body its ticket (again): while no name save runs, the name field takes the stored name.
  void adopt(std::shared_ptr<LineItem> ticket);
  void setNameText(std::string text) { state_.nameText = std::move(text); }
  void setCommentText(std::string text) { state_.commentText = std::move(text); }
  // The name field submitted: the trimmed text, unless empty or the stored name.
  void saveName();
  // {"status": the wire value}, also for the status the ticket has.
  void updateStatus(ProcessingStatus status);
  // The text the description editor returned, trimmed, with the stored bug fields embedded again; sent even when
  // unchanged.
  void saveDescription(const std::string& editedText);
  // The composer's trimmed text as a comment of the signed-in user, appended to the ticket in place; once posted the
  // composer keeps only what was typed after it.
  void addComment();
  // One file from the file picker, uploaded and linked; a cancelled picker changes nothing.
  void addAttachment();
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  struct Saves;
  // The error `shown` + the failure's text, for the body shown then.
  void toast(const std::string& shown, const std::exception_ptr& failure);
  [[nodiscard]] static platform::Future<void> awaitingSave(std::shared_ptr<TicketDetailController> self,
                                                           platform::Future<void> save, bool isName, std::string logged,
                                                           std::string shown);
  [[nodiscard]] static platform::Future<void> posting(std::shared_ptr<TicketDetailController> self, std::string content,
                                                      std::string sender);
  [[nodiscard]] static platform::Future<void> attaching(std::shared_ptr<TicketDetailController> self);

  std::string ticketId_;
  std::shared_ptr<LineItem> ticket_;
  TicketDetailState state_;
  std::shared_ptr<Saves> saves_;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<TicketDetailController, std::string> ticketDetailControllerProvider;

}  // namespace tessarel
