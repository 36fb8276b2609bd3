/*
 * Runs cell editing in the grid, with a draft per item, one open editor at most, and pricing
 * changes of groups that are held back from saving. Typing updates the draft through preview;
 * commit turns a changed value into a patch of one field and either queues it or holds it back
 * while editing moves between pricing fields of the same group. New inputs refresh the drafts that
 * have nothing outstanding. Activations run one after another on a chain of futures, and save
 * callbacks reach the shared Core through weak pointers, so they do nothing once it is gone.
 */
#include "app/services/line_items/line_item_table_edit_state.h"

#include <exception>
#include <unordered_map>
#include <unordered_set>

#include "app/services/line_items/line_items_components.h"
#include "platform/async/cancellation.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// The fields whose changes can be held back together for a priced group. Margin and cost are left
// out, so moving to one of them sends what was held.
bool isPricingField(LineItemTableField field) {
  return field == LineItemTableField::quantity || field == LineItemTableField::unit ||
         field == LineItemTableField::unitPrice;
}

// Not the same set as the pricing fields: margin sets the recalculate mark and unit does not.
bool marksRecalculation(LineItemTableField field) {
  return field == LineItemTableField::quantity || field == LineItemTableField::unitPrice ||
         field == LineItemTableField::margin;
}

// `onto` with every key of `patch` set over it.
void mergeInto(Json& onto, const Json& patch) {
  // An entry just created by a map's operator[] need not be an object yet, so it is made one
  // before keys are set. The merge is shallow, and a key already present takes the patch's value.
  if (!onto.is_object()) onto = Json::object();
  for (const auto& [key, value] : patch.items()) onto[key] = value;
}

bool isEmptyPatch(const Json* patch) { return !patch || !patch->is_object() || patch->empty(); }

// The quantity, unit and unit price of a group when its first held-back pricing change was recorded.
struct GroupPricingBaseline {
  std::optional<double> quantity;
  std::string unit;
  std::optional<double> unitPrice;

  // A missing unit is stored as an empty text, so an item that goes from no unit to an empty one
  // still equals its baseline.
  static GroupPricingBaseline of(const LineItem& item) {
    return {item.quantity, item.unit.value_or(""), item.unitPrice};
  }
  bool operator==(const GroupPricingBaseline&) const = default;
};

// The item holds every sent value; keys the grid does not edit count as held.
bool reflects(const LineItem& item, const Json& sent) {
  const auto same = [](const std::optional<double>& held, const Json& value) {
    // A sent null matches only an absent value and a sent number only a present, exactly equal
    // one.
    return value.is_number() ? held && *held == value.get<double>() : !held && value.is_null();
  };
  const auto sameText = [](const std::optional<std::string>& held, const Json& value) {
    return value.is_string() && held && *held == value.get<std::string>();
  };
  for (const auto& [key, value] : sent.items()) {
    if (key == "name" && !sameText(item.name, value)) return false;
    if (key == "unit" && !sameText(item.unit, value)) return false;
    if (key == "quantity" && !same(item.quantity, value)) return false;
    if (key == "unitPrice" && !same(item.unitPrice, value)) return false;
    if (key == "margin" && !same(item.margin, value)) return false;
    if (key == "cost" && !same(item.cost(), value)) return false;
  }
  return true;
}

// Whether a committed value differs from the one the editor opened with; a missing margin counts as 0.
bool valuesDiffer(LineItemTableField field, const LineItemTableParsedValue& old,
                  const LineItemTableParsedValue& value) {
  // An opening text that could not be read counts as different, so the new value is sent.
  if (field == LineItemTableField::name || field == LineItemTableField::unit)
    return !old.ok() || old.text != value.text;
  // An unreadable opening text stands for margin 0 here: committing 0 over it sends nothing,
  // committing 0.2 does.
  if (field == LineItemTableField::margin) return (old.ok() ? old.number : 0) != value.number;
  return !old.ok() || old.number != value.number;
}

// The margin goes out as the parsed fraction, also when it was typed as a markup, since the parser
// has already converted it.
Json patchValue(LineItemTableField field, const LineItemTableParsedValue& value) {
  if (field == LineItemTableField::name || field == LineItemTableField::unit) return value.text;
  return value.number;
}

}  // namespace

