#include "shared/src/widgets/chat/global_chat_overlay.h"

#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"

namespace tessarel {

GlobalChatOverlay::GlobalChatOverlay(platform::ProviderContainer& container, const std::filesystem::path& assetsDir)
    : container_(container) {
  set_name("global_chat_overlay");
  panel_ = Gtk::make_managed<FloatingChatPanel>(container_, FloatingChatPanelOptions{.assetsDir = assetsDir});
  add_overlay(*panel_);
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    panel_->setAvailableSize(
        {static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())});
    if (allocation.get_width() == width_ || applyPending_) return;
    // The padding changes after the frame that brought the new width, not inside its layout.
    applyPending_ = true;
    platform::runAfterFrame(scope_, [this] {
      applyPending_ = false;
      width_ = get_allocated_width();
      // The least height follows the width.
      queue_resize();
      apply();
    });
  });
  platform::bindProvider(*this, container_, globalChatContextProvider,
                         [this](const std::optional<GlobalChatContextState>&) { apply(); });
  platform::bindProvider(*this, container_, floatingChatPanelControllerProvider,
                         [this](const FloatingChatPanelState&) { apply(); });
}

Gtk::SizeRequestMode GlobalChatOverlay::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

void GlobalChatOverlay::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // Not yet allocated, the pages' own height, asked of no width.
  if (width_ > 0) {
    Gtk::Overlay::get_preferred_height_for_width_vfunc(width_, minimum, natural);
  } else {
    Gtk::Overlay::get_preferred_height_vfunc(minimum, natural);
  }
}

void GlobalChatOverlay::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

void GlobalChatOverlay::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void GlobalChatOverlay::setContent(Gtk::Widget& content) {
  if (Gtk::Widget* shown = get_child(); shown && shown != &content) discardChild(*this, *shown);
  if (!get_child()) add(content);
  apply();
}

void GlobalChatOverlay::apply() {
  const std::optional<GlobalChatContextState>& chat = container_.read(globalChatContextProvider);
  const bool drawn = chat && chat->active && !chat->shellHosted && width_ >= kMinWidth;
  // A shell draws a shell-hosted conversation: this panel lets go of its own, which stays connected while the
  // shell's panel owns it.
  if (chat) {
    panel_->setConversation(chat->shellHosted ? std::string() : chat->sessionKey,
                            chat->shellHosted ? nullptr : chat->adapter);
  }
  // Hidden rather than removed: the panel keeps its session and draft for the conversation's return.
  panel_->setShown(drawn);
  const bool docked = drawn && panel_->shape() == ChatPanelShape::docked;
  const FloatingChatPanelState& record = container_.read(floatingChatPanelControllerProvider);
  const Size2D available{static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())};
  if (Gtk::Widget* content = get_child()) {
    content->set_margin_end(docked ? static_cast<int>(record.dockedWidth) : 0);
    content->set_margin_bottom(drawn ? static_cast<int>(record.bubbleReserveIn(available)) : 0);
  }
}

}  // namespace tessarel
