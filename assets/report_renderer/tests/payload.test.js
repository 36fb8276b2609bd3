import { describe, expect, it } from "vitest";
import { webcrypto } from "node:crypto";

import {
  blockLabel,
  buildEditMessage,
  documentKindOf,
  hasIntactBody,
  isEditable,
  sha256Hex,
  splitBody,
} from "../src/payload.js";

const subtle = webcrypto.subtle;

describe("the kind and editability of a payload", () => {
  it.each([
    [{ reportUid: "0x1" }, "report", true],
    [{ documentKind: "assessment-summary" }, "summary", false],
    [{ documentKind: "assessment-summary", editKind: "assessment-summary" }, "summary", true],
    [{ documentKind: "report-template" }, "template", false],
    [{ documentKind: "report-template", editKind: "report-template" }, "template", true],
    [{ documentKind: "calibration-report", editKind: "report-template" }, "calibration", false],
    [{ documentKind: "other" }, null, false],
  ])("%j is a %s payload, editable: %s", (payload, kind, editable) => {
    expect(documentKindOf(payload)).toBe(kind);
    expect(isEditable(payload)).toBe(editable);
  });
});

describe("the body's checksum", () => {
  it("matches the SHA-256 of the body's UTF-8 bytes and nothing else", async () => {
    const html = "<p>Grüße</p>";
    expect(await sha256Hex(new TextEncoder().encode("abc"), subtle)).toBe(
      "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
    );
    const hash = await sha256Hex(new TextEncoder().encode(html), subtle);
    expect(await hasIntactBody({ html, bodySha256: hash }, subtle)).toBe(true);
    expect(await hasIntactBody({ html: `${html} `, bodySha256: hash }, subtle)).toBe(false);
    expect(await hasIntactBody({ html }, subtle)).toBe(false);
  });
});

describe("splitting the body by the anchors' byte ranges", () => {
  const html = "<h1>Ä</h1>\n<p>b</p>";
  const bytes = new TextEncoder().encode(html);
  const firstEnd = new TextEncoder().encode("<h1>Ä</h1>").length;

  it("gives each block its own text and keeps what lies between", () => {
    expect(
      splitBody(html, [
        { anchor: "block-1", startByte: 0, endByte: firstEnd },
        { anchor: "block-2", startByte: firstEnd + 1, endByte: bytes.length },
      ]),
    ).toEqual([
      { anchor: "block-1", html: "<h1>Ä</h1>" },
      { anchor: null, html: "\n" },
      { anchor: "block-2", html: "<p>b</p>" },
    ]);
  });

  it.each([
    ["a range cutting a character", [{ anchor: "block-1", startByte: 0, endByte: 5 }]],
    ["a range past the body", [{ anchor: "block-1", startByte: 0, endByte: bytes.length + 1 }]],
    ["overlapping ranges", [
      { anchor: "block-1", startByte: 0, endByte: 4 },
      { anchor: "block-2", startByte: 3, endByte: 6 },
    ]],
    ["an empty range", [{ anchor: "block-1", startByte: 2, endByte: 2 }]],
  ])("refuses %s", (_, anchors) => {
    expect(() => splitBody(html, anchors)).toThrow();
  });
});

describe("the anchored-edit message", () => {
  const report = { reportUid: "0xabc" };

  it("names the document's edit kind, its uid and the block", () => {
    expect(buildEditMessage(report, "block-2", "Shorter, please", "the passage")).toEqual({
      type: "tessarel-render-anchored-edit",
      instruction: "Shorter, please",
      anchor: "block-2",
      selectedText: "the passage",
      toolConstraints: { report_edit: { reportUid: "0xabc", blockId: "block-2" } },
    });
    expect(
      buildEditMessage({ documentKind: "report-template", documentUid: "0x9", editKind: "report-template" },
        "0a1b2c3d", "x").toolConstraints,
    ).toEqual({ report_template_edit: { templateId: "0x9", blockId: "0a1b2c3d" } });
    expect(
      buildEditMessage({ documentKind: "assessment-summary", assessmentUid: "0x7", editKind: "assessment-summary" },
        "block-1", "x").toolConstraints,
    ).toEqual({ assessment_summary_edit: { assessmentUid: "0x7", blockId: "block-1" } });
  });

  it("keeps at most 400 characters of a selection and leaves out a blank one", () => {
    expect(buildEditMessage(report, "block-1", "x", "y".repeat(401)).selectedText).toHaveLength(400);
    expect(buildEditMessage(report, "block-1", "x", "   ")).not.toHaveProperty("selectedText");
  });

  it.each([
    ["a blank instruction", report, "   "],
    ["an instruction of 2001 characters", report, "x".repeat(2001)],
    ["a calibration report", { documentKind: "calibration-report", documentUid: "0x1" }, "x"],
    ["a summary without its edit kind", { documentKind: "assessment-summary", assessmentUid: "0x1" }, "x"],
  ])("is not made for %s", (_, payload, instruction) => {
    expect(buildEditMessage(payload, "block-1", instruction)).toBeNull();
  });

  it("labels a block by its trailing digits", () => {
    expect(blockLabel("block-12")).toBe("Block 12");
    expect(blockLabel("0a1b2c34")).toBe("Block 34");
    expect(blockLabel("abcdefab")).toBe("Block abcdefab");
  });
});
