/*
 * Turns the drop enums into text by passing an enum name and a member name to memberText().
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_drop_intent.h"

#include "shared/src/models/model_text.h"

namespace tessarel {

std::string toString(LineItemDropPosition position) {
  return memberText("_LineItemDropPosition", position == LineItemDropPosition::above ? "above" : "below");
}

std::string toString(LineItemDropIntent intent) {
  switch (intent) {
    case LineItemDropIntent::above:
      return memberText("_LineItemDropIntent", "above");
    case LineItemDropIntent::makeChild:
      return memberText("_LineItemDropIntent", "makeChild");
    case LineItemDropIntent::below:
      // Leaves the switch for the final return, which also answers for a value outside the
      // enumerators.
      break;
  }
  return memberText("_LineItemDropIntent", "below");
}

}  // namespace tessarel
