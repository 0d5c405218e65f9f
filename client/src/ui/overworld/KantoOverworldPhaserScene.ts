// The overworld scene: the current map as two composed layers, its NPCs, every
// player of the world room with a label, a chat bubble and a follower, and the
// local player's predicted steps.
import * as Phaser from "phaser";
import { type Direction, lookupLocalizedString, type MapBundle } from "../../contract";
import { offlineDexData } from "../../contract/gameData";
import type { HeldMovement } from "../../input";
import { hasFollowerSprite } from "../../map";
import type { MoveRejection, RoomPlayer, WorldSnapshot } from "../../net";
import { bubbleLifetimeMs, cutBubbleText } from "./chatBubble";
import { composeMapLayers } from "./composeMapLayers";
import { chooseContextAction } from "./contextAction";
import { planHeldStep } from "./heldStepInput";
import { LocalMovementPredictor } from "./movementPrediction";
import {
  characterDepth,
  depths,
  distancePx,
  followerDepth,
  followerFrameFor,
  glideStepPx,
  glideToward,
  type PixelPoint,
  tileAnchor,
  trainerFrameFor,
} from "./overworldGeometry";
import { assetImageGeneration, loadAssetImage } from "./overworldImages";
import {
  followerFrameLayout,
  followerSheetPath,
  followerTextureKey,
  isSafeSheetSlug,
  itemBallSlug,
  mapTextureKeys,
  playerSheetSlug,
  trainerFrameWidth,
  trainerSheetPath,
  trainerTextureKey,
} from "./overworldSheets";
import type { OverworldCallbacks } from "./overworldTypes";

export interface OverworldSceneCallbacks extends OverworldCallbacks {
  onFpsSample?: (framesPerSecond: number) => void;
}

type CharacterShape = Phaser.GameObjects.Sprite | Phaser.GameObjects.Rectangle;
type FollowerShape = Phaser.GameObjects.Sprite | Phaser.GameObjects.Arc;

interface FollowerNode {
  sprite: FollowerShape;
  isPlaceholder: boolean;
  speciesId: number;
  isShiny: boolean;
  frameCount: number;
  visualPxX: number;
  visualPxY: number;
  targetTileX: number;
  targetTileY: number;
  facing: Direction;
}

interface PlayerNode {
  characterId: string;
  sprite: CharacterShape;
  isPlaceholder: boolean;
  nameText: Phaser.GameObjects.Text;
  bubbleText: Phaser.GameObjects.Text;
  bubbleExpiresAtMs: number;
  visualPxX: number;
  visualPxY: number;
  targetTileX: number;
  targetTileY: number;
  facing: Direction;
  isRunning: boolean;
  stepPhase: number;
  textureSlug: string;
  followerNode: FollowerNode | null;
  /** Set while its follower sheet loads, so overlapping syncs do not add a second one. */
  followerLoading: boolean;
  /** Set once destroyed; loads that finish later leave it alone. */
  removed: boolean;
}

/** Placeholders are centred above the anchor; sprites stand on it. */
const playerPlaceholderLift = 8;
const followerPlaceholderLift = 6;
const followerSpriteDrop = 2;

const localLabelColour = "#fde047";
const remoteLabelColour = "#e2e8f0";
const battleLabelColour = "#fda4af";

export const overworldSceneKey = "KantoOverworld";

export interface DrawnPlayer {
  sessionId: string;
  x: number;
  y: number;
  label: string;
  labelVisible: boolean;
  placeholder: boolean;
  /** The bubble's text while it shows. */
  bubble: string | null;
  follower: { tileX: number; tileY: number; placeholder: boolean } | null;
}

/** Labels are drawn at about the camera's zoom, so 8-pixel text stays sharp on screen. */
const labelResolution = 3;

function playerLabel(player: RoomPlayer, local: boolean): { text: string; colour: string } {
  if (player.battleMode !== "none") return { text: `[对战] ${player.name}`, colour: battleLabelColour };
  return { text: player.name, colour: local ? localLabelColour : remoteLabelColour };
}

