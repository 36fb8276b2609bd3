#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct ThemeData;
struct Color;

// The colour of a speaker: the palette's gray for an unknown one, else entry n mod 8 of blue, orange, emerald, violet,
// teal, red, indigo and amber.
[[nodiscard]] Color speakerColorOf(std::int64_t speaker, const ThemeData& theme);

// "Rename recording": the field "Recording title" (at most 200 characters) starting with `title`; Save and Enter
// only for a changed, non-blank title (acceptedRecordTitle), answering it trimmed; none on Cancel or a tap outside.
[[nodiscard]] platform::Future<std::optional<std::string>> showRenameRecordingTitleDialog(Gtk::Widget& context,
                                                                                          std::string title);
// "Rename Speaker <n>" with the current label, or empty: answers the text on Save or Enter (empty clears), none on
// Cancel or a tap outside.
[[nodiscard]] platform::Future<std::optional<std::string>> showRenameSpeakerDialog(Gtk::Widget& context,
                                                                                   std::int64_t speaker,
                                                                                   std::string current);

// "Manage speakers": one row per speaker in `speakers` ("Speaker <n>" and a field "Name (optional)" with its current
// label); answers the fields' texts in the same order on Save, none on Cancel or a tap outside.
[[nodiscard]] platform::Future<std::optional<std::vector<std::string>>> showManageSpeakersDialog(
    Gtk::Widget& context, std::vector<std::int64_t> speakers, std::vector<std::string> current);

}  // namespace tessarel
