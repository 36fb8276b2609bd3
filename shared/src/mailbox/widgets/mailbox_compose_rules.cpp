/*
 * Turns a compose source into editable text fields, and turns the edited fields back into the
 * input for a draft or a send. composeInitialFields fills the fields, composeSender works out the
 * From entries and which one is selected, and pickMailboxFromEntry translates a chosen entry back
 * into its parts. buildComposeInput parses the address texts without judging them, so
 * composeRecipientsWarning has to be asked first when a message must have valid recipients. The
 * functions keep no state between calls; appendWithinAttachmentLimit alone changes an argument of
 * its caller. Warnings come back as optional text, where nullopt means the check passed.
 */
#include "shared/src/mailbox/widgets/mailbox_compose_rules.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>

#include "shared/src/mailbox/widgets/mailbox_attachment_format.h"
#include "shared/src/mailbox/widgets/mailbox_dates.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which UTF-8
// bytes would give where char is signed.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A name of nothing but blanks counts as missing, so the address stands in for it.
std::string senderOf(const MailboxMessage& message) {
  return trimText(message.fromName).empty() ? message.fromAddress : message.fromName;
}

// The received text trimmed, each line behind "> ": an empty body gives the one line "> ".
std::string quoted(const std::string& body) {
  // Trimming first keeps trailing newlines from becoming empty quoted lines: "a\nb\n" gives ">
  // a\n> b".
  const std::string_view text = trimText(body);
  std::string out;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    out += "> ";
    out += text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

// Turns an empty local part into nullopt, the form in which the fields say that no sender address
// was asked for.
std::optional<std::string> nonEmpty(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// Missing and empty bytes both give an empty string. GLib allocates the encoded text, so it is
// copied and then released with g_free.
std::string base64Of(const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes || bytes->empty()) return {};
  gchar* encoded = g_base64_encode(bytes->data(), bytes->size());
  std::string out(encoded);
  g_free(encoded);
  return out;
}

// A default identity stays on offer even when its status is not active; its label then tells the
// user about the state.
bool isUsable(const SendingIdentityView& identity) {
  return identity.status == SendingIdentityStatus::active || identity.isDefault;
}

}  // namespace

std::string toString(MailboxComposeResult result) {
  // Indexed by the enum's numeric value, so the names must keep the order of MailboxComposeResult,
  // and a new enumerator needs its name here.
  static constexpr std::array<const char*, 3> kNames{"sent", "scheduled", "draftSaved"};
  return std::string("MailboxComposeResult.") + kNames[static_cast<std::size_t>(result)];
}

// The prefix test ignores case, so "RE: Hi" stays as it is, while "Hi" becomes "Re: Hi" and a
// blank subject becomes "Re: ".
std::string mailboxReplySubject(std::string_view subject) {
  const std::string text(trimText(subject));
  return lowerAscii(text).starts_with("re:") ? text : "Re: " + text;
}

// Unlike the reply prefix, this one is matched with its exact case.
std::string mailboxForwardSubject(std::string_view subject) {
  const std::string text(trimText(subject));
  return text.starts_with("Fwd:") ? text : "Fwd: " + text;
}

// The first source present wins, in the order draft, forward, reply, prefill; with none of them
// the fields keep their defaults.
MailboxComposeFields composeInitialFields(const MailboxComposeSource& source) {
  MailboxComposeFields fields;
  if (source.draft) {
    const MailboxMessage& draft = *source.draft;
    fields.fromLocalPart = nonEmpty(draft.localPart);
    fields.to = joined(draft.toAddresses, ", ");
    fields.cc = joined(draft.ccAddresses, ", ");
    fields.subject = draft.subject;
    fields.body = draft.textBody;
    fields.showCcBcc = !draft.ccAddresses.empty();
  } else if (source.forwardOf) {
    const MailboxMessage& message = *source.forwardOf;
    // A forward sets no recipient and no sender local part: the user has to enter the first, and
    // composeSender falls back for the second.
    fields.subject = mailboxForwardSubject(message.subject);
    fields.body = "\n\n---------- Forwarded message ----------\nFrom: " + senderOf(message) + " <" +
                  message.fromAddress + ">\nDate: " + formatMailboxDetailDate(message.receivedAt) +
                  "\nSubject: " + message.subject + "\n\n" + quoted(message.textBody);
  } else if (source.replyTo) {
    const MailboxMessage& message = *source.replyTo;
    fields.fromLocalPart = nonEmpty(message.localPart);
    fields.to = message.fromAddress;
    fields.subject = mailboxReplySubject(message.subject);
    // The two leading newlines leave room above the quotation for the answer.
    fields.body = "\n\nOn " + formatMailboxDetailDate(message.receivedAt) + ", " + senderOf(message) + " wrote:\n" +
                  quoted(message.textBody);
  } else if (source.prefill) {
    fields.to = joined(source.prefill->to, ", ");
    fields.cc = joined(source.prefill->cc, ", ");
    fields.bcc = joined(source.prefill->bcc, ", ");
    fields.subject = source.prefill->subject;
    fields.body = source.prefill->body;
  }
  return fields;
}

