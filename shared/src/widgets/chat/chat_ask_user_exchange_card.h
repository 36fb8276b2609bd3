#pragma once

#include "shared/src/widgets/chat/state/chat_timeline_fold_rules.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

// A question the agent asked and the answer given, on a card tinted with the primary colour: the header when there
// is one, the question, and the answer beside a reply icon. Named "chat_ask_user_exchange_card"; its answer
// "chat_ask_user_answer". Main loop only.
class ChatAskUserExchangeCard : public DecoratedBox {
 public:
  explicit ChatAskUserExchangeCard(const AskUserExchange& exchange);
};

}  // namespace tessarel
