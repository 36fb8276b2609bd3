// The panel in which the user types the instruction for a pinned block, floated next to the block.

import { computePosition, flip, offset, shift } from "@floating-ui/dom";

import { MAX_INSTRUCTION_LENGTH, blockLabel } from "./payload.js";

export function createEditPanel(documentRef, { onSend, onClose }) {
  const panel = documentRef.createElement("form");
  panel.className = "edit-panel";
  panel.id = "edit-panel";
  panel.hidden = true;
  panel.setAttribute("role", "dialog");
  panel.setAttribute("aria-labelledby", "edit-panel-title");
  panel.innerHTML =
    '<div class="edit-panel-head"><strong id="edit-panel-title"></strong>' +
    '<button type="button" class="edit-panel-close" aria-label="Close">×</button></div>' +
    '<blockquote class="edit-panel-selection" hidden></blockquote>' +
    '<textarea id="edit-instruction" rows="3" placeholder="What should change in this block?"></textarea>' +
    '<div class="edit-panel-foot"><span class="edit-panel-status" role="status"></span>' +
    '<span class="edit-panel-count"></span><button type="submit" class="edit-panel-send">Send</button></div>';
  documentRef.body.append(panel);
  const title = panel.querySelector("#edit-panel-title");
  const selection = panel.querySelector(".edit-panel-selection");
  const instruction = panel.querySelector("#edit-instruction");
  const status = panel.querySelector(".edit-panel-status");
  const count = panel.querySelector(".edit-panel-count");
  const send = panel.querySelector(".edit-panel-send");
  instruction.maxLength = MAX_INSTRUCTION_LENGTH;

  let reference = null;
  let busy = false;
  const refresh = () => {
    count.textContent = `${instruction.value.length} / ${MAX_INSTRUCTION_LENGTH}`;
    send.disabled = busy || instruction.value.trim() === "";
  };
  instruction.addEventListener("input", refresh);
  instruction.addEventListener("keydown", (event) => {
    if (event.key === "Escape") onClose();
    if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) panel.requestSubmit();
  });
  panel.querySelector(".edit-panel-close").addEventListener("click", () => onClose());
  panel.addEventListener("submit", async (event) => {
    event.preventDefault();
    if (send.disabled) return;
    busy = true;
    status.textContent = "Sending…";
    refresh();
    const accepted = await onSend(instruction.value);
    busy = false;
    status.textContent = accepted ? "Sent to the assistant." : "The instruction was not accepted.";
    if (accepted) instruction.value = "";
    refresh();
  });

  const place = () => {
    if (!reference || panel.hidden) return;
    computePosition(reference, panel, {
      placement: "bottom-start",
      strategy: "fixed",
      middleware: [offset(8), flip(), shift({ padding: 8 })],
    }).then(({ x, y }) => {
      panel.style.left = `${x}px`;
      panel.style.top = `${y}px`;
    });
  };

  return {
    element: panel,
    open(anchor, selectedText, referenceElement) {
      reference = referenceElement;
      title.textContent = blockLabel(anchor);
      selection.hidden = selectedText === "";
      selection.textContent = selectedText;
      status.textContent = "";
      panel.hidden = false;
      refresh();
      place();
      instruction.focus({ preventScroll: true });
    },
    close() {
      panel.hidden = true;
      reference = null;
    },
    place,
    get isOpen() {
      return !panel.hidden;
    },
  };
}
