#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/chat/chat_message.h"

namespace Gtk {
class FlowBox;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Event;

// One claim at "/claims/<id>" ("event_detail_screen"), given only through the navigation: without it "Event not
// found" with "Back to Claims" ("event_detail_not_found") and no request. Otherwise the header (name or "Claim
// Details", "Claim #<number>", the status badge), then the overview, incident description, claim summary,
// extracted details, evidence photos and "Create Assessment"; narrow in one scrolling column with the conversation
// inline, wide beside the conversation panel (3 : 2). The conversation is read once for every page of the claim. Main
// loop only; `container` outlives the screen, and what it started touches it no more once it is gone.
class EventDetailScreen : public Gtk::Box {
 public:
  EventDetailScreen(platform::ProviderContainer& container, std::shared_ptr<Event> event);
  ~EventDetailScreen() override;

  [[nodiscard]] const std::shared_ptr<Event>& event() const { return event_; }
  [[nodiscard]] bool loadingConversation() const { return loading_; }
  [[nodiscard]] const std::vector<ChatMessage>& conversation() const { return conversation_; }
  // The photo grid's columns as last laid out; 0 without photos.
  [[nodiscard]] int photoColumns() const { return photoColumns_; }

 private:
  void rebuild();
  Gtk::Widget* buildHeader();
  Gtk::Widget* buildContent(bool includeMessages);
  Gtk::Widget* buildMessages(bool panel);
  Gtk::Widget* buildPhotos();
  void layOutPhotos();

  platform::ProviderContainer& container_;
  std::shared_ptr<Event> event_;
  std::vector<ChatMessage> conversation_;
  bool loading_ = false;
  bool mobile_ = false;
  bool themeFollowed_ = false;
  bool conversationBound_ = false;
  Gtk::Box* body_ = nullptr;
  Gtk::FlowBox* photoGrid_ = nullptr;
  std::vector<Gtk::Widget*> photoImages_;
  int photoColumns_ = 0;
  int photoWidth_ = 0;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
  platform::CoalescedLater photosLater_{scope_, [this] { layOutPhotos(); }};
};

}  // namespace tessarel
