#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/measurement/pdf_measure_tool.h"
#include "canvas/src/controllers/helpers/value_notifier.h"
#include "platform/async/stream.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// The page and scale that startSession loads; each may be none.
struct PdfMeasurementSession {
  std::optional<std::string> pdfPageId;
  // As the viewer numbers pages: the first is 1.
  std::optional<int> pageNumber;
  std::optional<std::string> paperFormat;
  std::optional<std::string> resultId;
  std::optional<double> scaleDenominator;
  // The agent result whose annotations were copied into the page, deleted by the first save that stores them.
  std::optional<std::string> absorbedAgentResultId;
};

// The working copy of one PDF page's measurement annotations in measure mode: the tool, the selection, the line or
// rectangle being dragged, the polygon being built, the draw colour, the page's scale and a snapshot history. Every
// point it holds runs from 0 to 1 across the page.
//
// Listeners hear every visible change synchronously, inside the operation that made it; `onChanged` runs right after
// them, once per completed edit (an edit, a committed draft, a closed polygon, undo, redo, a move that moved
// something), never for selection, tool, scale, draft or id changes. The history entries and the move snapshot share
// the annotation objects with the working list: an annotation is never changed in place, except its id by
// adoptAnnotationIds, which every holder then sees.
//
// Main loop only. The document viewer owns it for its whole life; startSession and endSession load and empty it.
class PdfMeasurementEditorController {
 public:
  using AnnotationList = std::vector<std::shared_ptr<Annotation>>;

  static constexpr Color kDefaultDrawColor{0xFFF44336};
  static constexpr float kStrokeWidth = 3;

  explicit PdfMeasurementEditorController(std::function<void()> onChanged);
  PdfMeasurementEditorController(const PdfMeasurementEditorController&) = delete;
  PdfMeasurementEditorController& operator=(const PdfMeasurementEditorController&) = delete;

  // A copy of `annotation` under `id`, without its creation, update and deletion times; one of a kind the editor
  // does not draw comes back unchanged.
  [[nodiscard]] static std::shared_ptr<Annotation> copyWithId(const std::shared_ptr<Annotation>& annotation,
                                                              std::string id);

  // Changes only, for as long as the subscription is held.
  [[nodiscard]] platform::Subscription addListener(std::function<void()> listener);

  // A copy of the working list, in drawing order (the last lies on top).
  [[nodiscard]] AnnotationList annotations() const { return annotations_; }
  // The annotation at the selected index while that lies within the list, else null.
  [[nodiscard]] std::shared_ptr<Annotation> selectedAnnotation() const;
  [[nodiscard]] std::optional<std::size_t> selectedIndex() const { return selectedIndex_; }
  [[nodiscard]] bool canUndo() const { return !undoStack_.empty(); }
  [[nodiscard]] bool canRedo() const { return !redoStack_.empty(); }
  // Most recent last.
  [[nodiscard]] const std::vector<AnnotationList>& undoStack() const { return undoStack_; }
  [[nodiscard]] const std::vector<AnnotationList>& redoStack() const { return redoStack_; }
  [[nodiscard]] const std::optional<AnnotationList>& moveSnapshot() const { return moveSnapshot_; }
  [[nodiscard]] bool moved() const { return moved_; }

  [[nodiscard]] PdfMeasureTool tool() const { return tool_; }
  [[nodiscard]] const std::optional<Point2D>& draftStart() const { return draftStart_; }
  [[nodiscard]] const std::optional<Point2D>& draftEnd() const { return draftEnd_; }
  [[nodiscard]] const std::vector<Point2D>& polygonVertices() const { return polygonVertices_; }
  [[nodiscard]] const std::optional<Point2D>& polygonCursor() const { return polygonCursor_; }
  // A line or rectangle is being dragged, or polygon vertices are placed.
  [[nodiscard]] bool hasDraft() const { return draftStart_.has_value() || !polygonVertices_.empty(); }

  [[nodiscard]] Color drawColor() const { return drawColor_; }
  // The edited page's size in PDF points, which new annotations keep as their reference size. The viewer writes it
  // whenever it builds the page's overlay; nobody is told.
  [[nodiscard]] Size2D pageSize() const { return pageSize_; }
  void setPageSize(Size2D size) { pageSize_ = size; }

  [[nodiscard]] const std::optional<int>& pageNumber() const { return session_->pageNumber; }
  [[nodiscard]] const std::optional<std::string>& pdfPageId() const { return session_->pdfPageId; }
  // The page's backend record once the viewer has looked it up; nobody is told.
  void setPdfPageId(std::optional<std::string> pageId) { session_->pdfPageId = std::move(pageId); }
  [[nodiscard]] const std::optional<std::string>& resultId() const { return session_->resultId; }
  [[nodiscard]] const std::optional<double>& scaleDenominator() const { return session_->scaleDenominator; }
  [[nodiscard]] const std::optional<std::string>& paperFormat() const { return session_->paperFormat; }
  // The loaded page's record, shared with the saves of the page: a save reads the backend ids when it starts and
  // writes those it created, also after the editor has moved on (each startSession and endSession makes a new one).
  [[nodiscard]] std::shared_ptr<PdfMeasurementSession> session() const { return session_; }

