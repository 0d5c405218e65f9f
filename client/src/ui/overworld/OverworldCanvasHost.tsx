// The React host of the overworld: creates the engine once, forwards the shell's
// state and events to the scene and hands the scene's requests back.
import { useEffect, useRef, useState } from "react";
import type * as Phaser from "phaser";
import { capturePngBlob } from "./capturePng";
import { KantoOverworldPhaserScene } from "./KantoOverworldPhaserScene";
import { createOverworldEngine } from "./overworldEngine";
import type { OverworldCanvasHostProps } from "./overworldTypes";

const noHeldMovement = { up: false, down: false, left: false, right: false };

/**
 * Calls `handle` with each new value after mount. Events (refusals, action
 * presses, bubbles) go to the scene once, when they happen; the value a new host
 * finds at mount is not replayed.
 */
function useEventProp<Value>(value: Value, handle: (value: NonNullable<Value>) => void): void {
  const seen = useRef(value);
  useEffect(() => {
    if (Object.is(seen.current, value)) return;
    seen.current = value;
    if (value !== null && value !== undefined) handle(value);
    // `handle` is built each render; only the value decides.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [value]);
}

export function OverworldCanvasHost(props: OverworldCanvasHostProps) {
  const {
    snapshot,
    lastRejection = null,
    virtualDirectionHeld = null,
    virtualRunHeld = false,
    heldKeyboardMovement = noHeldMovement,
    autoSprint = true,
    showSelfName = true,
    showFpsCounter = false,
    virtualActionTriggerSeq = 0,
    latestNearbyBubble = null,
    captureHandleRef,
  } = props;
  const containerRef = useRef<HTMLDivElement>(null);
  const sceneRef = useRef<KantoOverworldPhaserScene | null>(null);
  const gameRef = useRef<Phaser.Game | null>(null);
  const latestProps = useRef(props);
  latestProps.current = props;
  const [fps, setFps] = useState(60);

  useEffect(() => {
    const container = containerRef.current;
    if (container === null) return;
    // Each call goes to the callback of the latest render, so new callbacks never recreate the engine.
    const scene = new KantoOverworldPhaserScene({
      onStepCommand: (direction, running) => latestProps.current.onStepCommand?.(direction, running),
      onBlockedHint: (text) => latestProps.current.onBlockedHint?.(text),
      onInteractOakStarter: () => latestProps.current.onInteractOakStarter?.(),
      onInteractNpc: (localIndex) => latestProps.current.onInteractNpc?.(localIndex),
      onOpenPcPanel: () => latestProps.current.onOpenPcPanel?.(),
      onFpsSample: (rate) => setFps(rate),
    });
    const current = latestProps.current;
    scene.applySnapshot(current.snapshot);
    scene.setKeyboardMovement(current.heldKeyboardMovement ?? noHeldMovement);
    scene.setVirtualInput(current.virtualDirectionHeld ?? null, current.virtualRunHeld ?? false);
    scene.setDisplayPreferences(current.autoSprint ?? true, current.showSelfName ?? true);
    sceneRef.current = scene;
    gameRef.current = createOverworldEngine(container, scene);
    return () => {
      gameRef.current?.destroy(true);
      gameRef.current = null;
      sceneRef.current = null;
    };
  }, []);

  useEffect(() => {
    if (captureHandleRef === undefined) return;
    captureHandleRef.current = {
      capturePngBlob: () => {
        const game = gameRef.current;
        if (game === null) return Promise.resolve(null);
        return capturePngBlob({
          requestSnapshot: (deliver) => game.renderer.snapshot((snapshot) => deliver(snapshot)),
          canvas: () => containerRef.current?.querySelector("canvas") ?? null,
        });
      },
    };
    return () => {
      captureHandleRef.current = null;
    };
  }, [captureHandleRef]);

  useEffect(() => {
    sceneRef.current?.applySnapshot(snapshot);
  }, [snapshot]);
  useEffect(() => {
    sceneRef.current?.setVirtualInput(virtualDirectionHeld, virtualRunHeld);
  }, [virtualDirectionHeld, virtualRunHeld]);
  useEffect(() => {
    sceneRef.current?.setKeyboardMovement(heldKeyboardMovement);
  }, [heldKeyboardMovement]);
  useEffect(() => {
    sceneRef.current?.setDisplayPreferences(autoSprint, showSelfName);
  }, [autoSprint, showSelfName]);
  useEventProp(lastRejection, (rejection) => sceneRef.current?.applyServerRejection(rejection));
  useEventProp(virtualActionTriggerSeq, () => sceneRef.current?.triggerContextAction());
  useEventProp(latestNearbyBubble, (bubble) => sceneRef.current?.showNearbyChatBubble(bubble.senderCharacterId, bubble.content));

  return (
    <div
      className="landscape-compact-canvas relative h-[480px] w-full overflow-hidden rounded-xl border border-slate-700 bg-[#090d16] md:h-[540px]"
      data-testid="overworld-canvas-host"
    >
      <div ref={containerRef} className="absolute inset-0" />
      {showFpsCounter && (
        <div className="pointer-events-none absolute left-2 top-2 z-10 rounded bg-slate-950/80 px-2 py-0.5 font-mono text-xs text-emerald-300">
          {"FPS " + fps}
        </div>
      )}
    </div>
  );
}
