import { describe, expect, it } from "vitest";

import { ANCHOR_ATTRIBUTE, EMPTY_IMAGE, buildFrameDocument, framePolicy } from "../src/frame_document.js";

function anchorsOf(html, blocks) {
  const encoder = new TextEncoder();
  let from = 0;
  return blocks.map((text, index) => {
    const start = encoder.encode(html.slice(0, html.indexOf(text, from))).length;
    from = html.indexOf(text, from) + text.length;
    return { anchor: `block-${index + 1}`, index, startByte: start, endByte: start + encoder.encode(text).length };
  });
}

function frameOf(payload) {
  const { srcdoc, origins } = buildFrameDocument(payload);
  return { doc: new DOMParser().parseFromString(srcdoc, "text/html"), origins, srcdoc };
}

describe("the authored frame's document", () => {
  it("tags every element of a block with its anchor, text alone in a span", () => {
    const html = "<h1>Title</h1>\n<p>One</p><p>Two</p>plain text";
    const { doc } = frameOf({ html, anchors: anchorsOf(html, ["<h1>Title</h1>", "<p>One</p><p>Two</p>", "plain text"]) });
    const tagged = [...doc.querySelectorAll(`[${ANCHOR_ATTRIBUTE}]`)].map(
      (element) => `${element.tagName}:${element.getAttribute(ANCHOR_ATTRIBUTE)}`,
    );
    expect(tagged).toEqual(["H1:block-1", "P:block-2", "P:block-2", "SPAN:block-3"]);
    expect(doc.body.innerHTML).not.toContain("tessarel-block-start");
  });

  it("puts its own policy first: inline styles, data: images and the media's origins only", () => {
    const media = { assessmentImages: { roof: { signedUrl: "https://files.invalid/roof.jpg?sig=1" } } };
    const { doc, origins } = frameOf({ html: "", media });
    expect(origins).toEqual(["https://files.invalid"]);
    const first = doc.head.firstElementChild.nextElementSibling;
    expect(first.getAttribute("http-equiv")).toBe("Content-Security-Policy");
    expect(first.getAttribute("content")).toBe(framePolicy(["https://files.invalid"]));
    expect(framePolicy([])).toContain("img-src data:;");
    expect(framePolicy([])).toContain("script-src 'none'");
  });

  it("resolves the media references and draws everything else as an empty box", () => {
    const html =
      '<img id="a" src="assessment-image:roof"><img id="b" src="assessment-file:plan"><img id="c" src="brand-logo:1">' +
      '<img id="d" src="tessarel-logo:"><img id="e" src="https://elsewhere.invalid/x.png"><img id="f" src="data:image/png;base64,AA==">' +
      '<img id="g" src="assessment-page:missing" srcset="https://elsewhere.invalid/y.png 2x">';
    const media = {
      assessmentImages: { roof: { signedUrl: "https://files.invalid/roof.jpg?sig=1" } },
      assessmentFiles: { plan: { signedUrl: "https://files.invalid/plan.png" } },
    };
    const { doc } = frameOf({ html, anchors: anchorsOf(html, [html]), media });
    const source = (id) => doc.getElementById(id).getAttribute("src");
    expect(source("a")).toBe("https://files.invalid/roof.jpg?sig=1");
    expect(source("b")).toBe("https://files.invalid/plan.png");
    for (const id of ["c", "d", "e", "g"]) expect(source(id)).toBe(EMPTY_IMAGE);
    expect(source("f")).toBe("data:image/png;base64,AA==");
    expect(doc.getElementById("g").hasAttribute("srcset")).toBe(false);
  });

  it("shows the report's logo for every brand-logo: source, and an empty box without one", () => {
    const html =
      '<img id="a" src="brand-logo:" alt="Company logo"><img id="b" SRC=" Brand-Logo:letterhead">' +
      '<img id="c" src="brand-logo:" srcset="brand-logo: 2x">';
    const logo = "data:image/png;base64,iVBORw0KGgo=";
    const cases = [
      { brandLogo: logo, shown: logo },
      { brandLogo: null, shown: EMPTY_IMAGE },
      { brandLogo: "https://files.invalid/logo.png", shown: EMPTY_IMAGE },
      { brandLogo: "javascript:alert(1)", shown: EMPTY_IMAGE },
    ];
    for (const { brandLogo, shown } of cases) {
      const { srcdoc, origins } = buildFrameDocument({ html, anchors: anchorsOf(html, [html]) }, { brandLogo });
      const doc = new DOMParser().parseFromString(srcdoc, "text/html");
      for (const id of ["a", "b", "c"]) expect(doc.getElementById(id).getAttribute("src")).toBe(shown);
      expect(doc.getElementById("c").hasAttribute("srcset")).toBe(false);
      expect(origins).toEqual([]);
    }
  });

  it("drops scripts, refreshes, bases, links and embedded frames of the authored HTML", () => {
    const html =
      '<meta http-equiv="refresh" content="0;url=https://x.invalid"><base href="https://x.invalid/">' +
      '<link rel="stylesheet" href="https://x.invalid/a.css"><script>alert(1)</script>' +
      '<iframe src="https://x.invalid"></iframe><p>kept</p>';
    const { doc } = frameOf({ html, anchors: anchorsOf(html, [html]) });
    expect(doc.querySelectorAll("script, base, link, iframe, meta[http-equiv=refresh]")).toHaveLength(0);
    expect(doc.body.textContent).toContain("kept");
  });

  it("carries the theme and the layout as custom properties, refusing values that could load anything", () => {
    const { srcdoc } = frameOf({
      html: "",
      theme: JSON.stringify({ primary: "#123456", accent: "url(https://x.invalid/a)" }),
      layout: { pageWidth: "210mm", bad: "1px;}body{display:none" },
    });
    expect(srcdoc).toContain("--report-theme-primary: #123456;");
    expect(srcdoc).toContain("--report-layout-page-width: 210mm;");
    expect(srcdoc).not.toContain("x.invalid");
    expect(srcdoc).not.toContain("display:none");
  });
});
