import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { BakeProgressPayload, RomCacheState, VerifiedSlotRecord } from "../../src/bridge/records";
import {
  bakeAllRomSlots,
  clearRomCache,
  fetchRomCacheState,
  pickAndVerifyRomSlot,
  type RomSlotPickerRow,
} from "../../src/bridge/romCommands";
import { isNativeRuntime, NotNativeRuntimeError, shellInvoke, shellListen, shellOpenFileDialog, shellSetFullscreen } from "../../src/bridge/shell";
import { FakeShell, installFakeShell, removeFakeShell } from "./fakeShell";
import { sampleLockManifest as manifest } from "./recordFixtures";

const blackWhiteRow: RomSlotPickerRow = {
  slotId: "slot3_black_white",
  titleZhHans: "宝可梦 黑 / 白 (Black / White)",
  titleEn: "Pokemon Black / White",
  format: "nds",
};

const verified: VerifiedSlotRecord = {
  slotId: "slot3_black_white",
  gameCode: "IRBO",
  revision: 0,
  byteLength: 268435456,
  sha1Hex: "0123456789abcdef0123456789abcdef01234567",
  tier: "verified_compatible",
  anchorFingerprint: "nitrofs:a/0/9/1",
};


const slotUris = {
  slot1_firered: "/roms/fr.gba",
  slot2_emerald: "/roms/em.gba",
  slot3_black_white: "/roms/bw.nds",
  slot4_heartgold_soulsilver: "content://com.android.providers/document/hg",
  slot5_platinum: "file:///roms/pt.nds",
};

const progress = (overallPercent: number, phase: string): BakeProgressPayload => ({
  slotId: "slot1_firered",
  phase,
  completedUnits: 0,
  totalUnits: 1,
  overallPercent,
});

