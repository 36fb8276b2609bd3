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

  function wireFrame(doc) {
    let hovered = null;
    doc.addEventListener("mouseover", (event) => {
      const block = event.target.closest && event.target.closest(`[${ANCHOR_ATTRIBUTE}]`);
      if (hovered && hovered !== block) hovered.classList.remove("tessarel-hover");
      hovered = block;
      if (block) block.classList.add("tessarel-hover");
    });
    doc.addEventListener("mouseup", (event) => {
      if (!payload || !isEditable(payload)) return;
      const block = event.target.closest && event.target.closest(`[${ANCHOR_ATTRIBUTE}]`);
      if (!block) return;
      const anchor = block.getAttribute(ANCHOR_ATTRIBUTE);
      pin(anchor, selectedTextIn(doc, anchor));
    });
    // Links of the authored document lead nowhere from here.
    doc.addEventListener("click", (event) => {
      if (event.target.closest && event.target.closest("a[href]")) event.preventDefault();
    });
    doc.addEventListener("load", () => fitFrame(), true);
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
      made.addEventListener("load", () => resolve(made), { once: true });
      made.srcdoc = srcdoc;
      if (frame) frame.replaceWith(made);
      else root.append(made);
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

  async function push(next) {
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
      built = buildFrameDocument(next);
    } catch {
      payload = null;
      showMessage(failure);
      markDrawn(current);
      return current;
    }
    payload = next;
    message.hidden = true;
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
      wireFrame(made.contentDocument);
    }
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
