/*
 * Holds the adapter members that touch widgets: context chips become pills, a clicked citation may
 * lead to an external address, and notifications go to the application's toasts. The chip data
 * itself comes from the contexts, and screenChatChipViews turns it into widgets for the files
 * adapter here and for the document adapters.
 */
#include "app/widgets/chat/screen_chat_adapters.h"

#include <gtkmm.h>

#include "app/services/chat/files_chat_citation.h"
#include "app/widgets/chat/chat_context_pill.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/widgets/external_url.h"

namespace tessarel {
// Keeps the order of chips. The pointers are to managed widgets, so the caller has to add each one
// to a container for it to be owned.
std::vector<Gtk::Widget*> screenChatChipViews(const std::vector<ScreenChatChip>& chips, const platform::Ref& ref) {
  std::vector<Gtk::Widget*> views;
  views.reserve(chips.size());
  for (const ScreenChatChip& chip : chips) views.push_back(buildScreenChatChipView(chip, ref.container()));
  return views;
}

std::vector<Gtk::Widget*> FilesChatAdapter::buildContextChips(Gtk::Widget&, const platform::Ref& ref) const {
  return screenChatChipViews(FilesChatContext::chips(ref), ref);
}

void FilesChatAdapter::handleCitationLink(const platform::Ref& ref, Gtk::Widget& context, const std::string& target,
                                          const std::string& text) const {
  // A returned value is an address still to be opened externally; without one there is nothing
  // left to do here.
  if (const std::optional<std::string> external = openFilesChatCitation(ref, target, text)) {
    openExternalUrl(context, *external);
  }
}

void FilesChatAdapter::notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const {
  showChatNotifyToast(context, level, message);
}

void RecordChatAdapter::notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const {
  showChatNotifyToast(context, level, message);
}

void CalibrationChatAdapter::notify(Gtk::Widget& context, ChatNotifyLevel level, const std::string& message) const {
  showChatNotifyToast(context, level, message);
}

}  // namespace tessarel
