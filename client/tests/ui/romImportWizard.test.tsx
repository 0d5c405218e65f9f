import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { CacheLockManifest, RomSlotId, VerificationTier, VerifiedSlotRecord } from "../../src/bridge";
import { goldenMapCatalog } from "../../src/contract/gameData";
import { romSlotCatalog } from "../../src/contract/romSlotCatalog";
import { audioManager } from "../../src/media";
import { RomImportWizard, romImportTabLabel, useRomImportWizard, type RomImportShellTab } from "../../src/ui/romImport";
import { FakeShell, installFakeShell, removeFakeShell } from "../bridge/fakeShell";
import { sampleLockManifest } from "../bridge/recordFixtures";
import { deferred } from "../support/deferred";

const slotIds = romSlotCatalog.map((row) => row.slotId);
const idleBakeText = "开始一次性流式烘焙 (Extract-on-Import)";
const bakingText = "正在流式烘焙 5 卡带 2D 图集与叫声…";
const verifyingText = "正在流式校验 SHA-1 与图形锚点…";

function record(slotId: RomSlotId, tier: VerificationTier = "verified_compatible", revision = 0): VerifiedSlotRecord {
  return {
    slotId,
    gameCode: slotId === "slot1_firered" ? "BPRE" : "IRBO",
    revision,
    byteLength: 16777216,
    sha1Hex: "0123456789abcdef0123456789abcdef01234567",
    tier,
    anchorFingerprint: "anchor",
  };
}


// Every count differs, so a count shown in the wrong place is caught.
const manifest: CacheLockManifest = {
  ...sampleLockManifest,
  assetCounts: { ...sampleLockManifest.assetCounts, criesWavCount: 648 },
};

function Harness({ tabs }: { tabs: RomImportShellTab[] }) {
  const [banner, setBanner] = useState<string | null>(null);
  const wizard = useRomImportWizard({ setErrorBanner: setBanner, onSelectTab: (tab) => tabs.push(tab) });
  return (
    <>
      <p data-testid="banner">{banner ?? ""}</p>
      <p data-testid="tab-label">{romImportTabLabel(wizard.state.lockManifest !== null)}</p>
      <RomImportWizard {...wizard} />
    </>
  );
}

const card = (slotId: RomSlotId) => screen.getByTestId("rom-slot-" + slotId);
const slotButton = (slotId: RomSlotId) => within(card(slotId)).getByRole("button");
const bakeButton = () => screen.getByRole("button", { name: /烘焙/ });
const banner = () => screen.getByTestId("banner");
const settle = () => act(async () => {
  await new Promise((resolve) => setTimeout(resolve, 0));
});

afterEach(cleanup);

describe("in a plain browser", () => {
  it("shows the five slot cards and the map list with every button disabled and calls nothing", async () => {
    const tabs: RomImportShellTab[] = [];
    render(<Harness tabs={tabs} />);
    await settle();

    const titles = screen.getAllByRole("heading", { level: 3 }).map((heading) => heading.textContent);
    expect(titles).toEqual([
      "Slot 1: 宝可梦 火红 (FireRed)",
      "Slot 2: 宝可梦 绿宝石 (Emerald)",
      "Slot 3: 宝可梦 黑 / 白 (Black / White)",
      "Slot 4: 宝可梦 心金 / 魂银 (HeartGold / SoulSilver)",
      "Slot 5: 宝可梦 白金 (Platinum)",
      "关都黄金动线（" + goldenMapCatalog.length + " 张闭环地图）已就绪",
    ]);
    expect(within(card("slot3_black_white")).getByText(".NDS (IRB/IRA*)")).toBeInTheDocument();
    expect(within(card("slot1_firered")).getByText(".GBA (BPR*)")).toBeInTheDocument();
    expect(
      within(card("slot4_heartgold_soulsilver")).getByText("提取内容：gen1_to_4_overworld_follower_sprites_493_btx0_webp"),
    ).toBeInTheDocument();
    expect(
      within(card("slot2_emerald")).getByText("提取内容：hoenn_primary_tileset_webp / weather_and_field_effect_samples_webp"),
    ).toBeInTheDocument();

    const mapRows = within(screen.getByTestId("golden-map-card")).getAllByRole("listitem");
    expect(mapRows).toHaveLength(goldenMapCatalog.length);
    expect(mapRows[0]).toHaveTextContent("真新镇24x20");

    const buttons = screen.getAllByRole("button");
    expect(buttons).toHaveLength(6);
    for (const button of buttons) expect(button).toBeDisabled();
    expect(slotButton("slot1_firered")).toHaveTextContent("选择本地 ROM");
    expect(bakeButton()).toHaveTextContent(idleBakeText);

    fireEvent.click(slotButton("slot1_firered"));
    await settle();
    expect(banner()).toHaveTextContent("");
    expect(tabs).toEqual([]);
  });
});

