/*
 * Changes the panel stack in response to opening, closing and location updates. Each change builds
 * a new stack from the current one and installs it through setState, and requests that would alter
 * nothing mostly return before that. The three layers depend on each other when opening: an
 * inspector clears the sheet, and a context pane clears both other layers.
 */
#include "hub/providers/panel_controller.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace cadix {
namespace {

constexpr std::size_t kMaxOpenedInspectors = 3;

}  // namespace

void PanelController::open(const PanelRequestPtr& request) {
  if (!request) return;
  const PanelStack& current = state();
  switch (request->layer()) {
    case PanelLayer::sheet:
      if (samePanelRequest(current.sheet, request)) return;
      // The sheet and context are handed to copyWith as functions, so that a function returning
      // null can clear the field while an absent one leaves it alone.
      setState(current.copyWith({.sheet = [&request] { return request; }}));
      return;
    case PanelLayer::inspector: {
      // With A, B, C open, opening D leaves B, C, D, and opening A leaves B, C, A. There is no
      // early return for an inspector already on top, because the sheet over it still has to
      // close.
      std::vector<PanelRequestPtr> inspectors = current.inspector;
      const auto same = std::find_if(inspectors.begin(), inspectors.end(), [&request](const PanelRequestPtr& open) {
        return samePanelRequest(open, request);
      });
      if (same != inspectors.end()) inspectors.erase(same);
      inspectors.push_back(request);
      while (inspectors.size() > kMaxOpenedInspectors) inspectors.erase(inspectors.begin());
      setState(current.copyWith({.inspector = std::move(inspectors), .sheet = [] { return PanelRequestPtr(); }}));
      return;
    }
    case PanelLayer::context:
      if (samePanelRequest(current.context, request)) return;
      setState(PanelStack{.context = request, .inspector = {}, .sheet = nullptr});
      return;
  }
}

// One call closes one layer, so a sheet over two inspectors takes two calls to clear both.
bool PanelController::closeTopmost() {
  const PanelStack& current = state();
  if (current.sheet) {
    closeSheet();
  } else if (!current.inspector.empty()) {
    closeInspector();
  } else if (current.context) {
    closeContext();
  } else {
    return false;
  }
  return true;
}

void PanelController::closeInspector() {
  if (state().inspector.empty()) return;
  setState(state().copyWith({.inspector = std::vector<PanelRequestPtr>()}));
}

void PanelController::popInspector() {
  if (state().inspector.empty()) return;
  std::vector<PanelRequestPtr> inspectors = state().inspector;
  inspectors.pop_back();
  setState(state().copyWith({.inspector = std::move(inspectors)}));
}

void PanelController::closeSheet() {
  if (!state().sheet) return;
  setState(state().copyWith({.sheet = [] { return PanelRequestPtr(); }}));
}

void PanelController::closeContext() {
  if (!state().context) return;
  setState(state().copyWith({.context = [] { return PanelRequestPtr(); }}));
}

void PanelController::setFromUrl(const PanelStack& stack) {
  if (stack == state()) return;
  setState(stack);
}

const tessarel::platform::NotifierProvider<PanelController> panelControllerProvider =
    tessarel::platform::NotifierProvider<PanelController>("panelControllerProvider");

}  // namespace cadix