// Shared ownership lets running coroutines keep this alive after the LineItemTableEditState is
// destroyed. A null host marks that state, so each use of the host must stay behind a null check.
struct LineItemTableEditState::Core {
  LineItemTableEditHost* host = nullptr;  // null once disposed
  LineItemTableInputs inputs;
  // Stays false until the first inputs arrive, which then build all drafts without asking whether
  // an item is idle.
  bool synced = false;
  std::unordered_map<std::string, LineItemRowDraft> drafts;
  std::unordered_map<std::string, Json> deferred;
  // An entry is added together with one in deferred and erased with it, so that syncDrafts can
  // tell whether the held-back patch still applies.
  std::unordered_map<std::string, GroupPricingBaseline> baselines;
  // What the grid sent of each item since the item was last idle: its draft follows the item once it holds all of it.
  std::unordered_map<std::string, Json> sent;
  platform::Subscription savesChanged;
  std::optional<LineItemTableCellAddress> selected;
  std::optional<LineItemTableOpenEditor> editor;
  std::optional<std::string> pressedRowId;
  // Raised for each editor that opens, so a focus request names one particular editor even when
  // the same cell is opened twice.
  std::uint64_t serial = 0;
  bool leaving = false;
  // Set once an attempt to leave has succeeded and not cleared afterwards, so later attempts
  // succeed at once.
  bool mayLeave = false;

  std::shared_ptr<LineItem> find(const std::string& id) const {
    return LineItemsComponents::findLineItemByUid(inputs.items, id);
  }

  // Creates the draft on first use, so the grid may ask for an item before it has been synced.
  // References into an unordered_map survive insertions, which callers rely on when they hold a
  // draft while other drafts are created; they end when syncDrafts erases the entry.
  LineItemRowDraft& draftOf(const LineItem& item) {
    const std::string id = item.id.value_or("");
    auto found = drafts.find(id);
    if (found == drafts.end()) found = drafts.emplace(id, LineItemRowDraft::fromItem(item)).first;
    return found->second;
  }

  LineItemPricingValuesOf valuesOf() {
    // Captures this without owning it, so the function is meant for use within a call on Core.
    // LineItemTableEditState::pricingValues hands out one that holds the shared pointer instead.
    return [this](const LineItem& item) { return draftOf(item).pricingValues(); };
  }

  bool pricingGroup(const LineItem& item) const { return isPricedGroup(item); }

  void rebuild() const {
    if (host) host->rebuild();
  }

  bool editingItem(const std::string& id) const { return editor && editor->cell.itemId == id; }

  bool isSaving(const std::string& id) const { return inputs.saves && inputs.saves->busy(id); }
  bool hasFailed(const std::string& id) const { return inputs.saves && inputs.saves->hasFailed(id); }

  // Not edited, not saving, nothing held back, queued or failed: its draft may follow the item.
  bool idle(const std::string& id, bool countEditing) const {
    // resyncEditor passes false for countEditing, because it asks about the item being edited and
    // deals with the open editor itself.
    return !(countEditing && editingItem(id)) && !isSaving(id) && !deferred.contains(id) && !hasFailed(id);
  }

  LineItemTableParsedValue parse(const LineItem& item, LineItemTableField field, const std::string& text) const {
    return parseLineItemTableValue(field, text, pricingGroup(item), inputs.showMarkup);
  }

  void closeEditor() { editor.reset(); }

  // The queue sends a failed patch of the item under this one, so that its edit still reaches the server.
  void enqueueSave(const std::shared_ptr<LineItem>& item, Json patch) {
    if (isEmptyPatch(&patch) || !inputs.saves) return;
    const std::string id = item->id.value_or("");
    // Recorded before the patch is moved into the queue: afterwards its contents are gone, and a
    // notification during the call already needs this entry for its comparison.
    mergeInto(sent[id], patch);
    report(inputs.saves->putAndWait(id, std::move(patch)));
  }

  // The host hears how a save it asked for ended, while it is there.
  void report(const platform::Future<void>& saving) {
    saving.onComplete([weak = self](const platform::Future<void>& done) {
      // Only a weak pointer is captured, so a pending save does not keep Core alive. Cancelled
      // saves are not reported to the host.
      const std::exception_ptr failure = done.error();
      const std::shared_ptr<Core> core = weak.lock();
      if (core && core->host && !platform::isCancellation(failure)) core->host->saveEnded(failure);
    });
  }

