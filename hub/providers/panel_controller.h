#pragma once

#include "hub/models/panel_stack.h"
#include "platform/state/notifier_provider.h"

namespace cadix {

// The module's open panels. Every change installs a new stack; the cases that change nothing set nothing, so that
// the panel host, which mirrors the stack into the location, sees no change. Main loop only.
class PanelController : public tessarel::platform::Notifier<PanelStack> {
 public:
  [[nodiscard]] PanelStack build() override { return {}; }

  // A sheet replaces the sheet; an inspector moves to the top (at most three, the oldest goes) and closes the sheet;
  // a pane replaces the whole stack.
  void open(const PanelRequestPtr& request);
  // The sheet, else every inspector, else the pane; false when nothing was open.
  bool closeTopmost();
  // Every inspector at once.
  void closeInspector();
  // The newest inspector.
  void popInspector();
  void closeSheet();
  void closeContext();
  // The stack a location holds, unless it equals the current one.
  void setFromUrl(const PanelStack& stack);
};

extern const tessarel::platform::NotifierProvider<PanelController> panelControllerProvider;

}  // namespace cadix
