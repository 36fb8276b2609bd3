#pragma once

#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Clears the assessment's chat history after "Clear chat?" ("clear_chat_confirmation") over `context`. Nothing while
// the agent runs, not even the question; a run that starts while the question is open keeps its conversation, and
// so does an owner whose `token` was cancelled meanwhile. Main loop only; `container` outlives it.
[[nodiscard]] platform::Future<void> clearAssessmentChat(Gtk::Widget& context, platform::ProviderContainer& container,
                                                         std::string assessmentId, platform::CancellationToken token);

}  // namespace tessarel