  void follow(const std::shared_ptr<LineItemTableSaves>& saves) {
    // The old subscription is dropped first, also when there is no new queue, so that only the
    // current queue drives saveChanged.
    savesChanged = {};
    if (!saves) return;
    savesChanged = saves->listen([weak = self](const std::string& id) {
      if (const std::shared_ptr<Core> core = weak.lock()) core->saveChanged(id);
    });
  }

  // A save of the item waits, runs or ended: once it neither saves nor failed and the item holds what was sent, its
  // draft follows the item (the field being edited stays as typed).
  void saveChanged(const std::string& id) {
    if (!isSaving(id) && !hasFailed(id)) {
      const auto held = sent.find(id);
      const std::shared_ptr<LineItem> current = find(id);
      // If the save has ended but the item still shows old values, the draft is left alone: with
      // quantity 3 sent and 2 still in the item, the row keeps showing 3. The next setInputs then
      // refreshes the draft if the item is idle.
      if (held != sent.end() && current && reflects(*current, held->second) && !deferred.contains(id)) {
        LineItemRowDraft fresh = LineItemRowDraft::fromItem(*current);
        // The field being edited is copied from the old draft, which is why this happens before
        // the entry is overwritten.
        if (editingItem(id)) fresh.copyField(draftOf(*current), editor->cell.field);
        drafts[id] = fresh;
      }
      if (held != sent.end()) sent.erase(held);
    }
    rebuild();
  }

  void flushDeferred(const std::string& id) {
    const auto held = deferred.find(id);
    if (held == deferred.end()) return;
    // The patch and its baseline are taken out before the save is queued, so a notification during
    // the call no longer finds anything held back. If the item cannot be found, the patch is
    // dropped.
    Json patch = std::move(held->second);
    deferred.erase(held);
    baselines.erase(id);
    if (isEmptyPatch(&patch)) return;
    if (const std::shared_ptr<LineItem> item = find(id)) enqueueSave(item, std::move(patch));
  }

  // The held-back pricing patch of the item with `patch` over it, taken out with its baseline.
  Json takeDeferredWith(const std::string& id, const Json& patch) {
    Json merged = Json::object();
    if (const auto held = deferred.find(id); held != deferred.end()) {
      merged = std::move(held->second);
      deferred.erase(held);
    }
    baselines.erase(id);
    // The new patch goes on top and wins for a shared key. A held quantity and a newly committed
    // unit thus leave as one patch with both keys.
    mergeInto(merged, patch);
    return merged;
  }

  // Returns false only when the typed text is refused; the editor then stays open with its message
  // and callers must not move on. Otherwise no editor is open afterwards. With defer a change is
  // held back instead of queued.
  bool commit(bool defer, bool restoreGridFocus) {
    if (!editor) return true;
    const std::shared_ptr<LineItem> item = find(editor->cell.itemId);
    if (!item) {
      closeEditor();
      return true;
    }
    const std::string id = editor->cell.itemId;
    const LineItemTableField field = editor->cell.field;
    // Untouched text is not read again, because the editor shows rounded numbers: 0.123456 opens
    // as 0.1235, and leaving the cell must not save that.
    if (editor->text == editor->openingText) {
      if (!defer) flushDeferred(id);
      finishCommit(restoreGridFocus);
      return true;
    }
    const LineItemTableParsedValue value = parse(*item, field, editor->text);
    if (!value.ok()) {
      editor->error = value.error;
      if (host) host->focusEditor(editor->serial, false);
      rebuild();
      return false;
    }
    // The opening text is read by the same rules as the new one, so two texts that mean the same
    // value produce no patch.
    const LineItemTableParsedValue old = parse(*item, field, editor->openingText);
    LineItemRowDraft& draft = draftOf(*item);
    applyLineItemTableValue(draft, field, value);
    if (valuesDiffer(field, old, value)) {
      if (marksRecalculation(field)) draft.recalculate = true;
      Json patch = Json::object();
      patch[std::string(lineItemTableFieldName(field))] = patchValue(field, value);
      if (defer) {
        // emplace leaves an existing baseline in place, so a second held-back field is still
        // measured against the item as it was at the first.
        baselines.emplace(id, GroupPricingBaseline::of(*item));
        mergeInto(deferred[id], patch);
      } else {
        enqueueSave(item, takeDeferredWith(id, patch));
      }
    } else if (!defer) {
      // The text changed but its value did not, so there is no patch of its own; changes held back
      // earlier still have to go out.
      flushDeferred(id);
    }
    finishCommit(restoreGridFocus);
    return true;
  }