/** The session id of the local player: the room's own, unless the session found the player by character. */
function localSessionOf(snapshot: WorldSnapshot): string {
  return snapshot.localPlayer?.sessionId ?? snapshot.sessionId;
}

function systemMessage(key: string): string {
  return lookupLocalizedString(offlineDexData, "systemMessages", key, "zh-Hans");
}

export class KantoOverworldPhaserScene extends Phaser.Scene {
  private currentMapKey = "";
  private groundImage: Phaser.GameObjects.Image | null = null;
  private canopyImage: Phaser.GameObjects.Image | null = null;
  private npcObjects: (Phaser.GameObjects.Sprite | Phaser.GameObjects.Rectangle)[] = [];
  private readonly playerNodes = new Map<string, PlayerNode>();
  private readonly loadedSheets = new Map<string, number>();
  /** The image generation the map on screen was drawn with. */
  private shownImageGeneration = -1;
  /** The image generation each map texture was composed with. */
  private readonly mapTextureGenerations = new Map<string, number>();
  private latestSnapshot: WorldSnapshot | null = null;
  private readonly prediction = new LocalMovementPredictor();
  private nextLocalInputAtMs = 0;
  private keyState: HeldMovement = { up: false, down: false, left: false, right: false };
  private virtualDirection: Direction | null = null;
  private virtualRun = false;
  private autoSprintEnabled = true;
  private showSelfNameEnabled = true;
  private fpsSampleAccumMs = 0;
  private callbacks: OverworldSceneCallbacks;
  /** The last sequence number handed out when the step callback answers none. */
  private lastStepSeq = 0;
  private running = false;
  /** Snapshot applications run one at a time; only the newest waiting one is kept. */
  private applying = false;
  private waitingSnapshot: WorldSnapshot | null = null;

  constructor(callbacks: OverworldSceneCallbacks = {}) {
    super({ key: overworldSceneKey });
    this.callbacks = callbacks;
  }

  setCallbacks(callbacks: OverworldSceneCallbacks): void {
    this.callbacks = callbacks;
  }

  /** True while the scene runs and has not been shut down. */
  isRunning(): boolean {
    return this.running;
  }

  // ---- engine hooks ----

  create(): void {
    this.running = true;
    this.events.once(Phaser.Scenes.Events.SHUTDOWN, () => (this.running = false));
    this.events.once(Phaser.Scenes.Events.DESTROY, () => (this.running = false));
    this.cameras.main.setZoom(2.5);
    this.cameras.main.setBackgroundColor("#090d16");
    // The page's keyboard manager owns the keys, so text fields keep arrows and Space.
    this.input.keyboard?.disableGlobalCapture();
    if (this.latestSnapshot !== null) this.applySnapshot(this.latestSnapshot);
  }

  override update(time: number, delta: number): void {
    this.processHeldMovementInput(time);
    const localSessionId = this.latestSnapshot === null ? undefined : localSessionOf(this.latestSnapshot);
    const now = Date.now();
    for (const [sessionId, node] of this.playerNodes) {
      this.moveNode(node, delta, time, now);
      if (sessionId === localSessionId) {
        node.nameText.setVisible(this.showSelfNameEnabled);
        this.cameras.main.centerOn(Math.round(node.visualPxX), Math.round(node.visualPxY - 8));
      }
    }
    this.fpsSampleAccumMs += delta;
    if (this.fpsSampleAccumMs >= 500) {
      this.fpsSampleAccumMs = 0;
      this.callbacks.onFpsSample?.(Math.round(this.game.loop.actualFps));
    }
  }

  // ---- operations called by the host ----

  applySnapshot(snapshot: WorldSnapshot): void {
    this.latestSnapshot = snapshot;
    if (!this.running) return;
    if (this.applying) {
      this.waitingSnapshot = snapshot;
      return;
    }
    this.applying = true;
    void this.applyInOrder(snapshot);
  }

  applyServerRejection(rejection: MoveRejection): void {
    const snapshot = this.latestSnapshot;
    const server = snapshot?.localPlayer ?? undefined;
    if (snapshot !== null && this.prediction.applyRejection(snapshot.mapBundle, rejection, this.localLeadSpecies(), server)) {
      this.moveLocalNodeToPrediction();
    }
    if (rejection.messageKey !== undefined && rejection.messageKey !== "") {
      this.callbacks.onBlockedHint?.(systemMessage(rejection.messageKey));
    }
  }

