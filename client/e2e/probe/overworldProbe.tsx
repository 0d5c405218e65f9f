// The probe's overworld route (#overworld): a minimal world frame around the
// overworld host, fed by a real world session, for the browser tests to drive.
import { StrictMode, useEffect, useRef, useState } from "react";
import { createRoot } from "react-dom/client";
import "../../src/index.css";
import { type CharacterSummary, type Direction, keybindingPreset } from "../../src/contract";
import { type HeldMovement, KeyboardInputManager } from "../../src/input";
import { enterWorldSession, type MoveRejection, type WorldSession, type WorldSnapshot } from "../../src/net";
import { type NearbyChatBubble, OverworldCanvasHost, type OverworldCaptureHandle } from "../../src/ui/overworld";
import type { DrawnPlayer, KantoOverworldPhaserScene } from "../../src/ui/overworld/KantoOverworldPhaserScene";

export interface SentStep {
  readonly seq: number;
  readonly direction: Direction;
  readonly running: boolean;
  /** The engine's frame time when the scene asked for the step. */
  readonly atMs: number;
}

export interface OverworldProbeView {
  readonly mounted: boolean;
  readonly steps: readonly SentStep[];
  readonly hints: readonly string[];
  readonly interactions: readonly string[];
  readonly snapshotTile: { x: number; y: number; stepSeq: number } | null;
  readonly mapId: string | null;
  readonly predicted: { x: number; y: number; facing: Direction } | null;
  readonly players: readonly DrawnPlayer[];
  /** The local player as drawn. */
  readonly local: DrawnPlayer | null;
  readonly camera: { x: number; y: number } | null;
  readonly canvas: { width: number; height: number } | null;
}

interface FrameControls {
  pressA(): void;
  setVirtual(direction: Direction | null, run: boolean): void;
  bubble(bubble: NearbyChatBubble): void;
  setFps(show: boolean): void;
}

const record = {
  session: null as WorldSession | null,
  scene: null as KantoOverworldPhaserScene | null,
  snapshot: null as WorldSnapshot | null,
  steps: [] as SentStep[],
  hints: [] as string[],
  interactions: [] as string[],
  controls: null as FrameControls | null,
  capture: { current: null } as { current: OverworldCaptureHandle | null },
};

interface FrameProps {
  session: WorldSession;
  first: WorldSnapshot;
  subscribe: (listener: { snapshot: (s: WorldSnapshot) => void; rejection: (r: MoveRejection) => void }) => void;
}

function ProbeWorldFrame({ session, first, subscribe }: FrameProps) {
  const [snapshot, setSnapshot] = useState(first);
  const [lastRejection, setLastRejection] = useState<MoveRejection | null>(null);
  const [held, setHeld] = useState<HeldMovement>({ up: false, down: false, left: false, right: false });
  const [actionSeq, setActionSeq] = useState(0);
  const [virtual, setVirtual] = useState<{ direction: Direction | null; run: boolean }>({ direction: null, run: false });
  const [bubble, setBubble] = useState<NearbyChatBubble | null>(null);
  const [showFps, setShowFps] = useState(false);
  const keyboard = useRef<KeyboardInputManager | null>(null);

  useEffect(() => {
    subscribe({ snapshot: setSnapshot, rejection: setLastRejection });
    const manager = new KeyboardInputManager(keybindingPreset("wasd_modern"), {
      onHeldMovementChange: setHeld,
      onOverworldAction: (action) => {
        if (action === "key_a") setActionSeq((seq) => seq + 1);
      },
    });
    keyboard.current = manager;
    const detach = manager.attach(window);
    record.controls = {
      pressA: () => setActionSeq((seq) => seq + 1),
      setVirtual: (direction, run) => setVirtual({ direction, run }),
      bubble: setBubble,
      setFps: setShowFps,
    };
    return detach;
  }, [subscribe]);

  return (
    <main className="min-h-screen bg-slate-900 p-4 text-slate-100">
      <input aria-label="聊天输入" className="mb-2 rounded bg-slate-800 px-2 py-1" />
      <OverworldCanvasHost
        snapshot={snapshot}
        lastRejection={lastRejection}
        virtualDirectionHeld={virtual.direction}
        virtualRunHeld={virtual.run}
        heldKeyboardMovement={held}
        autoSprint={true}
        showSelfName={true}
        showFpsCounter={showFps}
        virtualActionTriggerSeq={actionSeq}
        latestNearbyBubble={bubble}
        captureHandleRef={record.capture}
        onStepCommand={(direction, running) => {
          const seq = session.sendStep(direction, running);
          record.steps.push({ seq, direction, running, atMs: record.scene?.game.loop.now ?? performance.now() });
          return seq;
        }}
        onBlockedHint={(text) => record.hints.push(text)}
        onInteractOakStarter={() => record.interactions.push("oak")}
        onInteractNpc={(index) => record.interactions.push(`npc:${index}`)}
        onOpenPcPanel={() => record.interactions.push("pc")}
      />
    </main>
  );
}

