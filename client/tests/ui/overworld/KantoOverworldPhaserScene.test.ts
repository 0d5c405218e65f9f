import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RoomPlayer, WorldSnapshot } from "../../../src/net";
import type { FakeGameObject, FakeScene } from "./fakePhaser";
import { bundleFromRows, roomPlayer, worldSnapshot } from "./fixtures";

vi.mock("phaser", async () => (await import("./fakePhaser")).fakePhaserModule);
vi.mock("../../../src/ui/overworld/composeMapLayers", () => ({
  composeMapLayers: async (bundle: { width: number; height: number }) => ({
    groundCanvas: {},
    canopyCanvas: {},
    totalCols: bundle.width + 24,
    totalRows: bundle.height + 18,
  }),
}));

// Image loads the test settles by hand; unknown paths answer nothing at once.
const images = vi.hoisted(() => ({
  pending: new Map<string, (image: unknown) => void>(),
  held: new Set<string>(),
  loaded: new Map<string, { naturalWidth: number; naturalHeight: number }>(),
  generation: 0,
}));
vi.mock("../../../src/ui/overworld/overworldImages", () => ({
  assetImageGeneration: () => images.generation,
  loadAssetImage: (path: string) => {
    if (images.held.has(path)) return new Promise((resolve) => images.pending.set(path, resolve));
    return Promise.resolve(images.loaded.get(path) ?? null);
  },
}));

const { KantoOverworldPhaserScene } = await import("../../../src/ui/overworld/KantoOverworldPhaserScene");

type Scene = InstanceType<typeof KantoOverworldPhaserScene> & FakeScene;

const anchor = (x: number, y: number) => ({ x: (x + 12) * 16 + 8, y: (y + 9) * 16 + 16 });

//                      x: 012345678
const room = bundleFromRows(["#########", "#.......#", "#.......#", "#.......#", "#########"], {
  mapId: "MAP_PALLET_TOWN_PLAYERS_HOUSE_1F",
  allowRunning: false,
  warps: [{ warpIndex: 0, x: 7, y: 0, status: "locked", messageKey: "MAP_WARP_LOCKED_PHASE1" }],
  npcs: [{ localIndex: 4, graphicsSlug: "mom", x: 6, y: 2, facing: "left", isInteractableStarterOak: false, roleKind: "villager" }],
});
const lockedHint = "这扇门紧锁着，一期测试暂未开放该室内区域。";

