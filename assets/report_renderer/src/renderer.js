// The renderer page's application: each pushed payload is checked, split into its blocks and shown in the
// sandboxed frame (patched in place when the frame can stay, so the scroll is kept), and, where the document takes
// edits, a block can be pinned with a click, a passage selected in it, and an instruction sent to the host.

import morphdom from "morphdom";

import { createEditPanel } from "./edit_panel.js";
import { ANCHOR_ATTRIBUTE, buildFrameDocument } from "./frame_document.js";
import { MAX_SELECTION_LENGTH, buildEditMessage, documentKindOf, hasIntactBody, isEditable } from "./payload.js";

const LOAD_ERROR = {
  report: "Could not load this report.",
  default: "Could not load this document.",
};

export function createRenderer(root, { callHost, win = window } = {}) {
  const documentRef = root.ownerDocument;
  let revision = 0;
  let drawnRevision = 0;
  const drawWaiters = [];
  let payload = null;
  let frame = null;
  let frameOrigins = null;
  let pinned = null;

  const stage = documentRef.createElement("div");
  stage.className = "frame-stage";
  stage.hidden = true;
  const surface = documentRef.createElement("div");
  surface.className = "frame-surface";
  stage.append(surface);
  root.append(stage);
  wireSurface();

  const message = documentRef.createElement("p");
  message.className = "renderer-message";
  message.hidden = true;
  root.append(message);

  const panel = createEditPanel(documentRef, {
    onSend: async (instruction) => {
      if (!pinned || !payload) return false;
      const edit = buildEditMessage(payload, pinned.anchor, instruction, pinned.selectedText);
      if (!edit) return false;
      const reply = await callHost("tessarelReportAnchoredEdit", edit);
      return Boolean(reply && reply.ok === true);
    },
    onClose: () => unpin(),
  });

  function frameDocument() {
    return frame && frame.contentDocument;
  }

  function blockElements(anchor) {
    const doc = frameDocument();
    return doc ? [...doc.querySelectorAll(`[${ANCHOR_ATTRIBUTE}="${CSS.escape(anchor)}"]`)] : [];
  }

  // Where the pinned block lies in the top document's viewport, for the panel.
  function blockReference(anchor) {
    return {
      getBoundingClientRect() {
        const frameBox = frame.getBoundingClientRect();
        const boxes = blockElements(anchor).map((element) => element.getBoundingClientRect());
        if (boxes.length === 0) return new DOMRect(frameBox.left, frameBox.top, 0, 0);
        const left = Math.min(...boxes.map((box) => box.left));
        const top = Math.min(...boxes.map((box) => box.top));
        const right = Math.max(...boxes.map((box) => box.right));
        const bottom = Math.max(...boxes.map((box) => box.bottom));
        return new DOMRect(frameBox.left + left, frameBox.top + top, right - left, bottom - top);
      },
    };
  }

  function markPinned(anchor, on) {
    for (const element of blockElements(anchor)) element.classList.toggle("tessarel-pinned", on);
  }

  function pin(anchor, selectedText) {
    if (pinned) markPinned(pinned.anchor, false);
    pinned = { anchor, selectedText };
    markPinned(anchor, true);
    panel.open(anchor, selectedText, blockReference(anchor));
    root.dataset.pinnedAnchor = anchor;
  }

  function unpin() {
    if (pinned) markPinned(pinned.anchor, false);
    pinned = null;
    panel.close();
    delete root.dataset.pinnedAnchor;
  }

  function selectedTextIn(doc, anchor) {
    const selection = doc.getSelection();
    if (!selection || selection.isCollapsed || selection.rangeCount === 0) return "";
    const container = selection.getRangeAt(0).commonAncestorContainer;
    const element = container.nodeType === 1 ? container : container.parentElement;
    const block = element && element.closest(`[${ANCHOR_ATTRIBUTE}]`);
    if (!block || block.getAttribute(ANCHOR_ATTRIBUTE) !== anchor) return "";
    return selection.toString().trim().slice(0, MAX_SELECTION_LENGTH);
  }

  // The frame runs no script, and WebKit calls no listener inside a document that may not run scripts: a
  // transparent surface over the frame takes the pointer and finds what lies under it in the frame's document.
  function blockAt(doc, x, y) {
    const element = doc.elementFromPoint(x, y);
    return element && element.closest ? element.closest(`[${ANCHOR_ATTRIBUTE}]`) : null;
  }

  function caretAt(doc, x, y) {
    if (typeof doc.caretRangeFromPoint === "function") return doc.caretRangeFromPoint(x, y);
    return null;
  }

  function wireSurface() {
    let hovered = null;
    let selecting = null;
    const inFrame = (event) => {
      const box = frame.getBoundingClientRect();
      return { x: event.clientX - box.left, y: event.clientY - box.top };
    };
    surface.addEventListener("mousemove", (event) => {
      const doc = frameDocument();
      if (!doc) return;
      const { x, y } = inFrame(event);
      if (selecting) {
        const caret = caretAt(doc, x, y);
        if (caret) {
          doc.getSelection().setBaseAndExtent(selecting.startContainer, selecting.startOffset, caret.startContainer,
            caret.startOffset);
        }
        return;
      }
      const block = blockAt(doc, x, y);
      if (hovered && hovered !== block) hovered.classList.remove("tessarel-hover");
      hovered = block;
      if (block) block.classList.add("tessarel-hover");
      surface.classList.toggle("over-block", Boolean(block) && Boolean(payload) && isEditable(payload));
    });
    surface.addEventListener("mouseleave", () => {
      if (hovered) hovered.classList.remove("tessarel-hover");
      hovered = null;
    });
    surface.addEventListener("mousedown", (event) => {
      const doc = frameDocument();
      if (!doc || event.button !== 0) return;
      event.preventDefault();
      const { x, y } = inFrame(event);
      doc.getSelection().removeAllRanges();
      selecting = caretAt(doc, x, y);
    });
    surface.addEventListener("mouseup", (event) => {
      const doc = frameDocument();
      const started = selecting;
      selecting = null;
      if (!doc || event.button !== 0 || !payload || !isEditable(payload)) return;
      const { x, y } = inFrame(event);
      const selection = doc.getSelection();
      const fromSelection =
        started && selection && !selection.isCollapsed && selection.rangeCount > 0
          ? selection.getRangeAt(0).startContainer
          : null;
      const start = fromSelection && (fromSelection.nodeType === 1 ? fromSelection : fromSelection.parentElement);
      const block = (start && start.closest(`[${ANCHOR_ATTRIBUTE}]`)) || blockAt(doc, x, y);
      if (!block) return;
      const anchor = block.getAttribute(ANCHOR_ATTRIBUTE);
      pin(anchor, selectedTextIn(doc, anchor));
    });
  }

  // The frame's images load in their own time: its height is checked again at a few frames and for a while after.
  function keepFitting(doc) {
    let checks = 0;
    const timer = win.setInterval(() => {
      checks += 1;
      if (frameDocument() !== doc || checks > 25) {
        win.clearInterval(timer);
        return;
      }
      fitFrame();
    }, 200);
  }

  function fitFrame() {
    const doc = frameDocument();
    if (!doc || !doc.documentElement) return;
    const height = Math.max(doc.documentElement.scrollHeight, doc.body ? doc.body.scrollHeight : 0);
    frame.style.height = `${height}px`;
    panel.place();
  }

  function showMessage(text) {
    message.textContent = text;
    message.hidden = false;
    stage.hidden = true;
    if (frame) {
      frame.remove();
      frame = null;
      frameOrigins = null;
    }
    unpin();
  }

  function newFrame(srcdoc) {
    return new Promise((resolve) => {
      const made = documentRef.createElement("iframe");
      made.className = "authored-frame";
      made.title = "Document";
      // Same origin so that this page can measure and mark the blocks; never scripts.
      made.setAttribute("sandbox", "allow-same-origin");
      made.setAttribute("scrolling", "no");
      // An inserted frame may first report the load of its initial blank document: wait for the document itself.
      const loaded = () => {
        const doc = made.contentDocument;
        if (!doc || !doc.querySelector('meta[http-equiv="Content-Security-Policy"]')) return;
        made.removeEventListener("load", loaded);
        resolve(made);
      };
      made.addEventListener("load", loaded);
      made.srcdoc = srcdoc;
      if (frame) frame.replaceWith(made);
      else stage.prepend(made);
      frame = made;
    });
  }

  function patchFrame(srcdoc) {
    const doc = frameDocument();
    const next = new DOMParser().parseFromString(srcdoc, "text/html");
    morphdom(doc.documentElement, next.documentElement, {
      onBeforeElUpdated: (from, to) => !from.isEqualNode(to),
    });
  }

  function markDrawn(drawn) {
    win.requestAnimationFrame(() => {
      if (drawn < drawnRevision) return;
      drawnRevision = drawn;
      root.dataset.drawnRevision = String(drawn);
      for (let i = drawWaiters.length - 1; i >= 0; i -= 1) {
        if (drawWaiters[i].revision <= drawn) {
          drawWaiters[i].resolve(drawn);
          drawWaiters.splice(i, 1);
        }
      }
    });
  }

  async function push(next, { brandLogo = null } = {}) {
    revision += 1;
    const current = revision;
    const kind = documentKindOf(next);
    const failure = kind === "report" ? LOAD_ERROR.report : LOAD_ERROR.default;
    if (!kind || !(await hasIntactBody(next))) {
      if (current !== revision) return current;
      payload = null;
      showMessage(failure);
      markDrawn(current);
      return current;
    }
    if (current !== revision) return current;
    let built;
    try {
      built = buildFrameDocument(next, { brandLogo });
    } catch {
      payload = null;
      showMessage(failure);
      markDrawn(current);
      return current;
    }
    payload = next;
    message.hidden = true;
    stage.hidden = false;
    root.classList.toggle("is-editable", isEditable(next));
    const scroller = documentRef.scrollingElement || documentRef.documentElement;
    const keptScroll = scroller.scrollTop;
    const originsKey = built.origins.join(" ");
    if (frame && frameDocument() && frameOrigins === originsKey) {
      patchFrame(built.srcdoc);
    } else {
      frameOrigins = originsKey;
      const made = await newFrame(built.srcdoc);
      if (current !== revision || made !== frame) return current;
    }
    stage.hidden = false;
    keepFitting(frameDocument());
    frameDocument().documentElement.classList.toggle("tessarel-editable", isEditable(next));
    fitFrame();
    scroller.scrollTop = keptScroll;
    if (pinned) {
      if (blockElements(pinned.anchor).length > 0 && isEditable(next)) markPinned(pinned.anchor, true);
      else unpin();
    }
    markDrawn(current);
    return current;
  }

  win.addEventListener("resize", () => win.requestAnimationFrame(fitFrame));

  return {
    push,
    // Resolves once the push of `wanted` (or a later one) has been drawn.
    whenDrawn(wanted) {
      if (drawnRevision >= wanted) return Promise.resolve(drawnRevision);
      return new Promise((resolve) => drawWaiters.push({ revision: wanted, resolve }));
    },
    get revision() {
      return revision;
    },
    get pinnedAnchor() {
      return pinned ? pinned.anchor : null;
    },
    pin,
    frame: () => frame,
  };
}