  void finishCommit(bool restoreGridFocus) {
    // The editor is closed before the host is called, so a focus change or rebuild no longer sees
    // it as open.
    closeEditor();
    if (restoreGridFocus && host) host->focusGrid();
    rebuild();
  }

  void activate(const std::shared_ptr<LineItem>& item, LineItemTableField field) {
    if (inputs.readOnly || !item) return;
    const LineItemTableCellAddress cell{item->id.value_or(""), field};
    // Activating the cell that is already open keeps its typed text instead of starting over.
    if (editor && editor->cell == cell) return;
    // Holds back only for a move between two different pricing fields of one priced group. From
    // quantity to unit price in the same row the change waits; from quantity to margin, or to
    // another row, it is sent.
    const bool defer = pricingGroup(*item) && editor && editor->cell.itemId == cell.itemId &&
                       isPricingField(editor->cell.field) && isPricingField(field) && field != editor->cell.field;
    // The old editor is committed before the new text is read, because the commit can change the
    // draft that text comes from. A refused commit leaves the old cell open and the selection
    // where it was.
    if (!commit(defer, false)) return;
    selected = cell;
    if (host) host->revealCell(cell);
    const LineItemRowDraft& draft = draftOf(*item);
    const std::string text = lineItemTableEditorText(*item, draft, field, inputs.showMarkup, valuesOf());
    // Keeps a copy of the draft from before any typing, from which preview and cancel restore the
    // field and the recalculate mark.
    editor = LineItemTableOpenEditor{
        .cell = cell, .text = text, .openingText = text, .openingDraft = draft, .serial = ++serial};
    if (host) host->focusEditor(editor->serial, true);
    rebuild();
  }

  void preview(std::string text) {
    if (!editor) return;
    editor->text = std::move(text);
    const std::shared_ptr<LineItem> item = find(editor->cell.itemId);
    if (!item) return;
    LineItemRowDraft& draft = draftOf(*item);
    const LineItemTableField field = editor->cell.field;
    if (editor->text == editor->openingText) {
      // Text back as it opened is the value it opened with, not a re-reading of it.
      editor->error.reset();
      draft.copyField(editor->openingDraft, field);
      // copyField leaves the mark alone, so it is restored separately; otherwise undoing the
      // typing by hand would leave the row marked as edited.
      draft.recalculate = editor->openingDraft.recalculate;
      rebuild();
      return;
    }
    const LineItemTableParsedValue value = parse(*item, field, editor->text);
    if (!value.ok()) {
      // The draft keeps the last value that could be read, so the row and totals do not jump while
      // the text is incomplete.
      editor->error = value.error;
    } else {
      editor->error.reset();
      applyLineItemTableValue(draft, field, value);
      if (marksRecalculation(field)) draft.recalculate = true;
      // A typed cost clears a mark left by an earlier edit of quantity, unit price or margin.
      if (field == LineItemTableField::cost) draft.recalculate = false;
    }
    rebuild();
  }

  void cancel() {
    if (!editor) return;
    const std::string id = editor->cell.itemId;
    if (const std::shared_ptr<LineItem> item = find(id)) {
      LineItemRowDraft& draft = draftOf(*item);
      draft.copyField(editor->openingDraft, editor->cell.field);
      draft.recalculate = editor->openingDraft.recalculate;
    }
    // Only the open field is undone. Pricing changes held back from other fields of the group were
    // already committed, so they are sent now.
    flushDeferred(id);
    closeEditor();
    if (host) host->focusGrid();
    rebuild();
  }