function flush() {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

function setup(callbacks: ConstructorParameters<typeof KantoOverworldPhaserScene>[0] = {}) {
  const scene = new KantoOverworldPhaserScene(callbacks) as Scene;
  scene.create();
  return scene;
}

async function show(scene: Scene, snapshot: WorldSnapshot) {
  scene.applySnapshot(snapshot);
  await flush();
  await flush();
}

/** Runs engine frames of `delta` ms up to `untilMs`, starting after `fromMs`. */
function run(scene: Scene, fromMs: number, untilMs: number, delta = 16) {
  for (let time = fromMs + delta; time <= untilMs; time += delta) scene.update(time, delta);
}

function labels(scene: Scene): FakeGameObject[] {
  return scene.live("text").filter((text) => text.depth === 2100);
}

const remote = (change: Partial<RoomPlayer> = {}) =>
  roomPlayer({ sessionId: "s-remote", characterId: "c-remote", name: "小绿", x: 3, y: 3, followerVisible: false, ...change });

beforeEach(() => {
  images.pending.clear();
  images.held.clear();
  images.loaded.clear();
  images.generation = 0;
});

afterEach(() => {
  vi.useRealTimers();
});

describe("KantoOverworldPhaserScene", () => {
  it("starts with the camera zoomed, the engine's key capture off, and a snapshot that came early", async () => {
    const scene = new KantoOverworldPhaserScene() as Scene;
    scene.applySnapshot(worldSnapshot(room, [roomPlayer({ x: 2, y: 2, followerVisible: false })]));
    expect(scene.live()).toEqual([]);
    scene.create();
    await flush();
    expect(scene.camera).toMatchObject({ zoom: 2.5, background: "#090d16" });
    expect(scene.input.keyboard.globalCapture).toBe(false);
    const layers = scene.live("image").map((image) => [image.detail.key, image.depth, image.originX, image.originY]);
    expect(layers).toEqual([
      ["map-ground:MAP_PALLET_TOWN_PLAYERS_HOUSE_1F:a1b2c3d4e5f6", 10, 0, 0],
      ["map-canopy:MAP_PALLET_TOWN_PLAYERS_HOUSE_1F:a1b2c3d4e5f6", 2000, 0, 0],
    ]);
    // The NPC without a sheet is a slate block centred 8 pixels above its anchor.
    const npc = scene.live("rectangle").find((shape) => shape.detail.fill === 0x94a3b8)!;
    expect([npc.x, npc.y, npc.depth]).toEqual([anchor(6, 2).x, anchor(6, 2).y - 8, 100 + anchor(6, 2).y]);
  });

  it("draws players with placeholders and labels, in battle marked and coloured", async () => {
    const scene = setup();
    await show(scene, worldSnapshot(room, [roomPlayer({ x: 2, y: 2, followerVisible: false }), remote({ battleMode: "pvp" })]));
    const blocks = scene.live("rectangle").filter((shape) => shape.detail.width === 13);
    expect(blocks.map((shape) => [shape.detail.fill, shape.x, shape.y])).toEqual([
      [0x38bdf8, anchor(2, 2).x, anchor(2, 2).y - 8],
      [0xa78bfa, anchor(3, 3).x, anchor(3, 3).y - 8],
    ]);
    expect(labels(scene).map((label) => [label.text, label.colour, label.y])).toEqual([
      ["小赤", "#fde047", anchor(2, 2).y - 34],
      ["[对战] 小绿", "#fda4af", anchor(3, 3).y - 34],
    ]);
    scene.setDisplayPreferences(true, false);
    expect(labels(scene)[0]!.visible).toBe(false);
  });

  it("walks on held keys every 240 ms indoors, sends every step and shows a locked door's hint", async () => {
    const onStepCommand = vi.fn(() => undefined);
    const onBlockedHint = vi.fn();
    const scene = setup({ onStepCommand, onBlockedHint });
    await show(scene, worldSnapshot(room, [roomPlayer({ x: 5, y: 1, followerVisible: false })]));
    scene.setKeyboardMovement({ up: false, down: false, left: false, right: true });
    run(scene, -16, 480);
    expect(onStepCommand.mock.calls).toEqual([
      ["right", false],
      ["right", false],
      ["right", false],
    ]);
    // (6, 1), (7, 1), then the wall at (8, 1).
    expect(scene.predictedTile()).toEqual({ x: 7, y: 1, facing: "right" });
    run(scene, 480, 1200);
    const sprite = scene.live("rectangle").find((shape) => shape.detail.fill === 0x38bdf8)!;
    expect([sprite.x, sprite.y + 8]).toEqual([anchor(7, 1).x, anchor(7, 1).y]);
    expect(scene.camera.centre).toEqual({ x: anchor(7, 1).x, y: anchor(7, 1).y - 8 });

    scene.setKeyboardMovement({ up: true, down: false, left: false, right: false });
    run(scene, 1200, 1440);
    expect(onBlockedHint).toHaveBeenLastCalledWith(lockedHint);
    expect(scene.predictedTile()).toEqual({ x: 7, y: 1, facing: "up" });
  });

  it("takes no step in battle and asks nothing of A there", async () => {
    const onStepCommand = vi.fn();
    const onInteractNpc = vi.fn();
    const scene = setup({ onStepCommand, onInteractNpc });
    await show(scene, worldSnapshot(room, [roomPlayer({ x: 5, y: 2, battleMode: "pve", followerVisible: false })]));
    scene.setVirtualInput("right", false);
    run(scene, 0, 500);
    scene.triggerContextAction();
    expect(onStepCommand).not.toHaveBeenCalled();
    expect(onInteractNpc).not.toHaveBeenCalled();

    await show(scene, worldSnapshot(room, [roomPlayer({ x: 5, y: 2, followerVisible: false })]));
    scene.triggerContextAction();
    expect(onInteractNpc).toHaveBeenCalledWith(4);
  });

  it("moves the sprite and its follower to the server's tile after a refusal, replaying the later step", async () => {
    const answers = [1, 2];
    const scene = setup({ onStepCommand: () => answers.shift() });
    await show(scene, worldSnapshot(room, [roomPlayer({ x: 2, y: 2, followerX: 1, followerY: 2, leadSpeciesId: 25 })]));
    scene.setKeyboardMovement({ up: false, down: false, left: false, right: true });
    run(scene, -16, 240);
    scene.setKeyboardMovement({ up: false, down: false, left: false, right: false });
    expect(scene.predictedTile()).toMatchObject({ x: 4, y: 2 });

    scene.applyServerRejection({ seq: 1, reason: "collision_blocked", messageKey: undefined, authoritativeX: 2, authoritativeY: 2, authoritativeFacing: "down" });
    expect(scene.predictedTile()).toEqual({ x: 3, y: 2, facing: "right" });
    run(scene, 240, 1000);
    const [player] = scene.drawnPlayers();
    expect([player!.x, player!.y]).toEqual([anchor(3, 2).x, anchor(3, 2).y]);
    expect(player!.follower).toMatchObject({ tileX: 2, tileY: 2 });
  });

  it("glides a remote player one tile with alternating frames and jumps when it moved further than four tiles", async () => {
    images.loaded.set("sprites/overworld/kanto/player_red.webp", { naturalWidth: 144, naturalHeight: 32 });
    const scene = setup();
    await show(scene, worldSnapshot(room, [roomPlayer({ followerVisible: false }), remote({ stepSeq: 4 })]));
    const sprite = () => scene.live("sprite").filter((object) => object.detail.key === "npc:player_red")[1]!;
    await show(scene, worldSnapshot(room, [roomPlayer({ followerVisible: false }), remote({ x: 4, facing: "right" })]));
    scene.update(16, 16);
    // stepPhase 4 + 1 is odd: the second walking frame, flipped for right.
    expect([sprite().frame, sprite().flipX]).toEqual([8, true]);
    expect(sprite().x).toBeGreaterThan(anchor(3, 3).x);
    expect(sprite().x).toBeLessThan(anchor(4, 3).x);
    run(scene, 16, 400);
    expect([sprite().x, sprite().frame]).toEqual([anchor(4, 3).x, 2]);

    await show(scene, worldSnapshot(room, [roomPlayer({ followerVisible: false }), remote({ x: 4, y: 3 + 5 })]));
    scene.update(416, 16);
    expect([sprite().x, sprite().y]).toEqual([anchor(4, 8).x, anchor(4, 8).y]);
  });

  it("keeps one node per player when snapshots overlap a sheet load", async () => {
    images.held.add("sprites/overworld/kanto/player_red.webp");
    const scene = setup();
    scene.applySnapshot(worldSnapshot(room, [remote()]));
    scene.applySnapshot(worldSnapshot(room, [remote({ x: 5 })]));
    scene.applySnapshot(worldSnapshot(room, [remote({ x: 6 })]));
    await flush();
    images.pending.get("sprites/overworld/kanto/player_red.webp")!({ naturalWidth: 144, naturalHeight: 32 });
    await flush();
    await flush();
    expect(scene.live("sprite")).toHaveLength(1);
    expect(labels(scene)).toHaveLength(1);
    run(scene, 0, 1000);
    expect(scene.drawnPlayers()[0]).toMatchObject({ x: anchor(6, 3).x });
  });

  it("clears every label and bubble of the old map on a map change, and drops loads that end after the scene stopped", async () => {
    const scene = setup();
    await show(scene, worldSnapshot(room, [roomPlayer({ followerVisible: false }), remote()]));
    scene.showNearbyChatBubble("c-remote", "你好");
    const old = scene.live("text");
    expect(old).toHaveLength(4);
    const town = bundleFromRows(["....", "...."], { mapId: "MAP_PALLET_TOWN", contentHash: "ffff0000" });
    await show(scene, worldSnapshot(town, [roomPlayer({ x: 0, y: 0, followerVisible: false })]));
    expect(old.every((text) => text.destroyed)).toBe(true);
    expect(labels(scene).map((label) => label.text)).toEqual(["小赤"]);

    images.held.add("sprites/overworld/kanto/player_red.webp");
    scene.applySnapshot(worldSnapshot(town, [roomPlayer({ x: 0, y: 0, followerVisible: false }), remote({ x: 1, y: 1 })]));
    await flush();
    scene.shutdown();
    const before = scene.objects.length;
    images.pending.get("sprites/overworld/kanto/player_red.webp")!(null);
    await flush();
    expect(scene.objects.length).toBe(before);
  });

  it("shows a bubble cut to 26 characters and hides it after 4.5 s", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(10_000);
    const scene = setup();
    await show(scene, worldSnapshot(room, [roomPlayer({ followerVisible: false })]));
    scene.showNearbyChatBubble("c-local", "一二三四五六七八九十".repeat(3));
    expect(scene.drawnPlayers()[0]!.bubble).toBe(`${"一二三四五六七八九十".repeat(3).slice(0, 26)}…`);
    vi.setSystemTime(14_499);
    scene.update(16, 16);
    expect(scene.drawnPlayers()[0]!.bubble).not.toBeNull();
    vi.setSystemTime(14_500);
    scene.update(32, 16);
    expect(scene.drawnPlayers()[0]!.bubble).toBeNull();
  });

  it("places a follower under its player, a shiny one without a sheet as an amber circle, none past species 493", async () => {
    const scene = setup();
    await show(scene, worldSnapshot(room, [roomPlayer({ x: 2, y: 2, followerX: 1, followerY: 2, leadSpeciesId: 6, leadIsShiny: true })]));
    const circle = scene.live("circle")[0]!;
    expect([circle.detail.fill, circle.detail.radius, circle.x, circle.y, circle.depth]).toEqual([
      0xfbbf24,
      6,
      anchor(1, 2).x,
      anchor(1, 2).y - 6,
      99 + anchor(1, 2).y,
    ]);
    await show(scene, worldSnapshot(room, [roomPlayer({ x: 2, y: 2, leadSpeciesId: 494 })]));
    expect(scene.live("circle")).toEqual([]);
  });

  it("draws the map and its characters again once failed images were forgotten", async () => {
    const scene = setup();
    const snapshot = worldSnapshot(room, [roomPlayer({ x: 2, y: 2, followerVisible: false })]);
    await show(scene, snapshot);
    await show(scene, snapshot);
    expect(scene.objects.filter((object) => object.kind === "image")).toHaveLength(2);
    expect(scene.live("sprite")).toEqual([]);

    // A bake finished: the player's sheet exists now.
    images.loaded.set("sprites/overworld/kanto/player_red.webp", { naturalWidth: 144, naturalHeight: 32 });
    images.generation = 1;
    await show(scene, snapshot);
    expect(scene.objects.filter((object) => object.kind === "image")).toHaveLength(4);
    expect(scene.live("image")).toHaveLength(2);
    expect(scene.live("sprite").map((sprite) => [sprite.detail.key, sprite.x, sprite.y])).toEqual([["npc:player_red", anchor(2, 2).x, anchor(2, 2).y]]);
    expect(scene.predictedTile()).toEqual({ x: 2, y: 2, facing: "down" });
  });

  it("samples the frame rate every 500 ms", async () => {
    const onFpsSample = vi.fn();
    const scene = setup({ onFpsSample });
    run(scene, 0, 1000, 100);
    expect(onFpsSample.mock.calls).toEqual([[60], [60]]);
  });
});
