#pragma once

#include <functional>
#include <memory>

#include <gtkmm/box.h>

namespace Gtk {
class Button;
}

namespace tessarel {

class Event;

// One claim in the narrow claims list ("claim_card_<id>"): tapping it opens the claim; the address, the name, the
// "Create Assessment" / "View Details" menu, the claim number, date and status, and the two buttons. The menu's
// "Create Assessment" presses the card's own creation button. Main loop only.
class ClaimCardMobile : public Gtk::Box {
 public:
  ClaimCardMobile(const std::shared_ptr<Event>& event, Gtk::Button& createButton, std::function<void()> viewDetails);
  ~ClaimCardMobile() override;
};

}  // namespace tessarel