async function enter(accessToken: string, character: CharacterSummary): Promise<boolean> {
  // Keep the scene within reach of the tests.
  const { KantoOverworldPhaserScene } = await import("../../src/ui/overworld/KantoOverworldPhaserScene");
  const create = KantoOverworldPhaserScene.prototype.create;
  KantoOverworldPhaserScene.prototype.create = function (this: KantoOverworldPhaserScene) {
    record.scene = this;
    create.call(this);
  };

  let listener: Parameters<FrameProps["subscribe"]>[0] | null = null;
  let firstSnapshot: (snapshot: WorldSnapshot) => void = () => undefined;
  const first = new Promise<WorldSnapshot>((resolve) => (firstSnapshot = resolve));
  record.session = await enterWorldSession({
    accessToken,
    character,
    onSnapshotChange: (snapshot) => {
      record.snapshot = snapshot;
      firstSnapshot(snapshot);
      listener?.snapshot(snapshot);
    },
    onConnectionStatusChange: () => undefined,
    onMoveRejected: (rejection) => listener?.rejection(rejection),
    onToastMessage: () => undefined,
    onDisconnected: () => undefined,
    onKickedByDuplicateLogin: () => undefined,
  });
  const root = document.createElement("div");
  document.body.append(root);
  const session = record.session;
  createRoot(root).render(
    <StrictMode>
      <ProbeWorldFrame
        session={session}
        first={await first}
        subscribe={(next) => {
          listener = next;
          if (record.snapshot !== null) next.snapshot(record.snapshot);
        }}
      />
    </StrictMode>,
  );
  return true;
}

function requireControls(): FrameControls {
  if (record.controls === null) throw new Error("the overworld frame is not mounted");
  return record.controls;
}

async function capture(): Promise<{ type: string; size: number; base64: string } | null> {
  const blob = (await record.capture.current?.capturePngBlob()) ?? null;
  if (blob === null) return null;
  const bytes = new Uint8Array(await blob.arrayBuffer());
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return { type: blob.type, size: blob.size, base64: btoa(binary) };
}

export interface FrameBenchResult {
  readonly frames: number;
  readonly medianFrameMs: number;
  readonly p95FrameMs: number;
  /** Time inside the engine's step (update and render) per frame. */
  readonly medianStepMs: number;
  readonly p95StepMs: number;
  readonly renderer: string;
}

function percentile(values: number[], fraction: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * fraction))] ?? 0;
}