std::vector<std::string> parseMailboxAddresses(std::string_view text) {
  std::vector<std::string> addresses;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find_first_of(",;", start);
    const std::string_view piece =
        trimText(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (!piece.empty()) addresses.emplace_back(piece);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return addresses;
}

bool looksLikeMailboxAddress(std::string_view address) {
  // A control character or blank inside would let a recipient carry a second header line.
  if (std::ranges::any_of(address, [](unsigned char c) { return c < 0x20 || c == 0x7F || c == ' '; })) return false;
  const std::size_t at = address.find('@');
  // The npos test must come before size() - 1, which would wrap around for an empty address. An
  // "@" in first or last place is refused.
  if (at == std::string_view::npos || at == 0 || at >= address.size() - 1) return false;
  const std::size_t dot = address.find('.', at);
  return dot != std::string_view::npos && dot > at + 1;
}

std::optional<std::string> composeRecipientsWarning(const MailboxComposeFields& fields) {
  std::vector<std::string> all = parseMailboxAddresses(fields.to);
  // Cc and Bcc are added after To, so a recipient in any of the three is enough, and the warning
  // names the first bad address in that order.
  for (const std::string* field : {&fields.cc, &fields.bcc}) {
    std::vector<std::string> more = parseMailboxAddresses(*field);
    all.insert(all.end(), more.begin(), more.end());
  }
  if (all.empty()) return "Add at least one recipient.";
  for (const std::string& recipient : all) {
    if (!looksLikeMailboxAddress(recipient)) return "Check the recipient address: " + recipient;
  }
  return std::nullopt;
}

std::string mailboxSendFromLabel(const SendingIdentityView& identity) {
  switch (identity.status) {
    case SendingIdentityStatus::active:
      return identity.fromAddress;
    case SendingIdentityStatus::error:
      return identity.fromAddress + " · needs reconnect";
    case SendingIdentityStatus::revoked:
      return identity.fromAddress + " · disconnected";
    default:
      return identity.fromAddress + " · not tested yet";
  }
}

MailboxComposeSender composeSender(const std::vector<EmailAliasView>& aliases,
                                   const std::vector<SendingIdentityView>& identities,
                                   const std::optional<std::string>& fromLocalPart, const std::string& mailboxLocalPart,
                                   const std::optional<std::string>& identityId) {
  MailboxComposeSender sender;
  std::vector<const EmailAliasView*> active;
  for (const EmailAliasView& alias : aliases) {
    if (alias.status == EmailAliasStatus::active) active.push_back(&alias);
  }
  sender.hasActiveAddress = !active.empty();
  const auto activeWith = [&active](std::string_view localPart) {
    return !localPart.empty() && std::ranges::any_of(active, [localPart](const EmailAliasView* alias) {
      return alias->localPart == localPart;
    });
  };
  // The local part falls back in steps: the requested one, then the mailbox being shown, then the
  // first active alias. A requested alias that is no longer active is thus passed over, and
  // without active aliases localPart stays unset.
  const std::string wanted = fromLocalPart ? std::string(trimText(*fromLocalPart)) : std::string();
  const std::string shown(trimText(mailboxLocalPart));
  if (activeWith(wanted)) {
    sender.localPart = wanted;
  } else if (activeWith(shown)) {
    sender.localPart = shown;
  } else if (!active.empty()) {
    sender.localPart = active.front()->localPart;
  }

  std::string identity;
  // A present but empty identityId differs from nullopt: it skips the search for the default,
  // matches no identity below, and so leaves the selection to the alias.
  if (identityId) {
    identity = *identityId;
  } else if (const auto found = std::ranges::find_if(identities, &SendingIdentityView::isDefault);
             found != identities.end()) {
    identity = found->id;
  }
  for (const SendingIdentityView& candidate : identities) {
    if (!isUsable(candidate)) continue;
    sender.entries.push_back({"identity:" + candidate.id, mailboxSendFromLabel(candidate)});
    // The selection is set while the entries are built, so it always names a listed one. An
    // identity that is unknown or not usable leaves value unset here.
    if (!identity.empty() && candidate.id == identity && !sender.value) sender.value = "identity:" + identity;
  }
  for (const EmailAliasView* alias : active) {
    sender.entries.push_back(
        {"alias:" + alias->localPart, alias->address + " · " + std::string(alias->target.label())});
  }
  // Runs after the identities because a selected identity takes precedence over the alias. With
  // neither, value stays unset.
  if (!sender.value && sender.localPart) sender.value = "alias:" + *sender.localPart;
  return sender;
}

// Reverses the values composeSender builds; 9 and 6 are the lengths of "identity:" and "alias:",
// and must change with them. "alias:info" gives the local part "info" and an empty identityId,
// which composeSender reads as no identity wanted. Other text gives nullopt.
std::optional<MailboxFromPick> pickMailboxFromEntry(std::string_view value) {
  if (value.starts_with("identity:")) return MailboxFromPick{.identityId = std::string(value.substr(9))};
  if (value.starts_with("alias:")) {
    return MailboxFromPick{.identityId = "", .fromLocalPart = std::string(value.substr(6))};
  }
  return std::nullopt;
}

MailboxDraftInput buildComposeInput(const MailboxComposeFields& fields,
                                    const std::vector<MailboxPickedAttachment>& attachments,
                                    const MailboxComposeSource& source, const std::optional<std::string>& identityId) {
  MailboxDraftInput input{
      .toAddresses = parseMailboxAddresses(fields.to),
      .ccAddresses = parseMailboxAddresses(fields.cc),
      .bccAddresses = parseMailboxAddresses(fields.bcc),
      .subject = std::string(trimText(fields.subject)),
      .bodyText = fields.body,
      .sendingIdentityId = identityId,
  };
  for (const MailboxPickedAttachment& file : attachments) {
    // A library file travels by its id alone, with its content left empty; other files carry their
    // bytes as base64.
    const bool library = !file.assessmentFileId.empty();
    input.attachments.push_back({.filename = file.name,
                                 .contentBase64 = library ? std::string() : base64Of(file.bytes),
                                 .contentType = file.contentType,
                                 .assessmentFileId = library ? file.assessmentFileId : std::string()});
  }
  // A draft keeps the thread reference it was stored with, while a new reply points at the message
  // it answers. Forwards and prefilled messages set none.
  if (source.draft) {
    input.inReplyTo = source.draft->inReplyTo;
  } else if (source.replyTo) {
    input.inReplyTo = source.replyTo->messageId;
  }
  return input;
}

std::string mailboxContentTypeFor(std::string_view fileName) {
  // Keys must be lower case and without the dot, since the extension is lowered before the
  // comparison. The array size must equal the number of rows: a spare row would have an empty key,
  // which a name ending in a dot would match.
  static const std::array<std::pair<std::string_view, std::string_view>, 15> kTypes{{
      {"pdf", "application/pdf"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"gif", "image/gif"},
      {"webp", "image/webp"},
      {"txt", "text/plain"},
      {"md", "text/plain"},
      {"log", "text/plain"},
      {"csv", "text/csv"},
      {"zip", "application/zip"},
      {"doc", "application/msword"},
      {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"xls", "application/vnd.ms-excel"},
      {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
  }};
  // The last dot decides: "scan.v2.PDF" looks up "pdf", and "a.tar.gz" looks up "gz", which is not
  // listed and gets the generic type.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string extension = lowerAscii(fileName.substr(dot + 1));
  for (const auto& [known, type] : kTypes) {
    if (known == extension) return std::string(type);
  }
  return "application/octet-stream";
}

std::int64_t totalAttachmentBytes(const std::vector<MailboxPickedAttachment>& attachments) {
  // The start value is an explicit 64-bit zero because accumulate sums in the type of that
  // argument.
  return std::accumulate(attachments.begin(), attachments.end(), std::int64_t{0},
                         [](std::int64_t sum, const MailboxPickedAttachment& file) { return sum + file.size; });
}

std::optional<std::string> appendWithinAttachmentLimit(std::vector<MailboxPickedAttachment>& attachments,
                                                       std::vector<MailboxPickedAttachment> picked) {
  std::int64_t total = totalAttachmentBytes(attachments);
  for (MailboxPickedAttachment& file : picked) {
    total += file.size;
    // A total exactly at the limit is accepted. The first file to pass it ends the loop, but those
    // before it stay attached: with 5 MB left, picks of 3, 1 and 4 MB add the first two and return
    // the warning. Later picks are not tried, even if they would fit.
    if (total > kMailboxAttachmentLimit) {
      return "Attachments are limited to " + formatMailboxBytes(kMailboxAttachmentLimit) + " in total.";
    }
    attachments.push_back(std::move(file));
  }
  return std::nullopt;
}

// Looks at content, not at change: the quotation in a fresh reply already counts, while blanks
// alone and the choice of sender do not.
bool isComposeDirty(const MailboxComposeFields& fields, const std::vector<MailboxPickedAttachment>& attachments) {
  return !attachments.empty() ||
         std::ranges::any_of(std::array{&fields.to, &fields.cc, &fields.bcc, &fields.subject, &fields.body},
                             [](const std::string* text) { return !trimText(*text).empty(); });
}

// Editing a draft is enough by itself; any other message needs an active alias.
bool composeCanSend(bool editingDraft, bool hasActiveAddress) { return editingDraft || hasActiveAddress; }

MailboxScheduleChoice mailboxScheduleChoice(const DateTime& now) {
  const auto after = [&now](std::int64_t seconds) {
    // Keeps the UTC or local form of now. The offsets are fixed spans of 24 hours and 365 days,
    // not calendar steps, so the clock time can shift across a daylight saving change.
    return DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + seconds * kMicrosPerSecond, now.isUtc());
  };
  return {.firstDay = now, .initialDay = after(86'400), .lastDay = after(31'536'000)};
}

std::optional<std::string> scheduledTimeWarning(const DateTime& picked, const DateTime& now) {
  // Compares instants, so the two values may differ in UTC or local form. A time equal to now
  // passes.
  if (picked.microsecondsSinceEpoch() < now.microsecondsSinceEpoch()) return "Pick a time in the future.";
  return std::nullopt;
}

}  // namespace tessarel
