/*
 * Puts a document viewer on a generated PDF into a real window and answers its page requests from
 * a fake backend. A test first sets up page records or scale extraction, then calls show(), which
 * returns once the pages are drawn, and then works the viewer through its named widgets. Calls the
 * viewer makes to its owner are recorded in the fixture. Teardown lets running renders finish
 * before it takes the viewer and the window down.
 */
#pragma once

// The document viewer in measure mode in a real window, over the fake backend: shared by its measure and save tests.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/views/document_viewer.h"
#include "app/services/measurement/pdf_measurement_controller.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/s3_object.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::findWidgetAs;
using test::runLoopUntil;

// The "A" and "F" here must match the assessment id in show() and the file id in pdfFile(), or the
// viewer's requests miss the handlers.
constexpr const char* kPage = "/go-api/assessment/A/file/F/page/";

std::string pagePath(int page, const std::string& rest = "") { return kPage + std::to_string(page) + rest; }

std::shared_ptr<AssessmentFile> pdfFile(int pages) {
  auto object = std::make_shared<S3Object>("S3-1", "bucket", "files/plans.pdf");
  // A real PDF with the given number of pages, kept in memory on the object.
  object->bytes = std::make_shared<const S3Object::Bytes>(test::makePdf(pages));
  return std::make_shared<AssessmentFile>(std::move(object), std::string("F"), std::string("Plans.pdf"));
}

// Across the page's top, where the window shows it.
std::shared_ptr<Annotation> line(std::string id, double y) {
  return std::make_shared<LinearAnnotation>(std::move(id), AnnotationPaint{0xFFFF0000, 3, PaintStyle::stroke},
                                            AnnotationType::line, Point2D{0.1, y}, Point2D{0.6, y});
}

// The window at 1280 and 800 pixels wide with the viewer's pages drawn, as build/screenshots/<name>_1280.png and
// _800.png.
inline void saveViewerScreenshots(Gtk::Window& window, DocumentViewer& viewer, const std::string& name) {
  for (const int width : {1280, 800}) {
    window.resize(width, 800);
    // A resize takes effect only as the loop runs, and the new width may start new renders. So the
    // width is awaited first, then the renders, and only then is the picture taken.
    ASSERT_TRUE(runLoopUntil([&] { return viewer.get_allocated_width() == width; }));
    ASSERT_TRUE(runLoopUntil([&] { return viewer.pageView()->rendersInFlight() == 0; }));
    test::pumpEvents();
    EXPECT_TRUE(test::saveScreenshot(window, name + "_" + std::to_string(width)));
  }
}

class DocumentViewerMeasureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::startRecordingLogs();
    // This setting is global, so it has to be in place before a viewer sends anything, and
    // TearDown takes it back for the tests that follow.
    Config::overrideRestBaseUrl(backend_.baseUrl());
    // A page without a record unless a test gives it one.
    backend_.onPrefix("GET", kPage, [](const test::FakeRequest&) { return test::FakeResponse{.status = 404}; });
    backend_.onPrefix("PUT", kPage, [](const test::FakeRequest&) { return test::FakeResponse{.body = "{}"}; });
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    window_->add(*overlay_);
  }

  // The viewer belongs to viewer_ and not to the overlay, so it is taken out of the overlay before
  // it is destroyed; the managed overlay then goes with the window. Running renders are awaited
  // while their page view still exists.
  void TearDown() override {
    if (viewer_ && viewer_->pageView()) {
      EXPECT_TRUE(runLoopUntil([this] { return viewer_->pageView()->rendersInFlight() == 0; }));
    }
    if (viewer_) overlay_->remove();
    viewer_.reset();
    window_.reset();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  // Can be called again within a test. The new viewer is built before the assignment destroys the
  // old one, so both exist for a moment and the file's controller need not go away; that is why
  // the wait below applies only when there is no viewer.
  void show(int pages = 3) {
    inputs_ = {"A", pdfFile(pages), 0, [this](int index) { asked_.push_back(index); }};
    inputs_.services.container = &signedIn_.container;
    inputs_.services.clearHighlightedAnnotations = [this] { ++cleared_; };
    // A viewer opened after the last one of the file went measures afresh: the file's controller went with it.
    if (!viewer_) {
      const auto measurement = pdfMeasurementControllerProvider(inputs_.file->id.value_or(""));
      EXPECT_TRUE(runLoopUntil([&] { return !signedIn_.container.exists(measurement); }));
    }
    viewer_ = std::make_unique<DocumentViewer>(inputs_);
    overlay_->add(*viewer_);
    window_->show_all();
    // pageView() may still be null just after the viewer is made, so it is tested before it is
    // used.
    ASSERT_TRUE(runLoopUntil([this] {
      return viewer_->pageView() && viewer_->pageView()->isReady() && viewer_->pageView()->rendersInFlight() == 0;
    }));
  }

  // `fields` is pasted in right after the uid, so it must be empty or begin with a comma: page 2
  // with ,"x":1 gives {"page": {"uid": "P2","x":1}}.
  void pageRecord(int page, const std::string& fields) {
    backend_.respond("GET", pagePath(page), 200,
                     R"({"page": {"uid": "P)" + std::to_string(page) + "\"" + fields + "}}");
  }

  // The response is captured by value, so each extraction request for this page gets the same
  // answer.
  void extraction(int page, test::FakeResponse response) {
    backend_.on("POST", pagePath(page, "/extract-scale"), [response](const test::FakeRequest&) { return response; });
  }

  void enterMeasureMode() {
    button("document_viewer_measure")->clicked();
    test::pumpEvents();
  }

  // The condition also holds before a detection has begun, so call this after the step that starts
  // one.
  void waitUntilDetected() {
    ASSERT_TRUE(runLoopUntil([this] { return !viewer_->isDetectingScale(); }));
    test::pumpEvents();
  }

  Gtk::Button* button(const std::string& name) { return findWidgetAs<Gtk::Button>(*window_, name); }
  // Shown: mapped in the window.
  bool shown(const std::string& name) {
    Gtk::Widget* widget = findWidgetAs<Gtk::Widget>(*window_, name);
    return widget && widget->get_mapped();
  }
  // Looks for a label first and then for a button of that name. A widget that is missing or not
  // mapped reads as "", the same as an empty text.
  std::string text(const std::string& name) {
    if (auto* label = findWidgetAs<Gtk::Label>(*window_, name); label && label->get_mapped()) return label->get_text();
    if (auto* labelled = button(name); labelled && labelled->get_mapped()) return labelled->get_label();
    return "";
  }
  // True only if all four tools can be used; one insensitive button is enough for false. The
  // buttons must exist, as the lookup is dereferenced unchecked.
  bool toolsEnabled() {
    for (const char* tool : {"select", "line", "rectangle", "polygon"}) {
      if (!button(std::string("pdf_measure_tool_") + tool)->get_sensitive()) return false;
    }
    return true;
  }
  void screenshots(const std::string& name) { saveViewerScreenshots(*window_, *viewer_, name); }
  std::size_t sent(const std::string& method, const std::string& path) { return backend_.requestCount(method, path); }

  test::FakeBackend backend_;
  test::SignedInContainer signedIn_;
  std::unique_ptr<Gtk::Window> window_;
  // Made once GTK is up; the scale dialog opens over it.
  Gtk::Overlay* overlay_ = nullptr;
  std::unique_ptr<DocumentViewer> viewer_;
  DocumentViewerInputs inputs_;
  // The indexes the viewer passed to its callback, in order; neither this nor cleared_ is reset by
  // another show().
  std::vector<int> asked_;
  int cleared_ = 0;
};

}  // namespace
}  // namespace tessarel
