/*
 * Names a delivery choice by visiting the variant with one overload for each kind, so a new kind
 * without a matching overload fails to compile.
 */
#include "shared/src/models/chat/chat_delivery_selection.h"

namespace tessarel {

std::string toString(const ChatDeliverySelection& selection) {
  struct Text {
    std::string operator()(const ChatDeliveryImmediate&) const { return "ChatDeliveryImmediate"; }
    std::string operator()(const ChatDeliveryAfterCurrentTurn&) const { return "ChatDeliveryAfterCurrentTurn"; }
    std::string operator()(const ChatDeliveryFileIndex&) const { return "ChatDeliveryFileIndex"; }
    // The one kind that holds data, hence the amount and unit in parentheses.
    std::string operator()(const ChatDeliveryDelay& held) const {
      return "ChatDeliveryDelay(" + std::to_string(held.delay.value) + " " + std::string(held.delay.unit.unit()) + ")";
    }
  };
  return std::visit(Text{}, selection);
}

}  // namespace tessarel