describe("inside the desktop shell", () => {
  let shell: FakeShell;
  let tabs: RomImportShellTab[];
  let lockAtStart: CacheLockManifest | null;

  beforeEach(() => {
    shell = installFakeShell();
    tabs = [];
    lockAtStart = null;
    shell.commands.set("get_rom_cache_state", async () => ({
      cacheProtocolVersion: 1,
      cacheRootDir: "/home/u/.local/share/com.quenlowe.tessarel/rom-cache/v1",
      existingLock: lockAtStart,
    }));
    shell.commands.set("verify_single_rom_slot", async (args) => record(args?.["slotId"] as RomSlotId));
  });
  afterEach(() => {
    removeFakeShell();
    vi.restoreAllMocks();
  });

  async function start() {
    render(<Harness tabs={tabs} />);
    await settle();
  }

  async function pick(slotId: RomSlotId, answer: string | null) {
    shell.dialogAnswers.push(answer);
    fireEvent.click(slotButton(slotId));
    await settle();
  }

  async function pickAll() {
    for (const slotId of slotIds) await pick(slotId, "/roms/" + slotId + ".bin");
  }

  async function bakeToReady() {
    shell.commands.set("bake_all_rom_slots", async () => manifest);
    await pickAll();
    fireEvent.click(bakeButton());
    await screen.findByTestId("rom-cache-ready-view");
  }

  it("opens the ready view and the online tab when a lock exists at start", async () => {
    lockAtStart = manifest;
    await start();

    expect(shell.ops()).toEqual(["invoke:get_rom_cache_state"]);
    expect(tabs).toEqual(["online_lobby"]);
    expect(screen.getByTestId("tab-label")).toHaveTextContent("5 卡带缓存自检 (已就绪)");
    expect(
      screen.getByText("5 卡带 2D 视觉与叫声缓存已就绪（协议 v1 · /home/u/.local/share/com.quenlowe.tessarel/rom-cache/v1）"),
    ).toBeInTheDocument();
    expect(
      screen.getByText(
        "关都双层图块集：12 组 · 关都 NPC：150 套 · 道具图标：40 个 · 黑白战斗精灵：649 只 · 心金跟随行走图：493 只 · 叫声音频：648 条",
      ),
    ).toBeInTheDocument();
    expect(screen.getByText("当前检视：#25 皮卡丘")).toBeInTheDocument();
    expect(screen.getByAltText("皮卡丘 front")).toHaveAttribute("src", "local-asset://localhost/sprites/battle/25_front.webp");
    expect(screen.getByAltText("Kanto Top Layer")).toHaveAttribute(
      "src",
      "local-asset://localhost/maps/kanto/general__pallet_town_top.webp",
    );
    expect(screen.getByAltText("Player Red")).toHaveAttribute(
      "src",
      "local-asset://localhost/sprites/overworld/kanto/player_red.webp",
    );
  });

  it("stays on the import view without a lock and reports a failed start in the banner", async () => {
    shell.commands.set("get_rom_cache_state", () => Promise.reject({ code: "IO", message: "data root unavailable" }));
    await start();
    expect(screen.getByTestId("rom-import-view")).toBeInTheDocument();
    expect(screen.getByTestId("tab-label")).toHaveTextContent("5 卡带导入向导");
    expect(banner()).toHaveTextContent("[IO] data root unavailable");
    expect(tabs).toEqual([]);

    // The next pick clears the banner.
    await pick("slot1_firered", null);
    expect(banner()).toHaveTextContent("");
  });

  it.each([
    ["verified_exact", "✓ Tier-1 官方标准原版 SHA-1 认证通过"],
    ["verified_compatible", "✓ Tier-2 同源兼容版本图形锚点校验通过"],
  ] as const)("shows a %s verification on its card", async (tier, tierText) => {
    shell.commands.set("verify_single_rom_slot", async () => record("slot1_firered", tier, 1));
    await start();
    await pick("slot1_firered", "/roms/fr.gba");

    const slot = within(card("slot1_firered"));
    expect(slot.getByText(tierText)).toBeInTheDocument();
    expect(slot.getByText("Code=BPRE rev=1 · SHA1=0123456789ab…")).toBeInTheDocument();
    expect(slot.queryByText(/^提取内容：/)).toBeNull();
    expect(slotButton("slot1_firered")).toHaveTextContent("重新选择 ROM");
    expect(shell.calls.at(-1)).toEqual({
      op: "invoke",
      cmd: "verify_single_rom_slot",
      args: { slotId: "slot1_firered", uriOrPath: "/roms/fr.gba" },
      argCount: 1,
    });
  });

  it("keeps the earlier pick when the picker is cancelled or the image is rejected", async () => {
    await start();
    await pick("slot3_black_white", "/roms/bw.nds");
    const slot = within(card("slot3_black_white"));
    const verifyCalls = () => shell.ops().filter((op) => op === "invoke:verify_single_rom_slot").length;

    await pick("slot3_black_white", null);
    expect(verifyCalls()).toBe(1);
    expect(slot.queryByRole("alert")).toBeNull();
    expect(slot.getByText("✓ Tier-2 同源兼容版本图形锚点校验通过")).toBeInTheDocument();

    shell.commands.set("verify_single_rom_slot", () =>
      Promise.reject({
        code: "WRONG_SLOT_GAME_CODE",
        message: { actual_code: "IPKE", expected_prefixes: "IRB/IRA", slot_id: "slot3_black_white" },
      }),
    );
    await pick("slot3_black_white", "/roms/hg.nds");
    expect(slot.getByRole("alert")).toHaveTextContent(
      "卡带型号与当前槽位不匹配：[slot3_black_white] 期望前缀 IRB/IRA，实际读取 IPKE",
    );
    expect(slot.getByText("✓ Tier-2 同源兼容版本图形锚点校验通过")).toBeInTheDocument();
    expect(banner()).toHaveTextContent("");
    expect(within(card("slot4_heartgold_soulsilver")).queryByRole("alert")).toBeNull();

    // Starting the next pick removes the slot's error.
    await pick("slot3_black_white", null);
    expect(slot.queryByRole("alert")).toBeNull();
  });

  it("keeps every slot that is still verifying busy and the bake closed until all have answered", async () => {
    await start();
    await pickAll();
    expect(bakeButton()).toBeEnabled();

    const first = deferred<VerifiedSlotRecord>();
    const second = deferred<VerifiedSlotRecord>();
    const pending = [first, second];
    shell.commands.set("verify_single_rom_slot", () => pending.shift()!.promise);
    await pick("slot1_firered", "/roms/fr2.gba");
    await pick("slot2_emerald", "/roms/em2.gba");
    for (const slotId of ["slot1_firered", "slot2_emerald"] as const) {
      expect(slotButton(slotId)).toBeDisabled();
      expect(slotButton(slotId)).toHaveTextContent(verifyingText);
    }
    expect(bakeButton()).toBeDisabled();

    await act(async () => first.resolve(record("slot1_firered", "verified_exact")));
    expect(slotButton("slot1_firered")).toBeEnabled();
    expect(slotButton("slot2_emerald")).toBeDisabled();
    expect(slotButton("slot2_emerald")).toHaveTextContent(verifyingText);
    expect(bakeButton()).toBeDisabled();
    fireEvent.click(bakeButton());
    expect(shell.ops()).not.toContain("invoke:bake_all_rom_slots");

    await act(async () => second.resolve(record("slot2_emerald")));
    expect(slotButton("slot2_emerald")).toHaveTextContent("重新选择 ROM");
    expect(bakeButton()).toBeEnabled();
  });

  it("bakes the picks in catalogue order, follows the progress and opens the ready view", async () => {
    const answer = deferred<CacheLockManifest>();
    shell.commands.set("bake_all_rom_slots", () => answer.promise);
    await start();
    // Picked out of catalogue order on purpose.
    for (const slotId of [...slotIds].reverse()) await pick(slotId, "/roms/" + slotId + ".bin");
    expect(bakeButton()).toBeEnabled();

    fireEvent.click(bakeButton());
    await settle();
    expect(shell.ops().slice(-3)).toEqual(["listen", "listening", "invoke:bake_all_rom_slots"]);
    const bakeCall = shell.calls.at(-1);
    const slotUris = (bakeCall?.op === "invoke" ? bakeCall.args?.["request"] : undefined) as { slotUris: object };
    expect(Object.entries(slotUris.slotUris)).toEqual(slotIds.map((slotId) => [slotId, "/roms/" + slotId + ".bin"]));

    expect(bakeButton()).toBeDisabled();
    expect(bakeButton()).toHaveTextContent(bakingText);
    for (const slotId of slotIds) expect(slotButton(slotId)).toBeDisabled();

    act(() => shell.emit("rom-bake-progress", { slotId: "slot1_firered", phase: "火红图块集", completedUnits: 1, totalUnits: 12, overallPercent: 16 }));
    const panel = within(screen.getByTestId("bake-progress"));
    expect(panel.getByText("火红图块集")).toBeInTheDocument();
    expect(panel.getByText("16%")).toBeInTheDocument();
    expect(panel.getByRole("progressbar")).toHaveStyle({ width: "16%" });

    await act(async () => answer.resolve(manifest));
    expect(screen.getByTestId("rom-cache-ready-view")).toBeInTheDocument();
    expect(tabs).toEqual(["online_lobby"]);
    expect(shell.ops().at(-1)).toBe("unlisten");
  });

  it("returns to the import view with its picks and the last progress after a failed bake", async () => {
    shell.commands.set("bake_all_rom_slots", async (_args, s) => {
      s.emit("rom-bake-progress", { slotId: "slot3_black_white", phase: "黑白战斗精灵", completedUnits: 50, totalUnits: 649, overallPercent: 31 });
      throw { code: "CORRUPT_CONTAINER", message: { container: "NARC", reason: "member 7 ends past the payload" } };
    });
    await start();
    await pickAll();
    fireEvent.click(bakeButton());
    await settle();

    expect(banner()).toHaveTextContent("[CORRUPT_CONTAINER] member 7 ends past the payload");
    expect(screen.getByTestId("rom-import-view")).toBeInTheDocument();
    expect(within(screen.getByTestId("bake-progress")).getByText("31%")).toBeInTheDocument();
    expect(within(card("slot5_platinum")).getByText("✓ Tier-2 同源兼容版本图形锚点校验通过")).toBeInTheDocument();
    expect(bakeButton()).toBeEnabled();
    expect(bakeButton()).toHaveTextContent(idleBakeText);
    expect(tabs).toEqual([]);
  });

  it("clears the cache back to the import view with the earlier picks and an open bake", async () => {
    shell.commands.set("clear_rom_cache", async () => null);
    await start();
    await bakeToReady();

    fireEvent.click(screen.getByRole("button", { name: "清理缓存并重新导入" }));
    await settle();
    expect(shell.ops().at(-1)).toBe("invoke:clear_rom_cache");
    expect(tabs).toEqual(["online_lobby", "rom_cache"]);
    expect(screen.getByTestId("rom-import-view")).toBeInTheDocument();
    expect(screen.queryByTestId("bake-progress")).toBeNull();
    for (const slotId of slotIds) expect(slotButton(slotId)).toHaveTextContent("重新选择 ROM");
    expect(bakeButton()).toBeEnabled();
  });

  it("keeps the ready view when the clear fails", async () => {
    shell.commands.set("clear_rom_cache", () => Promise.reject({ code: "IO", message: "Permission denied" }));
    lockAtStart = manifest;
    await start();
    fireEvent.click(screen.getByRole("button", { name: "清理缓存并重新导入" }));
    await settle();
    expect(banner()).toHaveTextContent("[IO] Permission denied");
    expect(screen.getByTestId("rom-cache-ready-view")).toBeInTheDocument();
    expect(tabs).toEqual(["online_lobby"]);
  });

  describe("self-test", () => {
    beforeEach(() => {
      lockAtStart = manifest;
    });

    it.each([
      ["700", 649, "盖诺赛克特"],
      ["", 25, "皮卡丘"],
      ["0", 1, "妙蛙种子"],
      ["493", 493, "阿尔宙斯"],
    ])("reads %j as species %i", async (text, species, name) => {
      await start();
      fireEvent.change(screen.getByRole("spinbutton"), { target: { value: text } });
      expect(screen.getByText("当前检视：#" + species + " " + name)).toBeInTheDocument();
      expect(screen.getByAltText(name + " back")).toHaveAttribute(
        "src",
        "local-asset://localhost/sprites/battle/" + species + "_back.webp",
      );
    });

    it("shows the fallback text instead of a follower past 493 and switches every image to shiny", async () => {
      await start();
      expect(screen.getByAltText("皮卡丘 follower")).toHaveAttribute("src", "local-asset://localhost/sprites/follower/25_normal.webp");
      fireEvent.click(screen.getByRole("button", { name: "普通色" }));
      expect(screen.getByRole("button", { name: "★ 闪光态" })).toBeInTheDocument();
      expect(screen.getByAltText("皮卡丘 front")).toHaveAttribute("src", "local-asset://localhost/sprites/battle/25_front_shiny.webp");
      expect(screen.getByAltText("皮卡丘 back")).toHaveAttribute("src", "local-asset://localhost/sprites/battle/25_back_shiny.webp");
      expect(screen.getByAltText("皮卡丘 follower")).toHaveAttribute("src", "local-asset://localhost/sprites/follower/25_shiny.webp");

      fireEvent.change(screen.getByRole("spinbutton"), { target: { value: "494" } });
      expect(screen.queryByAltText(/ follower$/)).toBeNull();
      expect(
        screen.getByText("#494～#649 合众世代在原版心金无地面跟随图，已触发优雅降级（仅渲染 HUD 队首图标）"),
      ).toBeInTheDocument();
    });

    it("plays the clamped species' cry and reports when audio cannot play", async () => {
      const play = vi.spyOn(audioManager, "playCryAudio").mockReturnValue(document.createElement("audio"));
      await start();
      fireEvent.change(screen.getByRole("spinbutton"), { target: { value: "700" } });
      fireEvent.click(screen.getByRole("button", { name: "试听叫声" }));
      expect(play).toHaveBeenLastCalledWith("local-asset://localhost/audio/cries/649.wav");
      expect(banner()).toHaveTextContent("");

      play.mockReturnValue(undefined);
      fireEvent.click(screen.getByRole("button", { name: "试听叫声" }));
      expect(banner()).toHaveTextContent("当前运行环境不支持音频播放");
    });
  });
});