  // Walks the items with their children and dependencies on an explicit stack and refreshes the
  // draft of each idle item, or of each item with force. Lists are pushed in reverse so that they
  // are popped in their own order, children before dependencies.
  void syncDrafts(bool force) {
    std::unordered_set<std::string> seen;
    std::vector<std::shared_ptr<LineItem>> pending(inputs.items.rbegin(), inputs.items.rend());
    while (!pending.empty()) {
      const std::shared_ptr<LineItem> item = pending.back();
      pending.pop_back();
      // Items without an id have no draft to refresh. The seen set makes an item that is reachable
      // twice count once and ends the walk even if items refer to each other in a circle.
      if (!item || !item->id || !seen.insert(*item->id).second) continue;
      const std::string& id = *item->id;
      if (deferred.contains(id)) {
        const auto baseline = baselines.find(id);
        if (baseline == baselines.end() || !(baseline->second == GroupPricingBaseline::of(*item))) {
          // The group changed elsewhere: the held-back pricing no longer applies to what is shown.
          deferred.erase(id);
          baselines.erase(id);
          drafts[id] = LineItemRowDraft::fromItem(*item);
          // The open text belongs to the draft that was just replaced, so the editor closes
          // without a commit.
          if (editingItem(id)) closeEditor();
        }
      }
      if (force || idle(id, true)) drafts[id] = LineItemRowDraft::fromItem(*item);
      for (auto child = item->dependencyLineItems.rbegin(); child != item->dependencyLineItems.rend(); ++child)
        pending.push_back(*child);
      for (auto child = item->childLineItems.rbegin(); child != item->childLineItems.rend(); ++child)
        pending.push_back(*child);
    }
    // Runs after the whole walk, when seen is complete; earlier it would erase drafts of items not
    // yet reached.
    std::erase_if(drafts, [&](const auto& entry) { return !seen.contains(entry.first); });
  }

  // Called after syncDrafts, which passes over the item being edited. It lets that item's draft
  // follow the new inputs without losing what the user has typed.
  void resyncEditor() {
    if (!editor) return;
    const std::string id = editor->cell.itemId;
    const std::shared_ptr<LineItem> item = find(id);
    if (!item || !idle(id, false)) return;
    const LineItemTableField field = editor->cell.field;
    LineItemRowDraft fresh = LineItemRowDraft::fromItem(*item);
    LineItemRowDraft& draft = draftOf(*item);
    // Once the user has typed, the other fields follow the item while the typed field and the
    // recalculate mark stay.
    if (editor->text != editor->openingText) {
      fresh.copyField(draft, field);
      fresh.recalculate = draft.recalculate;
      draft = fresh;
      return;
    }
    draft = fresh;
    const std::string text = lineItemTableEditorText(*item, draft, field, inputs.showMarkup, valuesOf());
    if (text == editor->openingText) return;
    editor->text = text;
    // Text, opening text and opening draft change together, so that a later commit compares with
    // the new value and cancel returns to it.
    editor->openingText = text;
    editor->openingDraft = draft;
    editor->error.reset();
    if (host) host->editorTextReplaced(true);
  }

  // Static and given the shared pointer by value, so that Core outlives the wait even if its owner
  // is destroyed meanwhile.
  static platform::Future<bool> waitForSaves(std::shared_ptr<Core> core) {
    const std::shared_ptr<LineItemTableSaves> saves = core->inputs.saves;
    if (!saves) co_return true;
    platform::Future<void> flushing = saves->flush();
    co_await flushing;
    // A finished flush does not by itself mean success, so the result is false while the queue
    // still lists a failed item.
    for (const std::string& id : saves->keys()) {
      if (saves->hasFailed(id)) co_return false;
    }
    co_return true;
  }

  static platform::Future<bool> attemptLeave(std::shared_ptr<Core> core) {
    // A second attempt during a running one is refused, so only the first can lead to leaving.
    if (core->leaving) co_return false;
    core->leaving = true;
    if (!core->commit(false, true)) {
      core->leaving = false;
      co_return false;
    }
    platform::Future<bool> waiting = waitForSaves(core);
    const bool saved = co_await waiting;
    // Cleared before the result is examined, so the user can try again after a failed save. The
    // host is tested because it may have been disposed during the wait.
    core->leaving = false;
    if (!saved || !core->host) co_return false;
    core->mayLeave = true;
    core->rebuild();
    co_return true;
  }

  static platform::Future<void> runActivation(std::shared_ptr<Core> core, platform::Future<void> previous,
                                              std::shared_ptr<LineItem> item, LineItemTableField field,
                                              std::optional<std::string> typed) {
    try {
      co_await previous;
    } catch (...) {
      // The previous activation logged its own failure; the chain goes on.
    }
    // The grid may have been disposed while this activation waited for its turn.
    if (!core->host) co_return;
    try {
      core->activate(item, field);
      // The character is entered only if the activation really opened this cell. When a refused
      // commit keeps another editor open, the character must not end up there. It replaces the
      // whole opening text.
      if (typed && core->editor && core->editor->cell == LineItemTableCellAddress{item->id.value_or(""), field}) {
        core->preview(*typed);
        if (core->host) core->host->editorTextReplaced(false);
      }
    } catch (const std::exception& error) {
      logError(std::string("Line-item cell transition failed: ") + error.what());
    }
  }