describe("inside the desktop shell", () => {
  let shell: FakeShell;

  beforeEach(() => {
    shell = installFakeShell();
  });
  afterEach(() => {
    removeFakeShell();
  });

  it("is native", () => {
    expect(isNativeRuntime()).toBe(true);
  });

  it("fetches the cache state with no arguments", async () => {
    const state: RomCacheState = { cacheProtocolVersion: 1, cacheRootDir: "/home/u/.local/share/x/rom-cache/v1", existingLock: null };
    shell.commands.set("get_rom_cache_state", async () => state);
    await expect(fetchRomCacheState()).resolves.toEqual(state);
    expect(shell.calls).toEqual([{ op: "invoke", cmd: "get_rom_cache_state", args: undefined, argCount: 0 }]);
  });

  it("passes a command's rejection on unchanged", async () => {
    const error = { code: "IO", message: "permission denied" };
    shell.commands.set("get_rom_cache_state", () => Promise.reject(error));
    await expect(fetchRomCacheState()).rejects.toBe(error);
    shell.commands.set("clear_rom_cache", () => Promise.reject(error));
    await expect(clearRomCache()).rejects.toBe(error);
  });

  it("clears the cache with no arguments and waits for it", async () => {
    let finished = false;
    shell.commands.set("clear_rom_cache", async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
      finished = true;
      return null;
    });
    await expect(clearRomCache()).resolves.toBeUndefined();
    expect(finished).toBe(true);
    expect(shell.calls).toEqual([{ op: "invoke", cmd: "clear_rom_cache", args: undefined, argCount: 0 }]);
  });

  describe("pickAndVerifyRomSlot", () => {
    it("opens the picker for the row and verifies the answered text unchanged", async () => {
      const picked = "content://com.android.externalstorage.documents/document/primary%3ARoms%2Fbw.nds";
      shell.dialogAnswers = [picked];
      shell.commands.set("verify_single_rom_slot", async () => verified);

      await expect(pickAndVerifyRomSlot(blackWhiteRow)).resolves.toEqual({ uriOrPath: picked, record: verified });
      expect(shell.calls).toEqual([
        {
          op: "openFileDialog",
          options: {
            multiple: false,
            directory: false,
            title: "选择 宝可梦 黑 / 白 (Black / White) (.nds)",
            filters: [{ name: "Pokemon Black / White ROM", extensions: ["nds"] }],
          },
        },
        {
          op: "invoke",
          cmd: "verify_single_rom_slot",
          args: { slotId: "slot3_black_white", uriOrPath: picked },
          argCount: 1,
        },
      ]);
    });

    it.each([null, ""])("answers null and calls nothing when the picker answers %j", async (answer) => {
      shell.dialogAnswers = [answer];
      await expect(pickAndVerifyRomSlot(blackWhiteRow)).resolves.toBeNull();
      expect(shell.ops()).toEqual(["openFileDialog"]);
    });

    it("passes a verification rejection on unchanged", async () => {
      const error = { code: "WRONG_SLOT_GAME_CODE", message: { actual_code: "IPKE", expected_prefixes: "IRB/IRA", slot_id: "slot3_black_white" } };
      shell.dialogAnswers = ["/roms/hg.nds"];
      shell.commands.set("verify_single_rom_slot", () => Promise.reject(error));
      await expect(pickAndVerifyRomSlot(blackWhiteRow)).rejects.toBe(error);
    });
  });

  describe("bakeAllRomSlots", () => {
    it("listens before invoking, hands each payload on, and unlistens after the answer", async () => {
      shell.commands.set("bake_all_rom_slots", async (_args, s) => {
        s.emit("rom-bake-progress", progress(4, "读取火红"));
        s.emit("rom-bake-progress", progress(16, "解码图块"));
        s.emit("some-other-event", progress(99, "not ours"));
        return manifest;
      });
      const seen: BakeProgressPayload[] = [];

      await expect(bakeAllRomSlots(slotUris, (p) => seen.push(p))).resolves.toEqual(manifest);
      expect(seen).toEqual([progress(4, "读取火红"), progress(16, "解码图块")]);
      expect(shell.ops()).toEqual(["listen", "listening", "invoke:bake_all_rom_slots", "unlisten"]);
      expect(shell.calls[0]).toEqual({ op: "listen", event: "rom-bake-progress" });
      expect(shell.calls[2]).toEqual({ op: "invoke", cmd: "bake_all_rom_slots", args: { request: { slotUris } }, argCount: 1 });
      expect(shell.listenerCount()).toBe(0);
    });

    it("unlistens when the bake is rejected and passes the rejection on", async () => {
      const error = { code: "CORRUPT_CONTAINER", message: { container: "NARC", reason: "missing GMIF chunk magic" } };
      shell.commands.set("bake_all_rom_slots", () => Promise.reject(error));
      await expect(bakeAllRomSlots(slotUris, () => {})).rejects.toBe(error);
      expect(shell.ops()).toEqual(["listen", "listening", "invoke:bake_all_rom_slots", "unlisten"]);
      expect(shell.listenerCount()).toBe(0);
    });

    it("invokes no bake when listening fails", async () => {
      shell.listenError = "missing event name";
      shell.commands.set("bake_all_rom_slots", async () => manifest);
      await expect(bakeAllRomSlots(slotUris, () => {})).rejects.toBe("missing event name");
      expect(shell.ops()).toEqual(["listen"]);
    });

    it("keeps the bake's answer when the unlisten fails", async () => {
      shell.unlistenError = "window gone";
      shell.commands.set("bake_all_rom_slots", async () => manifest);
      await expect(bakeAllRomSlots(slotUris, () => {})).resolves.toEqual(manifest);
      expect(shell.ops()).toContain("unlisten");
    });
  });

  it("forwards the fullscreen switch", async () => {
    await shellSetFullscreen(true);
    expect(shell.calls).toEqual([{ op: "setFullscreen", value: true }]);
  });
});

describe("in a plain browser", () => {
  it("reports not native from every call without throwing", async () => {
    expect(isNativeRuntime()).toBe(false);
    await expect(fetchRomCacheState()).resolves.toBeNull();
    await expect(clearRomCache()).resolves.toBeUndefined();

    // Calls that need the shell report it through their promise, never synchronously.
    const needShell: [string, () => Promise<unknown>][] = [
      ["pickAndVerifyRomSlot", () => pickAndVerifyRomSlot(blackWhiteRow)],
      ["bakeAllRomSlots", () => bakeAllRomSlots(slotUris, () => {})],
      ["shellInvoke", () => shellInvoke("get_rom_cache_state")],
      ["shellListen", () => shellListen("rom-bake-progress", () => {})],
      ["shellOpenFileDialog", () => shellOpenFileDialog({})],
      ["shellSetFullscreen", () => shellSetFullscreen(true)],
    ];
    for (const [name, call] of needShell) {
      let pending: Promise<unknown> | undefined;
      expect(() => {
        pending = call();
      }, name).not.toThrow();
      await expect(pending, name).rejects.toBeInstanceOf(NotNativeRuntimeError);
    }
  });

  it("becomes native only when the shell's global is present", () => {
    expect(isNativeRuntime()).toBe(false);
    const shell = installFakeShell();
    try {
      expect(isNativeRuntime()).toBe(true);
      expect(shell.calls).toEqual([]);
    } finally {
      removeFakeShell();
    }
    expect(isNativeRuntime()).toBe(false);
  });
});
