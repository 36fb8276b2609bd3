#pragma once

// Authored HTML turned into a self-contained snapshot: parsed by the HTML5 rules, stripped of everything that could
// run code, load from elsewhere, submit or navigate, given a content security policy in its head and serialised
// again. Pure and thread-safe; the walks are iterative, so any depth of input completes.

#include <string>
#include <string_view>

namespace tessarel::platform {
class HtmlNode;
}

namespace tessarel {

struct InteractiveHtmlSnapshotDocument {
  std::string html;
  // The input was one of the system's own summary documents (its html element has
  // data-tessarel-summary-shell="1").
  bool summaryShell = false;
};

inline constexpr std::string_view kStaticSnapshotPolicy =
    "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; img-src data:; media-src data:; "
    "font-src data:; connect-src 'none'; form-action 'none'; frame-src 'none'; child-src 'none'; "
    "object-src 'none'; base-uri 'none'";

// The tab program a summary snapshot runs: ".tab[data-panel]" tabs switch the "section.panel[id]" panels.
[[nodiscard]] std::string_view summaryTabProgram();
// The static policy but for its scripts: only the tab program runs, pinned by its SHA-256 hash.
[[nodiscard]] const std::string& summarySnapshotPolicy();

// A snapshot without any script.
[[nodiscard]] std::string staticInteractiveHtmlSnapshot(std::string_view html);
// A summary shell keeps the tab program (and light colours, without its theme and print tools); any other
// document is the static snapshot.
[[nodiscard]] InteractiveHtmlSnapshotDocument interactiveHtmlSnapshotDocument(std::string_view html);

struct SnapshotSanitizeOptions {
  // An a element keeps an href that is an http, https or mailto address (written without the tabs, line breaks
  // and outer blanks a browser would ignore in it).
  bool keepWebLinks = false;
};

// Removes, below `root`, the elements and attributes the snapshot rules remove. For the callers that clean a
// fragment of their own tree.
void sanitizeSnapshotTree(platform::HtmlNode& root, SnapshotSanitizeOptions options = {});

}  // namespace tessarel