  // Weak because the save subscription, itself a member of Core, captures it; a shared pointer
  // there would keep Core alive forever.
  std::weak_ptr<Core> self;
};

LineItemTableEditState::LineItemTableEditState(LineItemTableEditHost& host)
    : core_(std::make_shared<Core>()), chain_(platform::Future<void>::ready()) {
  core_->host = &host;
  // Set after construction, since a weak pointer to Core needs the shared pointer that make_shared
  // returns.
  core_->self = core_;
}

LineItemTableEditState::~LineItemTableEditState() { dispose(); }

void LineItemTableEditState::setInputs(LineItemTableInputs inputs) {
  // Compared before the inputs are moved in, while the old queue is still known; an unchanged
  // queue keeps its subscription.
  if (inputs.saves != core_->inputs.saves) core_->follow(inputs.saves);
  core_->inputs = std::move(inputs);
  const bool first = !core_->synced;
  core_->synced = true;
  core_->syncDrafts(first);
  // Must follow syncDrafts, which may already have closed the editor because its held-back pricing
  // no longer applied.
  if (!first) core_->resyncEditor();
}

const LineItemTableInputs& LineItemTableEditState::inputs() const { return core_->inputs; }

bool LineItemTableEditState::editable() const { return !core_->inputs.readOnly; }

const LineItemRowDraft& LineItemTableEditState::draftOf(const LineItem& item) { return core_->draftOf(item); }

LineItemPricingValuesOf LineItemTableEditState::pricingValues() {
  return [core = core_](const LineItem& item) { return core->draftOf(item).pricingValues(); };
}

const std::optional<LineItemTableCellAddress>& LineItemTableEditState::selectedCell() const { return core_->selected; }

const std::optional<LineItemTableOpenEditor>& LineItemTableEditState::editor() const { return core_->editor; }

bool LineItemTableEditState::isEditing(const LineItemTableCellAddress& cell) const {
  return core_->editor && core_->editor->cell == cell;
}

bool LineItemTableEditState::isSaving(const std::string& itemId) const { return core_->isSaving(itemId); }

bool LineItemTableEditState::hasFailedSave(const std::string& itemId) const {
  // A retry in progress hides the earlier failure until it ends.
  return !core_->isSaving(itemId) && core_->hasFailed(itemId);
}

platform::Future<void> LineItemTableEditState::activateCell(std::shared_ptr<LineItem> item, LineItemTableField field) {
  // The new activation waits for the old chain and becomes its end, so quick clicks and keystrokes
  // take effect in the order they came.
  chain_ = Core::runActivation(core_, chain_, std::move(item), field, std::nullopt);
  return chain_;
}

platform::Future<void> LineItemTableEditState::typeIntoCell(std::shared_ptr<LineItem> item, LineItemTableField field,
                                                            std::string character) {
  chain_ = Core::runActivation(core_, chain_, std::move(item), field, std::move(character));
  return chain_;
}

void LineItemTableEditState::selectCell(const LineItemTableCellAddress& cell) {
  core_->selected = cell;
  if (core_->host) {
    core_->host->revealCell(cell);
    core_->host->selectionMoved();
  }
}

void LineItemTableEditState::previewText(std::string text) { core_->preview(std::move(text)); }

bool LineItemTableEditState::commitActive(bool deferGroupPricing, bool restoreGridFocus) {
  return core_->commit(deferGroupPricing, restoreGridFocus);
}

void LineItemTableEditState::cancelActive() { core_->cancel(); }