/** Walks `remotes` extra players around the map (one tile every 250 ms) while timing the frames. */
async function benchFrames(remotes: number, durationMs: number): Promise<FrameBenchResult> {
  const scene = record.scene;
  const base = record.snapshot;
  if (scene === null || base === null) throw new Error("the overworld is not mounted");
  const { width, height } = base.mapBundle;
  const loop = 2 * (width - 3) + 2 * (height - 3);
  const tileOnLoop = (step: number) => {
    const at = ((step % loop) + loop) % loop;
    if (at < width - 3) return { x: 1 + at, y: 1, facing: "right" as const };
    if (at < width - 3 + height - 3) return { x: width - 2, y: 1 + at - (width - 3), facing: "down" as const };
    if (at < 2 * (width - 3) + height - 3) return { x: width - 2 - (at - (width - 3 + height - 3)), y: height - 2, facing: "left" as const };
    return { x: 1, y: height - 2 - (at - (2 * (width - 3) + height - 3)), facing: "up" as const };
  };
  const localPlayer = base.localPlayer;
  const remotePlayers = (tick: number) =>
    Array.from({ length: remotes }, (_, i) => {
      const tile = tileOnLoop(i * 7 + tick);
      const behind = tileOnLoop(i * 7 + tick - 1);
      return {
        ...(localPlayer ?? base.players[0]!),
        sessionId: `bench-${i}`,
        characterId: `bench-character-${i}`,
        name: `训练家${i}`,
        ...tile,
        stepSeq: tick,
        leadSpeciesId: (i % 493) + 1,
        leadIsShiny: i % 10 === 0,
        followerVisible: true,
        followerX: behind.x,
        followerY: behind.y,
        followerFacing: tile.facing,
        battleMode: "none" as const,
      };
    });
  let tick = 0;
  const publish = () => {
    const current = record.snapshot ?? base;
    scene.applySnapshot({ ...current, players: [...current.players, ...remotePlayers(tick)] });
    tick += 1;
  };
  publish();
  const walker = setInterval(publish, 250);
  // Let the nodes appear before timing.
  await new Promise((resolve) => setTimeout(resolve, 1000));

  const loopStep = scene.game.loop as unknown as { callback: (time: number, delta: number) => void };
  const engineStep = loopStep.callback;
  const stepTimes: number[] = [];
  loopStep.callback = (time, delta) => {
    const started = performance.now();
    engineStep(time, delta);
    stepTimes.push(performance.now() - started);
  };
  const frameTimes: number[] = [];
  await new Promise<void>((resolve) => {
    let last = performance.now();
    const end = last + durationMs;
    const frame = (now: number) => {
      frameTimes.push(now - last);
      last = now;
      if (now < end) requestAnimationFrame(frame);
      else resolve();
    };
    requestAnimationFrame(frame);
  });
  loopStep.callback = engineStep;
  clearInterval(walker);
  return {
    frames: frameTimes.length,
    medianFrameMs: percentile(frameTimes, 0.5),
    p95FrameMs: percentile(frameTimes, 0.95),
    medianStepMs: percentile(stepTimes, 0.5),
    p95StepMs: percentile(stepTimes, 0.95),
    renderer: scene.game.renderer.type === 2 ? "WebGL" : "Canvas",
  };
}

const overworldProbe = {
  enter,
  benchFrames,
  view: (): OverworldProbeView => {
    const scene = record.scene;
    const local = record.snapshot?.localPlayer ?? null;
    const camera = scene?.cameras?.main;
    const canvas = document.querySelector("canvas");
    const players = scene?.drawnPlayers() ?? [];
    return {
      mounted: scene !== null && scene.isRunning(),
      steps: record.steps,
      hints: record.hints,
      interactions: record.interactions,
      snapshotTile: local === null ? null : { x: local.x, y: local.y, stepSeq: local.stepSeq },
      mapId: record.snapshot?.mapId ?? null,
      predicted: scene?.predictedTile() ?? null,
      players,
      local: players.find((player) => player.sessionId === record.snapshot?.sessionId) ?? null,
      camera: camera === undefined ? null : { x: camera.midPoint.x, y: camera.midPoint.y },
      canvas: canvas === null ? null : { width: canvas.width, height: canvas.height },
    };
  },
  pressA: () => requireControls().pressA(),
  setVirtual: (direction: Direction | null, run: boolean) => requireControls().setVirtual(direction, run),
  bubble: (bubble: NearbyChatBubble) => requireControls().bubble(bubble),
  setFps: (show: boolean) => requireControls().setFps(show),
  capture,
  logout: () => record.session?.logout(),
};

export type OverworldProbe = typeof overworldProbe;

declare global {
  interface Window {
    tessarelOverworld?: OverworldProbe;
  }
}

export function installOverworldProbe(): void {
  window.tessarelOverworld = overworldProbe;
}