  setKeyboardMovement(held: HeldMovement): void {
    this.keyState = { up: held.up, down: held.down, left: held.left, right: held.right };
  }

  setVirtualInput(direction: Direction | null, run: boolean): void {
    this.virtualDirection = direction;
    this.virtualRun = run;
  }

  setDisplayPreferences(autoSprint: boolean, showSelfName: boolean): void {
    this.autoSprintEnabled = autoSprint;
    this.showSelfNameEnabled = showSelfName;
    const local = this.latestSnapshot === null ? undefined : this.playerNodes.get(localSessionOf(this.latestSnapshot));
    local?.nameText.setVisible(showSelfName);
  }

  triggerContextAction(): void {
    const snapshot = this.latestSnapshot;
    const local = snapshot?.localPlayer;
    if (snapshot === null || snapshot === undefined || local === null || local === undefined || local.battleMode !== "none") return;
    const tile = this.prediction.tile ?? local;
    const action = chooseContextAction(snapshot.mapBundle, tile.x, tile.y);
    if (action.kind === "oak_starter") this.callbacks.onInteractOakStarter?.();
    else if (action.kind === "npc") this.callbacks.onInteractNpc?.(action.localIndex);
    else if (action.kind === "pc") this.callbacks.onOpenPcPanel?.();
  }

  showNearbyChatBubble(characterId: string, text: string): void {
    if (!this.running) return;
    const shown = cutBubbleText(text);
    const expiresAt = Date.now() + bubbleLifetimeMs;
    for (const node of this.playerNodes.values()) {
      if (node.characterId !== characterId) continue;
      node.bubbleText.setText(shown).setVisible(true);
      node.bubbleExpiresAtMs = expiresAt;
    }
  }

  /** The predicted tile of the local player, for tests and tools. */
  predictedTile(): { x: number; y: number; facing: Direction } | null {
    const tile = this.prediction.tile;
    return tile === null ? null : { x: tile.x, y: tile.y, facing: tile.facing };
  }

  /** What is drawn for each player now, by session id, for tests and tools. */
  drawnPlayers(): DrawnPlayer[] {
    return [...this.playerNodes].map(([sessionId, node]) => ({
      sessionId,
      x: node.visualPxX,
      y: node.visualPxY,
      label: node.nameText.text,
      labelVisible: node.nameText.visible,
      placeholder: node.isPlaceholder,
      bubble: node.bubbleText.visible ? node.bubbleText.text : null,
      follower:
        node.followerNode === null
          ? null
          : { tileX: node.followerNode.targetTileX, tileY: node.followerNode.targetTileY, placeholder: node.followerNode.isPlaceholder },
    }));
  }

  // ---- the frame step ----

  private moveNode(node: PlayerNode, delta: number, time: number, now: number): void {
    const target = tileAnchor(node.targetTileX, node.targetTileY);
    const step = glideStepPx(node.isRunning, delta);
    const walking = distancePx({ x: node.visualPxX, y: node.visualPxY }, target) > 0.5;
    const drawn = glideToward({ x: node.visualPxX, y: node.visualPxY }, target, step);
    node.visualPxX = drawn.x;
    node.visualPxY = drawn.y;
    this.placeCharacter(node.sprite, node.isPlaceholder, drawn);
    node.nameText.setPosition(drawn.x, drawn.y - 34);
    node.bubbleText.setPosition(drawn.x, drawn.y - 46);
    if (node.bubbleExpiresAtMs > 0 && now >= node.bubbleExpiresAtMs) {
      node.bubbleExpiresAtMs = 0;
      node.bubbleText.setVisible(false);
    }
    if (!node.isPlaceholder) {
      const frame = trainerFrameFor(node.facing, walking, node.stepPhase);
      (node.sprite as Phaser.GameObjects.Sprite).setFrame(frame.frame).setFlipX(frame.flipX);
    }
    if (node.followerNode !== null) this.moveFollower(node.followerNode, step, time);
  }

