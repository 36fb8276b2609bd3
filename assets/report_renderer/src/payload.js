// What the page reads of a render payload: its kind, whether its blocks may be edited, its body split into blocks
// by the anchors' UTF-8 byte ranges, the body's checksum, and the anchored-edit message the host parses.

export const EDIT_MESSAGE_TYPE = "tessarel-render-anchored-edit";
export const MAX_INSTRUCTION_LENGTH = 2000;
export const MAX_SELECTION_LENGTH = 400;

const EDIT_KINDS = {
  report: { key: "report_edit", uidKey: "reportUid", uid: (payload) => payload.reportUid },
  summary: { key: "assessment_summary_edit", uidKey: "assessmentUid", uid: (payload) => payload.assessmentUid },
  template: { key: "report_template_edit", uidKey: "templateId", uid: (payload) => payload.documentUid },
};

// "report", "summary", "template", "calibration", or null for none of them.
export function documentKindOf(payload) {
  if (!payload || typeof payload !== "object") return null;
  if (typeof payload.reportUid === "string") return "report";
  switch (payload.documentKind) {
    case "assessment-summary":
      return "summary";
    case "report-template":
      return "template";
    case "calibration-report":
      return "calibration";
    default:
      return null;
  }
}

// Reports always; summaries and templates when their payload names their edit kind; calibration reports never.
export function isEditable(payload) {
  switch (documentKindOf(payload)) {
    case "report":
      return true;
    case "summary":
      return payload.editKind === "assessment-summary";
    case "template":
      return payload.editKind === "report-template";
    default:
      return false;
  }
}

export function bodyOf(payload) {
  return typeof payload.html === "string" ? payload.html : "";
}

export async function sha256Hex(bytes, subtle = globalThis.crypto.subtle) {
  const digest = new Uint8Array(await subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

// Whether the body's UTF-8 bytes hash to the payload's bodySha256.
export async function hasIntactBody(payload, subtle) {
  if (typeof payload.bodySha256 !== "string") return false;
  const bytes = new TextEncoder().encode(bodyOf(payload));
  return (await sha256Hex(bytes, subtle)) === payload.bodySha256;
}

// The body as segments in order: each anchored block as {anchor, html}, the text between and around them as
// {anchor: null, html}. Throws for anchors out of order, out of the body, or cutting a UTF-8 sequence.
export function splitBody(html, anchors) {
  const bytes = new TextEncoder().encode(html);
  const decoder = new TextDecoder("utf-8", { fatal: true });
  const segments = [];
  let previousEnd = 0;
  for (const entry of Array.isArray(anchors) ? anchors : []) {
    const { anchor, startByte, endByte } = entry;
    if (!(Number.isInteger(startByte) && Number.isInteger(endByte))) throw new Error("anchor range is invalid");
    if (startByte < previousEnd || endByte <= startByte || endByte > bytes.length) {
      throw new Error("anchor range is invalid");
    }
    if (startByte > previousEnd) {
      segments.push({ anchor: null, html: decoder.decode(bytes.subarray(previousEnd, startByte)) });
    }
    segments.push({ anchor: String(anchor), html: decoder.decode(bytes.subarray(startByte, endByte)) });
    previousEnd = endByte;
  }
  if (previousEnd < bytes.length) segments.push({ anchor: null, html: decoder.decode(bytes.subarray(previousEnd)) });
  return segments;
}

// The label of a pinned block: "Block " and the anchor's trailing digits, else the anchor.
export function blockLabel(anchor) {
  const digits = /(\d+)$/.exec(anchor);
  return digits ? `Block ${Number(digits[1])}` : `Block ${anchor}`;
}

// The message of the handler "tessarelReportAnchoredEdit", or null when the payload takes no edits or the
// instruction is blank or too long. A selection longer than the host accepts is cut to its first 400 characters.
export function buildEditMessage(payload, anchor, instruction, selectedText = "") {
  if (!isEditable(payload)) return null;
  const kind = EDIT_KINDS[documentKindOf(payload)];
  if (typeof instruction !== "string" || instruction.trim() === "" || instruction.length > MAX_INSTRUCTION_LENGTH) {
    return null;
  }
  const selection = String(selectedText ?? "").slice(0, MAX_SELECTION_LENGTH);
  const message = {
    type: EDIT_MESSAGE_TYPE,
    instruction,
    anchor,
    toolConstraints: { [kind.key]: { [kind.uidKey]: kind.uid(payload), blockId: anchor } },
  };
  if (selection.trim() !== "") message.selectedText = selection;
  return message;
}
