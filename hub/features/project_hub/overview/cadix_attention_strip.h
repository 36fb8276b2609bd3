#pragma once

#include <gtkmm/box.h>

#include "hub/models/cadix_attention.h"
#include "hub/providers/cadix_attention_provider.h"
#include "platform/state/async_value.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct CadixAttentionStripOptions {
  tessarel::platform::AsyncValue<CadixAttentionResponse> attention;
  // The feed the value was watched under: Retry refetches it alone.
  CadixAttentionKey feedKey;
  bool showProjectNames = false;
};

// "Needs you": a spinner while the feed loads or reloads, its error with "Retry" when it failed, else the backend's
// total and its first three items as cards, side by side from 900 px and stacked below. Each card's button runs the
// item's action when the module supports it; its first source opens where it can. Builds from the given value only
// and never fetches. Named "cadix_attention_strip"; its parts "attention_loading", "attention_error",
// "attention_retry", "attention_total", "attention_empty", "attention_cards" with one "attention_card" each
// ("attention_caption", "attention_headline", "attention_project", "attention_mechanism", "attention_action",
// "attention_source"). Main loop only; `container` outlives it.
class CadixAttentionStrip : public Gtk::Box {
 public:
  CadixAttentionStrip(tessarel::platform::ProviderContainer& container, CadixAttentionStripOptions options);

  static constexpr int kSideBySideWidth = 900;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  [[nodiscard]] Gtk::Widget* card(const CadixAttentionItem& item);

  tessarel::platform::ProviderContainer& container_;
  CadixAttentionStripOptions options_;
  Gtk::Box* cards_ = nullptr;
};

}  // namespace cadix