  private moveFollower(follower: FollowerNode, step: number, time: number): void {
    const target = tileAnchor(follower.targetTileX, follower.targetTileY);
    const moving = distancePx({ x: follower.visualPxX, y: follower.visualPxY }, target) > 0.5;
    const drawn = glideToward({ x: follower.visualPxX, y: follower.visualPxY }, target, step);
    follower.visualPxX = drawn.x;
    follower.visualPxY = drawn.y;
    this.placeFollower(follower.sprite, follower.isPlaceholder, drawn);
    if (!follower.isPlaceholder) {
      const frame = followerFrameFor(follower.facing, follower.frameCount, moving ? Math.floor(time / 150) : 0);
      (follower.sprite as Phaser.GameObjects.Sprite).setFrame(frame.frame).setFlipX(frame.flipX);
    }
  }

  private placeCharacter(shape: CharacterShape, placeholder: boolean, at: PixelPoint): void {
    shape.setPosition(at.x, placeholder ? at.y - playerPlaceholderLift : at.y);
    shape.setDepth(characterDepth(at.y));
  }

  private placeFollower(shape: FollowerShape, placeholder: boolean, at: PixelPoint): void {
    shape.setPosition(at.x, placeholder ? at.y - followerPlaceholderLift : at.y + followerSpriteDrop);
    shape.setDepth(followerDepth(at.y));
  }

  // ---- local steps ----

  private localLeadSpecies(): number {
    return this.latestSnapshot?.localPlayer?.leadSpeciesId ?? 0;
  }

  private processHeldMovementInput(time: number): void {
    const snapshot = this.latestSnapshot;
    const local = snapshot?.localPlayer;
    if (snapshot === null || snapshot === undefined || this.prediction.tile === null) return;
    if (local === null || local === undefined || local.battleMode !== "none") return;
    const bundle = snapshot.mapBundle;
    const input = { keys: this.keyState, virtualDirection: this.virtualDirection, virtualRun: this.virtualRun, autoSprint: this.autoSprintEnabled };
    const planned = planHeldStep(input, bundle.allowRunning, time, this.nextLocalInputAtMs);
    if (planned === null) return;
    const { direction, running } = planned;
    this.nextLocalInputAtMs = planned.nextInputAtMs;

    const predicted = this.prediction.step(bundle, direction, this.localLeadSpecies());
    const node = this.playerNodes.get(localSessionOf(snapshot));
    if (node !== undefined) {
      node.facing = direction;
      node.isRunning = running;
    }
    const answered = this.callbacks.onStepCommand?.(direction, running);
    this.lastStepSeq = typeof answered === "number" ? answered : this.lastStepSeq + 1;
    this.prediction.recordSent(this.lastStepSeq, direction, Date.now());

    const evaluation = predicted.evaluation;
    if (!evaluation.allowed) {
      if (evaluation.messageKey !== undefined) this.callbacks.onBlockedHint?.(systemMessage(evaluation.messageKey));
      return;
    }
    if (!predicted.moved || node === undefined) return;
    node.stepPhase += 1;
    this.moveLocalNodeToPrediction(predicted.followerVisible);
  }

  /** Points the local node and its follower at the predicted tile (after a step or a correction). */
  private moveLocalNodeToPrediction(followerVisible = true): void {
    const snapshot = this.latestSnapshot;
    const tile = this.prediction.tile;
    const node = snapshot === null ? undefined : this.playerNodes.get(localSessionOf(snapshot));
    if (tile === null || node === undefined) return;
    node.targetTileX = tile.x;
    node.targetTileY = tile.y;
    node.facing = tile.facing;
    if (node.followerNode !== null && followerVisible) {
      node.followerNode.targetTileX = tile.followerX;
      node.followerNode.targetTileY = tile.followerY;
      node.followerNode.facing = tile.followerFacing;
    }
  }

  // ---- snapshots ----

