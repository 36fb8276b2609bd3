import { beforeEach, describe, expect, it, vi } from "vitest";
import { createHash } from "node:crypto";

import { ANCHOR_ATTRIBUTE } from "../src/frame_document.js";
import { createRenderer } from "../src/renderer.js";

function reportPayload(html, blocks, extra = {}) {
  const encoder = new TextEncoder();
  let from = 0;
  const anchors = blocks.map((text, index) => {
    const at = html.indexOf(text, from);
    from = at + text.length;
    const start = encoder.encode(html.slice(0, at)).length;
    return { anchor: `block-${index + 1}`, index, startByte: start, endByte: start + encoder.encode(text).length };
  });
  return {
    reportUid: "0xabc",
    assessmentUid: "",
    markdown: "",
    contentFormat: "HTML",
    defaultTemplate: "standard",
    html,
    anchors,
    bodySha256: createHash("sha256").update(html, "utf8").digest("hex"),
    ...extra,
  };
}

// happy-dom loads a srcdoc frame only when asked to; a loaded frame is all the renderer needs.
async function settle() {
  for (let i = 0; i < 10; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
}

// The frame comes after the body's checksum, which the platform computes off the thread: a few turns are not
// always enough on a loaded machine.
function madeFrame(root) {
  return vi.waitFor(
    () => {
      const frame = root.querySelector("iframe");
      if (!frame) throw new Error("no frame yet");
      return frame;
    },
    { timeout: 10000, interval: 5 },
  );
}

describe("the renderer page's application", () => {
  let root;
  let calls;

  beforeEach(() => {
    document.body.innerHTML = '<main id="report-root"></main>';
    root = document.getElementById("report-root");
    calls = [];
  });

  function renderer(answer = { ok: true }) {
    return createRenderer(root, {
      callHost: async (name, argument) => {
        calls.push({ name, argument });
        return answer;
      },
    });
  }

  it("shows a payload whose body does not match its checksum as a failure, drawing no frame", async () => {
    const made = renderer();
    const payload = { ...reportPayload("<p>a</p>", ["<p>a</p>"]), bodySha256: "0".repeat(64) };
    await made.push(payload);
    expect(root.querySelector("iframe")).toBeNull();
    expect(root.querySelector(".renderer-message").textContent).toBe("Could not load this report.");
  });

  it("puts the authored HTML only into a sandboxed frame without scripts", async () => {
    const made = renderer();
    const html = "<h1>Roof</h1><p>Tiles <b>slipped</b></p>";
    const pushing = made.push(reportPayload(html, ["<h1>Roof</h1>", "<p>Tiles <b>slipped</b></p>"]));
    const frame = await madeFrame(root);
    expect(frame.getAttribute("sandbox")).toBe("allow-same-origin");
    expect(frame.srcdoc).toContain(`${ANCHOR_ATTRIBUTE}="block-2"`);
    // Nothing of it is an element of the top document.
    expect(document.querySelectorAll("h1, b")).toHaveLength(0);
    frame.dispatchEvent(new Event("load"));
    await pushing;
  });

  it("sends an instruction for a pinned block and reports whether the host took it", async () => {
    const made = renderer();
    const html = "<h1>Roof</h1><p>Tiles slipped</p>";
    const pushing = made.push(reportPayload(html, ["<h1>Roof</h1>", "<p>Tiles slipped</p>"]));
    (await madeFrame(root)).dispatchEvent(new Event("load"));
    await pushing;
    made.pin("block-2", "Tiles");
    const panel = document.getElementById("edit-panel");
    expect(panel.hidden).toBe(false);
    expect(panel.querySelector("#edit-panel-title").textContent).toBe("Block 2");
    const instruction = panel.querySelector("#edit-instruction");
    instruction.value = "Say which tiles";
    instruction.dispatchEvent(new Event("input"));
    panel.dispatchEvent(new Event("submit", { cancelable: true }));
    await settle();
    expect(calls).toEqual([
      {
        name: "tessarelReportAnchoredEdit",
        argument: {
          type: "tessarel-render-anchored-edit",
          instruction: "Say which tiles",
          anchor: "block-2",
          selectedText: "Tiles",
          toolConstraints: { report_edit: { reportUid: "0xabc", blockId: "block-2" } },
        },
      },
    ]);
    expect(panel.querySelector(".edit-panel-status").textContent).toBe("Sent to the assistant.");
  });

  it("tells the user when the host did not take the instruction", async () => {
    const made = renderer(null);
    const html = "<p>Only</p>";
    const pushing = made.push(reportPayload(html, [html]));
    (await madeFrame(root)).dispatchEvent(new Event("load"));
    await pushing;
    made.pin("block-1", "");
    const panel = document.getElementById("edit-panel");
    panel.querySelector("#edit-instruction").value = "Longer";
    panel.querySelector("#edit-instruction").dispatchEvent(new Event("input"));
    panel.dispatchEvent(new Event("submit", { cancelable: true }));
    await settle();
    expect(panel.querySelector(".edit-panel-status").textContent).toBe("The instruction was not accepted.");
  });

  it("reports a push drawn only after the next animation frame", async () => {
    const frames = [];
    vi.spyOn(window, "requestAnimationFrame").mockImplementation((callback) => frames.push(callback));
    const made = renderer();
    await made.push({ ...reportPayload("<p>a</p>", ["<p>a</p>"]), bodySha256: "0".repeat(64) });
    let drawn = null;
    made.whenDrawn(1).then((value) => {
      drawn = value;
    });
    await settle();
    expect(drawn).toBeNull();
    frames.forEach((callback) => callback(0));
    await settle();
    expect(drawn).toBe(1);
    expect(root.dataset.drawnRevision).toBe("1");
    vi.restoreAllMocks();
  });
});
