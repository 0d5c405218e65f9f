import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { App, browserPreviewHintLead } from "../src/ui/App";
import { installFakeShell, removeFakeShell } from "./bridge/fakeShell";

afterEach(cleanup);

describe("App", () => {
  it("renders the title and the import wizard, with the preview hint in a plain browser", () => {
    render(<App />);
    expect(screen.getByTestId("app-title")).toHaveTextContent("tessarel");
    expect(screen.getByTestId("rom-import-view")).toBeInTheDocument();
    expect(screen.getByText(/^当前处于浏览器预览环境/)).toHaveTextContent(
      browserPreviewHintLead + " bash scripts/run-app.sh 可启用原生 local-asset:// 原版高清图块与心金行走图集。",
    );
  });

  it("inside the desktop shell shows the ready view and its tab label when a lock exists", async () => {
    const shell = installFakeShell();
    try {
      shell.commands.set("get_rom_cache_state", async () => ({
        cacheProtocolVersion: 1,
        cacheRootDir: "/data/rom-cache/v1",
        existingLock: {
          extractorVersion: 1,
          ready: true,
          slots: {},
          assetCounts: {
            kantoTilesets: 1,
            kantoOverworldSprites: 1,
            kantoItemIcons: 1,
            hoennTilesets: 1,
            battleSpritesSpecies: 1,
            followerSpritesSpecies: 1,
            criesWavCount: 1,
            sinnohReserveIcons: 1,
          },
          samplePreviewAssets: {},
        },
      }));
      render(<App />);
      await act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
      expect(screen.getByTestId("rom-cache-ready-view")).toBeInTheDocument();
      expect(screen.getByRole("button", { name: "5 卡带缓存自检 (已就绪)" })).toBeInTheDocument();
      expect(screen.queryByText(/^当前处于浏览器预览环境/)).toBeNull();
    } finally {
      removeFakeShell();
    }
  });
});