  private async applyInOrder(first: WorldSnapshot): Promise<void> {
    let snapshot: WorldSnapshot | null = first;
    try {
      while (snapshot !== null && this.running) {
        await this.applyOne(snapshot);
        snapshot = this.waitingSnapshot;
        this.waitingSnapshot = null;
      }
    } finally {
      this.applying = false;
    }
  }

  private async applyOne(snapshot: WorldSnapshot): Promise<void> {
    const mapKey = `${snapshot.mapId}:${snapshot.mapBundle.contentHash}`;
    if (mapKey !== this.currentMapKey) {
      this.currentMapKey = mapKey;
      this.prediction.clear();
      await this.rebuildMapLayersAndNpcs(snapshot.mapBundle, mapKey);
    } else if (this.shownImageGeneration !== assetImageGeneration()) {
      // Images that failed before may exist now (a bake finished): draw the map and its characters again.
      await this.rebuildMapLayersAndNpcs(snapshot.mapBundle, mapKey);
    }
    if (this.stale(mapKey)) return;
    await this.syncPlayers(snapshot, mapKey);
  }

  /** True when the scene stopped or a newer map took over while waiting. */
  private stale(mapKey: string): boolean {
    return !this.running || this.currentMapKey !== mapKey;
  }

  private async rebuildMapLayersAndNpcs(bundle: MapBundle, mapKey: string): Promise<void> {
    for (const npc of this.npcObjects) npc.destroy();
    this.npcObjects = [];
    for (const node of this.playerNodes.values()) this.destroyNode(node);
    this.playerNodes.clear();

    const generation = assetImageGeneration();
    this.shownImageGeneration = generation;
    const keys = mapTextureKeys(mapKey);
    // A map version is painted once; its textures stay for the life of the engine.
    if (!this.hasMapTextures(keys, generation)) {
      const layers = await composeMapLayers(bundle);
      if (this.stale(mapKey)) return;
      this.replaceMapTexture(keys.ground, layers.groundCanvas, generation);
      this.replaceMapTexture(keys.canopy, layers.canopyCanvas, generation);
    }
    this.groundImage?.destroy();
    this.canopyImage?.destroy();
    this.groundImage = this.add.image(0, 0, keys.ground).setOrigin(0, 0).setDepth(depths.ground);
    this.canopyImage = this.add.image(0, 0, keys.canopy).setOrigin(0, 0).setDepth(depths.canopy);

    for (const npc of bundle.npcs) {
      const key = await this.ensureTrainerSheet(npc.graphicsSlug);
      if (this.stale(mapKey)) return;
      const anchor = tileAnchor(npc.x, npc.y);
      const depth = characterDepth(anchor.y);
      if (key === null) {
        const colour = npc.isInteractableStarterOak ? 0xf59e0b : 0x94a3b8;
        this.npcObjects.push(this.add.rectangle(anchor.x, anchor.y - 8, 12, 16, colour).setDepth(depth));
        continue;
      }
      const frame = npc.graphicsSlug === itemBallSlug ? { frame: 0, flipX: false } : trainerFrameFor(npc.facing, false, 0);
      const sprite = this.add.sprite(anchor.x, anchor.y, key, frame.frame).setOrigin(0.5, 1).setFlipX(frame.flipX).setDepth(depth);
      this.npcObjects.push(sprite);
    }
  }

  /** True when both layers of the map version are textures composed with the current images. */
  private hasMapTextures(keys: { ground: string; canopy: string }, generation: number): boolean {
    return [keys.ground, keys.canopy].every((key) => this.textures.exists(key) && this.mapTextureGenerations.get(key) === generation);
  }

  /** Adds a composed layer as a texture; art composed before new sheets arrived is replaced. */
  private replaceMapTexture(key: string, canvas: HTMLCanvasElement, generation: number): void {
    if (this.textures.exists(key)) this.textures.remove(key);
    this.textures.addCanvas(key, canvas);
    this.mapTextureGenerations.set(key, generation);
  }

