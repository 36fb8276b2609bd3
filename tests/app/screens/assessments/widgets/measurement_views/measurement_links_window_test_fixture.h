/*
 * Serves a small line-item tree and a photo's measurement list from the fake backend, so that
 * tests can drive the dialog and the measurement view in a real window and then read back what was
 * sent. The route handlers capture the fixture and read its fields at each request, so a test that
 * changes `tree`, `results` or a failure flag changes the next answer. The second fixture builds
 * on the first: it adds the photo's routes and packs its view into the box that the dialog is
 * opened from. The window goes up in SetUp, and the view has to come down before it.
 */
#pragma once

// A window over the line-item tree of assessment "a1" on the fake backend, with the link and unlink routes, for the
// dialogs that link measurements to line items.

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"
#include "app/screens/assessments/widgets/measurement_views/link_annotation_dialog.h"
#include "shared/src/models/assessment_image.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

using namespace std::chrono_literals;

inline constexpr const char* kLinkedTreePath = "/go-api/assessments/a1/line-items-tree";

// A base rather than a member, and named first, because bases are constructed in the order they
// are listed: telemetry is in place before the SignedInBackendTest constructor runs. SetUp would
// be too late for that.
struct LogsRecorded {
  LogsRecorded() { test::useTelemetryInThisTest("1.0.0"); }
};

// Each annotation id becomes an object of its own, so {"0x9"} gives "measurementRefs":
// [{"annotationId": "0x9"}]. Without ids or children both keys are still present, as empty arrays.
inline Json lineItem(const std::string& id, const std::string& name, std::vector<std::string> annotationIds = {},
                     Json children = Json::array()) {
  Json refs = Json::array();
  for (const std::string& annotationId : annotationIds) refs.push_back({{"annotationId", annotationId}});
  return {{"id", id}, {"name", name}, {"measurementRefs", refs}, {"childLineItems", children}};
}

// A window over the line-item tree of assessment "a1" on the fake backend, with the link and unlink routes.
class MeasurementLinksWindowTest : private LogsRecorded, public test::SignedInBackendTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // "0x9" is the annotation that open() asks about. It starts out linked to the roof and to the
    // roof's child but not to the gutters, which gives linked rows at two depths and one unlinked
    // row.
    tree = Json{{"allItems",
                 Json::array({lineItem("R", "Roof", {"0x9"}, Json::array({lineItem("S", "Roof sheeting", {"0x9"})})),
                              lineItem("G", "Gutters")})}};
    backend_.on("GET", kLinkedTreePath, [this](const FakeRequest&) {
      if (failTree) return FakeResponse{.status = 400, .body = R"({"error":"tree refused"})"};
      return FakeResponse{.body = tree.dump()};
    });
    // A prefix route answers for whichever line item the path names. It leaves `tree` as it was,
    // so a test that expects a reload to show a new link has to edit `tree` itself.
    for (const char* method : {"POST", "DELETE"}) {
      backend_.onPrefix(method, "/go-api/line-items/", [this](const FakeRequest&) {
        if (failLink) return FakeResponse{.status = 400, .body = R"({"error":"refused"})"};
        return FakeResponse{.body = R"({"linked":true})"};
      });
    }
    window_ = std::make_unique<Gtk::Window>();
    // Managed widgets belong to the container they are added to, so these raw pointers last as
    // long as `window_` and must not be used once TearDown has reset it.
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    context_ = Gtk::make_managed<Gtk::Box>();
    overlay_->add(*context_);
    window_->add(*overlay_);
    window_->set_default_size(1280, 800);
    window_->show_all();
  }
  void TearDown() override { window_.reset(); }

  // The callback counts first and returns a future that is already complete, so `changedCalls`
  // tells how often a change was reported and nothing that awaits the callback is held up.
  platform::Future<void> open() {
    return showLinkAnnotationDialog(
        "0x9", "a1", *context_,
        [this]() -> platform::Future<void> {
          ++changedCalls;
          return platform::Future<void>::ready();
        },
        container_);
  }
  template <class T>
  T* find(const std::string& name) {
    return test::findWidgetAs<T>(*window_, name);
  }
  // Gives false after 5 s without the dialog instead of failing the test, so the caller has to
  // assert the result.
  bool dialogShown() {
    return test::runLoopUntil([this] { return find<Gtk::Widget>("link_annotation_dialog") != nullptr; }, 5s);
  }
  // Hands a release of the primary button straight to the row, with no press before it. The row
  // must be realized, since it has no GDK window until then.
  void tapRow(Gtk::EventBox& row) {
    GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
    event->button.button = 1;
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own;
    // without this the row's window would lose a reference it still relies on.
    event->button.window = GDK_WINDOW(g_object_ref(row.get_window()->gobj()));
    gtk_widget_event(GTK_WIDGET(row.gobj()), event);
    gdk_event_free(event);
  }
  std::vector<std::string> linkCalls() const {
    std::vector<std::string> calls;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.path.starts_with("/go-api/line-items/")) calls.push_back(request.method + " " + request.path);
    }
    return calls;
  }

  Json tree;
  bool failTree = false;
  bool failLink = false;
  int changedCalls = 0;
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* context_ = nullptr;
};

