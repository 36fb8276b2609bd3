#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"

namespace tessarel {
namespace {

// Runs what is ready, then lays out what waits for the next frame.
void runPending(Gtk::Window& window) {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
  window.check_resize();
}

// A frame's painting of the window, into an image as large as the window.
void drawInto(Gtk::Widget& widget) {
  static auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1000, 800);
  auto cr = Cairo::Context::create(image);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  image->flush();
}

// A megabyte, or what TESSAREL_BENCH_DOCUMENT_BYTES says (to see how the times grow with the size).
const std::size_t kDocumentBytes = [] {
  const char* bytes = std::getenv("TESSAREL_BENCH_DOCUMENT_BYTES");
  return bytes ? std::strtoul(bytes, nullptr, 10) : 1'000'000ul;
}();

// A megabyte of the Markdown a report template's guidance holds: sections of headings, marked paragraphs, lists of
// each kind, quotes, code, dividers and now and then a table.
const std::string& megabyte() {
  static const std::string text = [] {
    std::string out;
    for (int section = 0; out.size() < kDocumentBytes; ++section) {
      const std::string n = std::to_string(section);
      out += "## Section " + n + "\n\n";
      out += "The **roof** over bay " + n + " needs _new_ flashing along the ~~south~~ north edge, as the " +
             "<u>assessor</u> noted; see `clause " + n + "` and [the photos](https://example.test/" + n + ").\n\n";
      out +=
          "A plain paragraph describes the scope of work in words, so that the estimate can be priced line by "
          "line without guessing what the client asked for in the site visit.\n\n";
      out += "* Gutters\n* Downpipes\n\t* East side\n* Fascia\n\n";
      out += "1. Measure\n1. Quote\n1. Book\n\n";
      out += "- [x] Photos taken\n- [ ] Scope agreed\n\n";
      out += "> The client asked for a firm date before the end of the month.\n\n";
      if (section % 10 == 0) out += "```\nline one\nline two\n```\n\n---\n\n|Item|Cost|\n|-|-|\n|Flashing|120|\n\n";
    }
    return out;
  }();
  return text;
}

struct Window {
  Gtk::Window window;
  explicit Window(Gtk::Widget& child) {
    window.set_default_size(1000, 800);
    window.add(child);
    window.show_all();
    runPending(window);
  }
};

// The baseline: a bare text view given the same text at once.
void BM_BareTextViewSetText(benchmark::State& state) {
  Gtk::ScrolledWindow scroller;
  Gtk::TextView view;
  scroller.add(view);
  Window shown(scroller);
  for (auto _ : state) {
    gtk_text_buffer_set_text(view.get_buffer()->gobj(), megabyte().data(), static_cast<int>(megabyte().size()));
    state.PauseTiming();
    runPending(shown.window);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * megabyte().size()));
}
BENCHMARK(BM_BareTextViewSetText)->Unit(benchmark::kMillisecond);

struct ShownEditor {
  MarkdownRichEditorController controller{megabyte()};
  MarkdownRichEditor* editor = Gtk::make_managed<MarkdownRichEditor>(controller);
  Window shown{*editor};
};

// The whole document replaced, read and shown with its tags and anchors.
void BM_EditorSetMarkdown(benchmark::State& state) {
  ShownEditor editor;
  for (auto _ : state) {
    (void)editor.controller.setMarkdown(megabyte());
    state.PauseTiming();
    runPending(editor.shown.window);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * megabyte().size()));
}
BENCHMARK(BM_EditorSetMarkdown)->Unit(benchmark::kMillisecond);

// The document's own part: reading and the replacing transaction, without a view.
void BM_ControllerSetMarkdown(benchmark::State& state) {
  MarkdownRichEditorController controller(megabyte());
  for (auto _ : state) (void)controller.setMarkdown(megabyte());
}
BENCHMARK(BM_ControllerSetMarkdown)->Unit(benchmark::kMillisecond);

// Reading alone, without the view.
void BM_ReadMegabyte(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(documentFromMarkdown(megabyte()));
}
BENCHMARK(BM_ReadMegabyte)->Unit(benchmark::kMillisecond);

// One typed key in the middle of the document, the way the toolkit inserts it, with the toolbar's states; then the
// frame that shows it (laid out and painted).
void BM_EditorKeystroke(benchmark::State& state) {
  ShownEditor editor;
  MarkdownTextView& view = editor.editor->textView();
  const int middle = static_cast<int>(editor.controller.editorState().blocks().size() / 2);
  editor.controller.editorState().setSelection(Selection::caret({middle + 1, 3}));
  runPending(editor.shown.window);
  const bool withFrame = state.range(0) == 1;
  for (auto _ : state) {
    view.get_buffer()->begin_user_action();
    view.get_buffer()->insert_interactive_at_cursor("x", true);
    view.get_buffer()->end_user_action();
    if (withFrame) {
      editor.shown.window.check_resize();
      drawInto(editor.shown.window);
    }
  }
  state.SetLabel(withFrame ? "with its frame" : "handling alone");
}
BENCHMARK(BM_EditorKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same key in a bare text view of the same text, with its frame.
void BM_BareTextViewKeystroke(benchmark::State& state) {
  Gtk::ScrolledWindow scroller;
  Gtk::TextView view;
  scroller.add(view);
  view.get_buffer()->set_text(megabyte());
  Window shown(scroller);
  view.get_buffer()->place_cursor(view.get_buffer()->get_iter_at_offset(static_cast<int>(megabyte().size() / 2)));
  for (auto _ : state) {
    view.get_buffer()->insert_interactive_at_cursor("x", true);
    shown.window.check_resize();
    drawInto(shown.window);
  }
}
BENCHMARK(BM_BareTextViewKeystroke)->Unit(benchmark::kMicrosecond);

// The document written back as Markdown.
void BM_EditorMarkdown(benchmark::State& state) {
  MarkdownRichEditorController controller(megabyte());
  for (auto _ : state) benchmark::DoNotOptimize(controller.markdown());
}
BENCHMARK(BM_EditorMarkdown)->Unit(benchmark::kMillisecond);

// The baseline: the bare text view's text taken out.
void BM_BareTextViewGetText(benchmark::State& state) {
  Gtk::TextView view;
  view.get_buffer()->set_text(megabyte());
  for (auto _ : state) benchmark::DoNotOptimize(view.get_buffer()->get_text());
}
BENCHMARK(BM_BareTextViewGetText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel

int main(int argc, char** argv) {
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  Gtk::Main::init_gtkmm_internals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
