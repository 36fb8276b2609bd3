/*
 * Defines the draft provider with automatic disposal off, so a failed answer outlasts the card
 * that sent it.
 */
#include "shared/src/widgets/chat/state/chat_question_draft.h"

namespace tessarel {

const platform::NotifierProviderFamily<ChatQuestionDraftController, std::string> chatQuestionDraftProvider =
    platform::NotifierProviderFamily<ChatQuestionDraftController, std::string>("chatQuestionDraftProvider")
        .autoDispose(false);

}  // namespace tessarel
