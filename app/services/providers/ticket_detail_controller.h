#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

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

// The edits of one ticket shown in the detail body. Name, status and description go through the ticket store's
// update in a SaveQueue of the application's SaveScope (keyed by ticket and field, so the three run side by side);
// comments are posted here; files go through the store's addAttachment. Every outcome reaches the body through
// onChanged and failures through the error toast, both only while this controller lives: the body owns it and
// destroying it cancels what it waits for, never the writes already sent. Main loop only; `container` outlives it.
class TicketDetailController {
 public:
  using Changed = std::function<void()>;
  using ErrorToast = std::function<void(const std::string&)>;

  TicketDetailController(platform::ProviderContainer& container, std::shared_ptr<LineItem> ticket);
  ~TicketDetailController();
  TicketDetailController(const TicketDetailController&) = delete;
  TicketDetailController& operator=(const TicketDetailController&) = delete;

  void setOnChanged(Changed onChanged) { onChanged_ = std::move(onChanged); }
  void setErrorToast(ErrorToast toast) { toast_ = std::move(toast); }

  [[nodiscard]] const TicketDetailState& state() const { return state_; }
  // The store's object: what the body shows.
  [[nodiscard]] const std::shared_ptr<LineItem>& ticket() const { return ticket_; }

  // The store handed the body its ticket again: while no name save runs, the name field takes the stored name.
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
  // The composer's trimmed text as a comment of the signed-in user, appended to the ticket in place.
  void addComment();
  // One file from the file picker, uploaded and linked; a cancelled picker changes nothing.
  void addAttachment();

 private:
  struct Saves;

  void changed() const;
  // The error toast `shown` + the failure's text, while the body has one.
  void toast(const std::string& shown, const std::exception_ptr& failure) const;

  [[nodiscard]] static platform::Future<void> awaitingSave(TicketDetailController* self,
                                                           platform::CancellationToken token,
                                                           platform::Future<void> save, bool isName, std::string logged,
                                                           std::string shown);
  [[nodiscard]] static platform::Future<void> posting(TicketDetailController* self, platform::CancellationToken token,
                                                      std::string content, std::string sender);
  [[nodiscard]] static platform::Future<void> attaching(TicketDetailController* self,
                                                        platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<LineItem> ticket_;
  TicketDetailState state_;
  Changed onChanged_;
  ErrorToast toast_;
  std::shared_ptr<Saves> saves_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
