import { afterEach, describe, expect, it, vi } from "vitest";
import { downloadBlob, screenshotFileName } from "../../../src/ui/shell/screenshot";

afterEach(() => vi.useRealTimers());

describe("screenshots", () => {
  it("names the file after the UTC time with dashes", () => {
    expect(screenshotFileName(new Date("2026-05-01T09:30:05.123Z"))).toBe("tessarel-capture-2026-05-01T09-30-05.png");
  });

  it("clicks one link for the blob, removes it and revokes the URL 1.5 s later", () => {
    vi.useFakeTimers();
    const create = vi.fn(() => "blob:capture");
    const revoke = vi.fn();
    Object.assign(URL, { createObjectURL: create, revokeObjectURL: revoke });
    const clicked: HTMLAnchorElement[] = [];
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicked.push(this);
    });
    try {
      downloadBlob(new Blob(["png"], { type: "image/png" }), "tessarel-capture-x.png");
      expect(clicked.map((link) => [link.download, link.getAttribute("href")])).toEqual([["tessarel-capture-x.png", "blob:capture"]]);
      expect(document.querySelector("a[download]")).toBeNull();
      vi.advanceTimersByTime(1499);
      expect(revoke).not.toHaveBeenCalled();
      vi.advanceTimersByTime(1);
      expect(revoke).toHaveBeenCalledWith("blob:capture");
    } finally {
      click.mockRestore();
    }
  });
});
