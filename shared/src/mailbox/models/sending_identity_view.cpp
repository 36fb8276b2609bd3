/*
 * Reads sending identities and SMTP presets from the backend's JSON. Two wire tables translate
 * kind and status, sending unfamiliar text to an unknown member, so a new backend value does not
 * cost the whole record. The field tables then use these translations next to plain text, number
 * and date rules, and each fromJson fills a default record from its table. The wire tables and the
 * functions around them must stand before the field tables that name them.
 */
#include "shared/src/mailbox/models/sending_identity_view.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {
namespace {

// The wire text and the member name differ here: oauthGoogle is read from "OAUTH_GOOGLE" but
// prints as "SendingIdentityKind.oauthGoogle". Case counts, so "smtp" does not match "SMTP" and
// ends as unknown.
constexpr auto kKinds =
    wireTable<SendingIdentityKind>("SendingIdentityKind",
                                   {
                                       {SendingIdentityKind::smtp, "SMTP", "smtp"},
                                       {SendingIdentityKind::oauthGoogle, "OAUTH_GOOGLE", "oauthGoogle"},
                                       {SendingIdentityKind::oauthMicrosoft, "OAUTH_MICROSOFT", "oauthMicrosoft"},
                                       // Only the fallback: "UNKNOWN" on the wire is as unknown as any other text.
                                       {SendingIdentityKind::unknown, "UNKNOWN", "unknown"},
                                   },
                                   {.ignoreCase = false, .fallback = SendingIdentityKind::unknown});

// A status the table does not list, say "EXPIRED", reads as unknown, the same as none. Code that
// switches on the status therefore needs a branch for it.
constexpr auto kIdentityStatuses =
    wireTable<SendingIdentityStatus>("SendingIdentityStatus",
                                     {
                                         {SendingIdentityStatus::pending, "PENDING", "pending"},
                                         {SendingIdentityStatus::active, "ACTIVE", "active"},
                                         {SendingIdentityStatus::error, "ERROR", "error"},
                                         {SendingIdentityStatus::revoked, "REVOKED", "revoked"},
                                         {SendingIdentityStatus::unknown, "UNKNOWN", "unknown"},
                                     },
                                     {.ignoreCase = false, .fallback = SendingIdentityStatus::unknown});

// A free function because wireValue takes the way to the wire text as a template argument, next to
// fromString as the way back.
std::string_view kindWire(SendingIdentityKind kind) { return kKinds[kind].wire; }
std::string_view identityStatusWire(SendingIdentityStatus status) { return kIdentityStatuses[status].wire; }

// The enum rules carry orFallback(), in step with the tables' own fallback, so kind and status end
// as unknown where the other strict fields would throw for a bad value. smtpSecurity is plain text
// with no default, unlike the preset's security.
constexpr auto kIdentityFields = recordFields(
    field("id", &SendingIdentityView::id, text),
    field("kind", &SendingIdentityView::kind,
          wireValue<SendingIdentityKind, &SendingIdentityKind::fromString, kindWire>.orFallback()),
    field("fromAddress", &SendingIdentityView::fromAddress, text),
    field("status", &SendingIdentityView::status,
          wireValue<SendingIdentityStatus, &SendingIdentityStatus::fromString, identityStatusWire>.orFallback()),
    field("displayName", &SendingIdentityView::displayName, text),
    field("lastError", &SendingIdentityView::lastError, text),
    field("lastVerifiedAt", &SendingIdentityView::lastVerifiedAt, lenientDateText),
    field("smtpHost", &SendingIdentityView::smtpHost, text), field("smtpPort", &SendingIdentityView::smtpPort, integer),
    field("smtpUsername", &SendingIdentityView::smtpUsername, text),
    field("smtpSecurity", &SendingIdentityView::smtpSecurity, text),
    field("providerAccountId", &SendingIdentityView::providerAccountId, text),
    field("createdAt", &SendingIdentityView::createdAt, lenientDateText),
    field("updatedAt", &SendingIdentityView::updatedAt, lenientDateText),
    field("isDefault", &SendingIdentityView::isDefault, flag));

// The default for an absent "security" repeats the member initialiser in the header. Keep the two
// equal, or a preset read from JSON and one built by hand will differ.
constexpr auto kPresetFields = recordFields(
    field("provider", &SmtpPreset::provider, text), field("host", &SmtpPreset::host, text),
    field("port", &SmtpPreset::port, integer), field("security", &SmtpPreset::security, text.orElse("ssl_tls")),
    field("usernameHint", &SmtpPreset::usernameHint, text), field("passwordHint", &SmtpPreset::passwordHint, text));

}  // namespace

// Takes an optional so that a missing text needs no check by the caller: none gives unknown,
// "OAUTH_MICROSOFT" gives oauthMicrosoft.
SendingIdentityKind SendingIdentityKind::fromString(std::optional<std::string_view> text) { return kKinds.parse(text); }

std::string SendingIdentityKind::toString() const { return kKinds.memberText(*this); }

SendingIdentityStatus SendingIdentityStatus::fromString(std::optional<std::string_view> text) {
  return kIdentityStatuses.parse(text);
}

std::string SendingIdentityStatus::toString() const { return kIdentityStatuses.memberText(*this); }

SendingIdentityView SendingIdentityView::fromJson(const Json& object) {
  SendingIdentityView identity;
  // The object check runs first, so a value that is no object fails before any field is read.
  readFields<kIdentityFields>(identity, expectObject(object, "SendingIdentityView"));
  return identity;
}

// Takes a plain bool, so the flag is set on each call, to false as well. It knows nothing of other
// identities: moving the default from one to another takes two calls, one with false and one with
// true.
SendingIdentityView SendingIdentityView::copyWith(bool isDefault) const {
  SendingIdentityView copy = *this;
  copy.isDefault = isDefault;
  return copy;
}

SmtpPreset SmtpPreset::fromJson(const Json& object) {
  SmtpPreset preset;
  readFields<kPresetFields>(preset, expectObject(object, "SmtpPreset"));
  return preset;
}

}  // namespace tessarel
