import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    environment: "happy-dom",
    // The tests reach no network: the page's documents load nothing but what they are given.
    environmentOptions: {
      happyDOM: {
        settings: {
          disableJavaScriptFileLoading: true,
          disableCSSFileLoading: true,
          disableIframePageLoading: true,
          disableComputedStyleRendering: true,
          handleDisabledFileLoadingAsSuccess: true,
          fetch: { disableSameOriginPolicy: false },
        },
      },
    },
    include: ["tests/**/*.test.js"],
  },
});
