#pragma once

#include <functional>
#include <optional>
#include <string>

#include "hub/features/project_hub/invoices/project_money_rules.h"
#include "platform/state/async_value.h"

namespace Gtk {
class Box;
class EventBox;
class Label;
class Widget;
}  // namespace Gtk

// The small views that the invoices section, its cards and the money inspectors share. Each follows the screen's
// theme while it lives. Managed widgets; main loop only.
namespace cadix {

enum class MoneyTone { onSurface, muted, green, amber };

struct MoneyTextLook {
  double points = 13;
  int weight = 400;
  bool mono = false;
  MoneyTone tone = MoneyTone::onSurface;
  std::optional<double> letterSpacing;
};

// A left-aligned, wrapping label of `text` in `look`, named `name` when given.
[[nodiscard]] Gtk::Label* moneyText(const std::string& text, MoneyTextLook look, const std::string& name = {});
// "RETENTIONS HELD": the small, spaced, muted caption over a part of a card or an inspector.
[[nodiscard]] Gtk::Label* moneyCaption(const std::string& text);
[[nodiscard]] Gtk::Widget* moneyChip(const CadixChipLook& look);
// A spinner of `size` px, centred, with `margin` around it. Named "money_ring".
[[nodiscard]] Gtk::Widget* moneyRing(int size, int margin);
// The inspectors' notice: muted body text with 20 px around it, no retry.
[[nodiscard]] Gtk::Widget* moneyNotice(const std::string& message, const std::string& name);
// `child` in a box that runs `tapped` on a primary-button release the child's own controls did not take.
[[nodiscard]] Gtk::EventBox* moneyTapRow(Gtk::Widget& child, std::function<void()> tapped, const std::string& name);
// A rounded box on the filled-card colour with `inset` inside, holding `child`.
[[nodiscard]] Gtk::Widget* moneyFilledBox(Gtk::Widget& child, int inset);

// Where a list stands for a view: a failure shows (also while a retry runs), else the value, else the ring.
enum class MoneyListPhase { loading, error, data };
template <class T>
[[nodiscard]] MoneyListPhase moneyListPhase(const tessarel::platform::AsyncValue<T>& value) {
  if (value.hasError()) return MoneyListPhase::error;
  return value.hasValue() ? MoneyListPhase::data : MoneyListPhase::loading;
}

}  // namespace cadix