  private async syncPlayers(snapshot: WorldSnapshot, mapKey: string): Promise<void> {
    const seen = new Set<string>();
    const localSessionId = localSessionOf(snapshot);
    for (const player of snapshot.players) {
      seen.add(player.sessionId);
      const local = player.sessionId === localSessionId;
      if (local) this.syncLocalPrediction(snapshot, player);
      let node = this.playerNodes.get(player.sessionId);
      if (node === undefined) {
        const created = await this.createPlayerNode(player, local);
        if (this.stale(mapKey)) {
          if (created !== null) this.destroyNode(created);
          return;
        }
        // One node per session id, whatever else ran while the sheet loaded.
        const existing = this.playerNodes.get(player.sessionId);
        if (existing !== undefined) {
          if (created !== null) this.destroyNode(created);
          this.updatePlayerNode(existing, player, local);
          node = existing;
        } else if (created !== null) {
          node = created;
          this.playerNodes.set(player.sessionId, node);
        } else {
          continue;
        }
      } else {
        this.updatePlayerNode(node, player, local);
      }
      await this.syncFollowerForPlayerNode(node, player, local);
      if (this.stale(mapKey)) return;
    }
    for (const [sessionId, node] of this.playerNodes) {
      if (seen.has(sessionId)) continue;
      this.destroyNode(node);
      this.playerNodes.delete(sessionId);
    }
  }

  private syncLocalPrediction(snapshot: WorldSnapshot, player: RoomPlayer): void {
    const tile = this.prediction.tile;
    if (tile === null || tile.mapId !== snapshot.mapId) {
      this.prediction.resetFrom(snapshot.mapId, player);
      this.moveLocalNodeToPrediction();
      return;
    }
    if (this.prediction.reconcile(player, Date.now())) this.moveLocalNodeToPrediction(player.followerVisible);
  }

  private updatePlayerNode(node: PlayerNode, player: RoomPlayer, local: boolean): void {
    const label = playerLabel(player, local);
    if (node.nameText.text !== label.text) node.nameText.setText(label.text).setColor(label.colour);
    if (local) {
      node.nameText.setVisible(this.showSelfNameEnabled);
      return;
    }
    if (node.targetTileX !== player.x || node.targetTileY !== player.y) node.stepPhase += 1;
    node.targetTileX = player.x;
    node.targetTileY = player.y;
    node.facing = player.facing;
    node.isRunning = player.isRunning;
  }

  private async createPlayerNode(player: RoomPlayer, local: boolean): Promise<PlayerNode | null> {
    const slug = playerSheetSlug(player.avatarPreset);
    const key = await this.ensureTrainerSheet(slug);
    if (!this.running) return null;
    const tile = local ? (this.prediction.tile ?? player) : player;
    const anchor = tileAnchor(tile.x, tile.y);
    const sprite: CharacterShape =
      key === null
        ? this.add.rectangle(anchor.x, anchor.y - playerPlaceholderLift, 13, 18, local ? 0x38bdf8 : 0xa78bfa)
        : this.add.sprite(anchor.x, anchor.y, key, 0).setOrigin(0.5, 1);
    sprite.setDepth(characterDepth(anchor.y));
    const label = playerLabel(player, local);
    const nameText = this.add
      .text(anchor.x, anchor.y - 34, label.text, {
        fontFamily: "monospace",
        fontSize: "8px",
        color: label.colour,
        backgroundColor: "rgba(2,6,23,0.65)",
        padding: { x: 2, y: 1 },
        resolution: labelResolution,
      })
      .setOrigin(0.5, 1)
      .setDepth(depths.nameLabel);
    if (local) nameText.setVisible(this.showSelfNameEnabled);
    const bubbleText = this.add
      .text(anchor.x, anchor.y - 46, "", {
        fontFamily: "sans-serif",
        fontSize: "8px",
        color: "#0f172a",
        backgroundColor: "rgba(248,250,252,0.94)",
        padding: { x: 3, y: 2 },
        resolution: labelResolution,
      })
      .setOrigin(0.5, 1)
      .setDepth(depths.chatBubble)
      .setVisible(false);
    const node: PlayerNode = {
      characterId: player.characterId,
      sprite,
      isPlaceholder: key === null,
      nameText,
      bubbleText,
      bubbleExpiresAtMs: 0,
      visualPxX: anchor.x,
      visualPxY: anchor.y,
      targetTileX: tile.x,
      targetTileY: tile.y,
      facing: tile.facing,
      isRunning: player.isRunning,
      stepPhase: player.stepSeq,
      textureSlug: slug,
      followerNode: null,
      followerLoading: false,
      removed: false,
    };
    return node;
  }

