import { afterEach, describe, expect, it, vi } from "vitest";

afterEach(() => {
  document.body.innerHTML = "";
  vi.resetModules();
});

describe("the page script", () => {
  it("stops with its message when the page has no root element", async () => {
    await expect(import("../../../src/main")).rejects.toThrow("Missing #root mount element in index.html");
    // Importing the page script transforms the whole client: slow beside the rest of the suite.
  }, 30_000);
});
