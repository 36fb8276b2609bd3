#pragma once

namespace Gtk {
class Widget;
}

// What the attention strip and the overview views run when an item's button or one of its sources is pressed.
// Main loop only.
namespace cadix {

struct CadixAttentionItem;
struct CadixAttentionSource;

// Goes (replacing the location) to the item's project surface with its panel open, keeping only the current "who";
// an action that cannot run shows "This action is not available in this build." under `view` for 4 s, and one the
// module does not support is logged as well. Never throws.
void executeCadixAttentionAction(Gtk::Widget& view, const CadixAttentionItem& item);
// As the item's action, except that a daily log opens its own inspector.
void executeCadixAttentionSource(Gtk::Widget& view, const CadixAttentionItem& item, const CadixAttentionSource& source);

}  // namespace cadix