platform::Future<void> LineItemTableEditState::commitAndMove(bool backward, bool vertical) {
  if (!core_->editor) return platform::Future<void>::ready();
  const LineItemTableCellAddress from = core_->editor->cell;
  const std::vector<LineItemVisibleRow>& rows = core_->inputs.rows;
  // If the edited row is not among the visible rows there is nowhere to step from, and the editor
  // stays open.
  if (!lineItemTableRowIndexOf(rows, from.itemId)) return platform::Future<void>::ready();
  const std::optional<LineItemTableCellAddress> target =
      vertical ? lineItemTableVerticalStep(rows, from, backward)
               : lineItemTableHorizontalStep(lineItemTableEditableCells(rows, core_->inputs.readOnly), from, backward);
  const std::optional<std::size_t> row = target ? lineItemTableRowIndexOf(rows, target->itemId) : std::nullopt;
  // There is no cell to move to in that direction, so the edit is committed and focus returns to
  // the grid.
  if (!row) {
    core_->commit(false, true);
    return platform::Future<void>::ready();
  }
  // The commit is left to the activation, which knows the target field and so can decide whether
  // group pricing is held back.
  return activateCell(rows[*row].lineItem, target->field);
}

void LineItemTableEditState::retrySave(const std::string& itemId) {
  if (!core_->hasFailed(itemId) || core_->isSaving(itemId) || !core_->find(itemId)) return;
  // The queue is not null here, because hasFailed above is true only when there is one.
  core_->report(core_->inputs.saves->retry(itemId));
  core_->rebuild();
}

// Sends a click on quantity or unit price to the unit cell while a priced group has no unit; a
// unit of spaces alone counts as none. The draft is asked, so a unit just typed already counts.
LineItemTableField LineItemTableEditState::effectiveField(const LineItem& item, LineItemTableField field) {
  if ((field == LineItemTableField::quantity || field == LineItemTableField::unitPrice) && isPricedGroup(item) &&
      trimText(core_->draftOf(item).unit).empty())
    return LineItemTableField::unit;
  return field;
}

void LineItemTableEditState::beginCellPointer(const std::shared_ptr<LineItem>& item, LineItemTableField field) {
  if (!item) return;
  core_->pressedRowId = item->id.value_or("");
  const LineItemTableField effective = effectiveField(*item, field);
  // The unit cell opens on release, in endCellPointer, and the other fields open on press.
  if (effective != LineItemTableField::unit) (void)activateCell(item, effective);
}

void LineItemTableEditState::endCellPointer(const std::shared_ptr<LineItem>& item, LineItemTableField field) {
  if (!item) return;
  if (effectiveField(*item, field) == LineItemTableField::unit) (void)activateCell(item, LineItemTableField::unit);
}

void LineItemTableEditState::releaseCellPointer(const std::string& itemId) {
  // Clears only its own row, so a late release does not undo a press on another row.
  if (core_->pressedRowId == itemId) core_->pressedRowId.reset();
}

const std::optional<std::string>& LineItemTableEditState::pressedRowId() const { return core_->pressedRowId; }

platform::Future<bool> LineItemTableEditState::waitForSaves() { return Core::waitForSaves(core_); }

bool LineItemTableEditState::canLeaveAtOnce() const {
  return core_->inputs.readOnly || !core_->inputs.saves || core_->mayLeave;
}

platform::Future<bool> LineItemTableEditState::attemptLeave() {
  if (canLeaveAtOnce()) return platform::Future<bool>::ready(true);
  return Core::attemptLeave(core_);
}

// Sends the last edit without the host, whose pointer is cleared first so that nothing below calls
// back into it. A second call returns at once, which lets the destructor call this again.
void LineItemTableEditState::dispose() {
  Core& core = *core_;
  if (!core.host) return;
  core.host = nullptr;
  if (!core.editor) return;
  // Copied because closeEditor resets the original, while the id and texts are still needed below.
  const LineItemTableOpenEditor editor = *core.editor;
  core.closeEditor();
  const std::shared_ptr<LineItem> item = core.find(editor.cell.itemId);
  if (!item) return;
  const std::string& id = editor.cell.itemId;
  if (editor.text != editor.openingText) {
    const LineItemTableParsedValue value = core.parse(*item, editor.cell.field, editor.text);
    const LineItemTableParsedValue old = core.parse(*item, editor.cell.field, editor.openingText);
    if (value.ok() && valuesDiffer(editor.cell.field, old, value)) {
      Json patch = Json::object();
      patch[std::string(lineItemTableFieldName(editor.cell.field))] = patchValue(editor.cell.field, value);
      core.enqueueSave(item, core.takeDeferredWith(id, patch));
      return;
    }
  }
  // Reached when the text is unchanged, refused or equal in value; the open edit adds nothing, but
  // held-back pricing is still sent.
  core.flushDeferred(id);
}

}  // namespace tessarel