inline constexpr const char* kListPath = "/go-api/assessment-images/img1/image-measurement-results";

// The measurement view of photo "img1" at 1:100 on A1, with its results listed from `results` and created into it.
class MeasuredPhotoWindowTest : public MeasurementLinksWindowTest {
 protected:
  void SetUp() override {
    MeasurementLinksWindowTest::SetUp();
    // A skip in the base SetUp returns from that function only, so it has to be asked for here
    // before more is set up.
    if (IsSkipped()) return;
    backend_.on("GET", kListPath, [this](const FakeRequest&) {
      if (failList) return FakeResponse{.status = 400, .body = R"({"error":"no"})"};
      return FakeResponse{.body = results.dump()};
    });
    backend_.on("POST", "/go-api/image-measurement-results", [this](const FakeRequest& request) {
      // What the view posts is kept in `results` under a fixed id, so the next list request
      // includes it.
      Json created = Json::parse(request.body);
      created["id"] = "0xnew";
      results.push_back(created);
      return FakeResponse{.body = created.dump()};
    });
  }
  // The view is owned here and not by the box, so it is taken out and destroyed while `context_`
  // still exists. The base TearDown then destroys the window, and `context_` with it.
  void TearDown() override {
    if (view_) context_->remove(*view_);
    view_.reset();
    MeasurementLinksWindowTest::TearDown();
  }
  ImageMeasurementView& showView() {
    auto image = std::make_shared<AssessmentImage>();
    image->id = "img1";
    ImageMeasurementViewOptions options;
    options.image = image;
    options.imageBytes = photo();
    options.assessmentId = "a1";
    options.scaleDenominator = 100;
    options.paperFormat = "A1";
    options.container = &container_;
    view_ = std::make_unique<ImageMeasurementView>(std::move(options));
    context_->pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
    context_->show_all();
    // The history and the image's place both arrive on later turns of the loop, so the view is
    // handed over after both, or after 5 s at the latest.
    test::runLoopUntil([this] { return view_->state().historyLoaded() && view_->state().fittedImageRect(); }, 5s);
    return *view_;
  }
  static std::shared_ptr<const std::vector<std::uint8_t>> photo() {
    Glib::RefPtr<Gdk::Pixbuf> pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 400, 300);
    pixbuf->fill(0x8A6F5AFF);
    gchar* buffer = nullptr;
    gsize size = 0;
    pixbuf->save_to_buffer(buffer, size, "png");
    // save_to_buffer allocates with GLib, so the bytes are copied into the vector before g_free
    // releases them.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(buffer, buffer + size);
    g_free(buffer);
    return bytes;
  }

  Json results = Json::array();
  bool failList = false;
  std::unique_ptr<ImageMeasurementView> view_;
};

}  // namespace tessarel::test
