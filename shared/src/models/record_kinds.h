#pragma once

namespace tessarel::record_kinds {

// The kinds of the application's own records, as writes publish them to the change hub (platform/state/change_hub.h)
// and the providers that show them follow them.

inline constexpr const char* assessment = "assessment";
inline constexpr const char* property = "property";
inline constexpr const char* recording = "recording";
// An assessment's files and images; the id is the assessment's.
inline constexpr const char* assessmentFiles = "assessment_files";
// A file of the user's library.
inline constexpr const char* userFile = "user_file";
inline constexpr const char* quoteRequest = "quote_request";
// A customer quote; the id is its assessment's.
inline constexpr const char* customerQuote = "customer_quote";
inline constexpr const char* memory = "memory";
inline constexpr const char* customPrompt = "custom_prompt";
// An assessment's clarifications; the id is the assessment's.
inline constexpr const char* clarification = "clarification";
// An assessment's line items; the id is the assessment's.
inline constexpr const char* lineItems = "line_items";
inline constexpr const char* invite = "invite";
inline constexpr const char* contact = "contact";
// A contact's supplier rates; the id is the contact's.
inline constexpr const char* contactRates = "contact_rates";
// A message or draft of the mailbox; the id is its message id.
inline constexpr const char* mailMessage = "mail_message";
// An inbound address, with its blocked senders; the id is its local part.
inline constexpr const char* emailAlias = "email_alias";
inline constexpr const char* sendingIdentity = "sending_identity";
// A trigger of a board, an agent session's included.
inline constexpr const char* boardTrigger = "board_trigger";
// An integration's connection and settings; the id is the provider's name.
inline constexpr const char* integration = "integration";

}  // namespace tessarel::record_kinds
