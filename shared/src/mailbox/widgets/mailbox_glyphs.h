/*
 * Names the icon code points in one place and maps a folder to its own. They lie in Unicode's
 * private use area, so they show the intended picture only when drawn with the icon font. Code
 * that draws a folder should ask the function rather than pick a constant, so that its icon stays
 * the same everywhere.
 */
#pragma once

// The line-icon glyphs the mailbox's panes draw with (the bundle's lucide font).

#include "shared/src/mailbox/models/mailbox_folder.h"

namespace tessarel {

// A char32_t holds the bare code point, while GTK text is UTF-8: U+E0F7 would be the three bytes
// EE 83 B7 there.
inline constexpr char32_t kMailboxInboxGlyph = U'\uE0F7';
inline constexpr char32_t kMailboxStarredGlyph = U'\uE176';
inline constexpr char32_t kMailboxScheduledGlyph = U'\uE087';
inline constexpr char32_t kMailboxDraftsGlyph = U'\uE31F';
inline constexpr char32_t kMailboxSentGlyph = U'\uE152';
inline constexpr char32_t kMailboxTrashGlyph = U'\uE18E';
inline constexpr char32_t kMailboxAllMailGlyph = U'\uE369';
inline constexpr char32_t kMailboxLabelGlyph = U'\uE17F';
inline constexpr char32_t kMailboxComposeGlyph = U'\uE172';
inline constexpr char32_t kMailboxSettingsGlyph = U'\uE154';
inline constexpr char32_t kMailboxUnreadGlyph = U'\uE10F';
inline constexpr char32_t kMailboxCompanyAddressGlyph = U'\uE290';
inline constexpr char32_t kMailboxPersonalAddressGlyph = U'\uE19F';
inline constexpr char32_t kMailboxChevronDownGlyph = U'\uE06D';
inline constexpr char32_t kMailboxReadGlyph = U'\uE363';
inline constexpr char32_t kMailboxArchiveGlyph = U'\uE041';
inline constexpr char32_t kMailboxRestoreGlyph = U'\uE2CD';
inline constexpr char32_t kMailboxMoveToGlyph = U'\uE334';
inline constexpr char32_t kMailboxUnscheduleGlyph = U'\uE2BE';

// The rail's icon of each folder, which the empty list of that folder shows too.
[[nodiscard]] constexpr char32_t mailboxFolderGlyph(MailboxFolder folder) {
  switch (folder) {
    case MailboxFolder::inbox:
      return kMailboxInboxGlyph;
    case MailboxFolder::starred:
      return kMailboxStarredGlyph;
    case MailboxFolder::scheduled:
      return kMailboxScheduledGlyph;
    case MailboxFolder::drafts:
      return kMailboxDraftsGlyph;
    case MailboxFolder::sent:
      return kMailboxSentGlyph;
    case MailboxFolder::trash:
      return kMailboxTrashGlyph;
    // Leaves the switch for the return below, which also answers a value outside the enumerators.
    case MailboxFolder::all:
      break;
  }
  return kMailboxAllMailGlyph;
}

}  // namespace tessarel