  private async syncFollowerForPlayerNode(node: PlayerNode, player: RoomPlayer, local: boolean): Promise<void> {
    if (!player.followerVisible || !hasFollowerSprite(player.leadSpeciesId)) {
      this.destroyFollower(node);
      return;
    }
    const predicted = local ? this.prediction.tile : null;
    const tileX = predicted?.followerX ?? player.followerX;
    const tileY = predicted?.followerY ?? player.followerY;
    const facing = predicted?.followerFacing ?? player.followerFacing;
    const current = node.followerNode;
    if (current !== null && current.speciesId === player.leadSpeciesId && current.isShiny === player.leadIsShiny) {
      if (!local) {
        current.targetTileX = tileX;
        current.targetTileY = tileY;
        current.facing = facing;
      }
      return;
    }
    if (node.followerLoading) return;
    this.destroyFollower(node);
    node.followerLoading = true;
    const sheet = await this.ensureFollowerSheet(player.leadSpeciesId, player.leadIsShiny);
    node.followerLoading = false;
    if (!this.running || node.removed) return;
    const anchor = tileAnchor(tileX, tileY);
    const sprite: FollowerShape =
      sheet === null
        ? this.add.circle(anchor.x, anchor.y - followerPlaceholderLift, 6, player.leadIsShiny ? 0xfbbf24 : 0x34d399)
        : this.add.sprite(anchor.x, anchor.y + followerSpriteDrop, sheet.key, 0).setOrigin(0.5, 1);
    sprite.setDepth(followerDepth(anchor.y));
    node.followerNode = {
      sprite,
      isPlaceholder: sheet === null,
      speciesId: player.leadSpeciesId,
      isShiny: player.leadIsShiny,
      frameCount: sheet?.frameCount ?? 1,
      visualPxX: anchor.x,
      visualPxY: anchor.y,
      targetTileX: tileX,
      targetTileY: tileY,
      facing,
    };
  }

  private destroyFollower(node: PlayerNode): void {
    node.followerNode?.sprite.destroy();
    node.followerNode = null;
  }

  private destroyNode(node: PlayerNode): void {
    node.removed = true;
    node.sprite.destroy();
    node.nameText.destroy();
    node.bubbleText.destroy();
    this.destroyFollower(node);
  }

  // ---- sheets ----

  /** The texture key of a trainer or NPC sheet, adding it on first use; null when it cannot be shown. */
  private async ensureTrainerSheet(slug: string): Promise<string | null> {
    if (!isSafeSheetSlug(slug)) return null;
    const key = trainerTextureKey(slug);
    if (this.textures.exists(key)) return key;
    const image = await loadAssetImage(trainerSheetPath(slug));
    if (!this.running || image === null) return null;
    if (!this.textures.exists(key)) {
      const frameWidth = trainerFrameWidth(slug, image.naturalWidth);
      this.textures.addSpriteSheet(key, image, { frameWidth, frameHeight: image.naturalHeight });
    }
    return key;
  }

  private async ensureFollowerSheet(speciesId: number, isShiny: boolean): Promise<{ key: string; frameCount: number } | null> {
    if (!hasFollowerSprite(speciesId)) return null;
    const key = followerTextureKey(speciesId, isShiny);
    const known = this.loadedSheets.get(key);
    if (known !== undefined && this.textures.exists(key)) return { key, frameCount: known };
    const image = await loadAssetImage(followerSheetPath(speciesId, isShiny));
    if (!this.running || image === null) return null;
    const layout = followerFrameLayout(image.naturalWidth, image.naturalHeight);
    if (!this.textures.exists(key)) {
      this.textures.addSpriteSheet(key, image, { frameWidth: layout.frameSize, frameHeight: layout.frameSize });
    }
    this.loadedSheets.set(key, layout.frameCount);
    return { key, frameCount: layout.frameCount };
  }
}
