// Which step the held keys or the on-screen pad ask for, and when.
import type { Direction } from "../../contract";
import type { HeldMovement } from "../../input";
import { stepCadenceMs } from "./overworldGeometry";

export interface HeldStepInput {
  keys: HeldMovement;
  virtualDirection: Direction | null;
  virtualRun: boolean;
  autoSprint: boolean;
}

export interface PlannedStep {
  direction: Direction;
  running: boolean;
  /** Engine time before which no further step is taken. */
  nextInputAtMs: number;
}

function firstHeld(keys: HeldMovement): Direction | null {
  if (keys.up) return "up";
  if (keys.down) return "down";
  if (keys.left) return "left";
  if (keys.right) return "right";
  return null;
}

/** The pad wins over the keys; up, down, left, right in that order; one step per cadence. */
export function planHeldStep(input: HeldStepInput, allowRunning: boolean, timeMs: number, nextInputAtMs: number): PlannedStep | null {
  if (timeMs < nextInputAtMs) return null;
  const direction = input.virtualDirection ?? firstHeld(input.keys);
  if (direction === null) return null;
  const running = (input.autoSprint || input.virtualRun) && allowRunning;
  return { direction, running, nextInputAtMs: timeMs + stepCadenceMs(running) };
}