  // Loads a page: a copy of `annotations`, the select tool, no selection, drafts or history. Notifies once; the draw
  // colour and the page size stay.
  void startSession(AnnotationList annotations, PdfMeasurementSession session);
  // Back to no page and an empty list, as startSession clears the rest. Notifies once; the tool stays.
  void endSession();
  // Notifies only: the caller saves the scale itself.
  void setScale(std::optional<std::string> paperFormat, std::optional<double> scaleDenominator);

  // Another tool clears the drafts, and the selection unless it is `select`; the current one changes nothing.
  void setTool(PdfMeasureTool tool);
  // Any position, or none; only a position within the list selects something.
  void select(std::optional<std::size_t> index);

  // The edits: each is one undo step. Without a valid selection the first two do nothing.
  void deleteSelected();
  // None removes the label. The selection stays.
  void renameSelected(std::optional<std::string> label);
  // The colour of annotations made from now on; it also recolours a selected annotation of another colour, as one
  // undo step that keeps its stroke width (3 when it had none).
  void setDrawColor(Color color);
  // Appends the polygon of the placed vertices as a closed freeform annotation; nothing below 3 vertices.
  void closePolygon();
  void undo();
  void redo();

  // Gives the annotations the ids the backend assigned, in the working list, every history entry and the move
  // snapshot alike. Notifies when an id changed; no history entry, no onChanged.
  void adoptAnnotationIds(const std::map<std::string, std::string>& newIds);

  // A line or rectangle dragged under the tool of that name.
  void beginDraft(Point2D point);
  // Nothing before beginDraft.
  void updateDraft(Point2D point);
  // The draft becomes a line or a rectangle with edges in order; nothing without both draft points, or under a
  // tool that draws neither.
  void commitDraft();
  // Clears the draft and the polygon vertices; notifies only when there was any.
  void cancelDrafts();
  // The vertex becomes the cursor too.
  void addPolygonVertex(Point2D point);
  // Nothing before the first vertex.
  void updatePolygonCursor(Point2D point);

  // A move or resize gesture of the selected annotation runs from beginMove to endMove and is one undo step and one
  // onChanged at its end, and only when something moved. The steps between notify but make no history.
  void beginMove();
  // Shifted by `delta`, cut so that the bounding box stays on the page; on neither axis when it is wider than the
  // page there.
  void translateSelected(Point2D delta);
  // Moves the annotation's point `handle` (its toAbsoluteCoordinates order; an oval's centre is none) to `point`,
  // clamped to the page. A rectangle's corner dragged past the opposite edge flips it.
  void resizeSelectedHandle(int handle, Point2D point);
  void endMove();

 private:
  // The changes a copy takes; `delta` shifts the geometry that no other change names.
  struct Changes {
    Point2D delta;
    std::optional<Point2D> startPoint;
    std::optional<Point2D> endPoint;
    std::optional<Rect2D> rectangle;
    std::optional<Rect2D> boundingRect;
    std::optional<std::vector<Point2D>> points;
    std::optional<AnnotationPaint> paint;
    // Set: the new label, none removing it.
    std::optional<std::optional<std::string>> label;
  };

  [[nodiscard]] static std::shared_ptr<Annotation> clone(const std::shared_ptr<Annotation>& annotation,
                                                         const Changes& changes);
  [[nodiscard]] static Rect2D resizeRect(Rect2D rect, int handle, Point2D point);
  [[nodiscard]] bool hasValidSelection() const;
  [[nodiscard]] std::string newId() const;
  [[nodiscard]] AnnotationPaint newPaint() const;
  void replaceSelected(std::shared_ptr<Annotation> annotation);
  // Undo and redo: the last entry of `from` becomes the list, the list goes onto `to`.
  void restoreFrom(std::vector<AnnotationList>& from, std::vector<AnnotationList>& to);
  void snapshot();
  void afterMutation();
  void clearDrafts();
  void clearHistory();
  void notify();

  std::function<void()> onChanged_;
  ValueNotifier<std::uint64_t> notifications_{0};
  Color drawColor_ = kDefaultDrawColor;
  Size2D pageSize_;
  std::shared_ptr<PdfMeasurementSession> session_ = std::make_shared<PdfMeasurementSession>();
  PdfMeasureTool tool_ = PdfMeasureTool::select;
  AnnotationList annotations_;
  std::optional<std::size_t> selectedIndex_;
  std::optional<Point2D> draftStart_;
  std::optional<Point2D> draftEnd_;
  std::vector<Point2D> polygonVertices_;
  std::optional<Point2D> polygonCursor_;
  std::vector<AnnotationList> undoStack_;
  std::vector<AnnotationList> redoStack_;
  std::optional<AnnotationList> moveSnapshot_;
  bool moved_ = false;
};

}  // namespace tessarel
