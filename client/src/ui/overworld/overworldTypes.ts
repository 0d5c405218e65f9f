// The props of the overworld's host, shared by the host and its lazy wrapper.
import type { RefObject } from "react";
import type { Direction } from "../../contract";
import type { HeldMovement } from "../../input";
import type { MoveRejection, WorldSnapshot } from "../../net";

/** The latest chat bubble the shell hands over. */
export interface NearbyChatBubble {
  id: string;
  senderCharacterId: string;
  content: string;
}

/** What the host offers the shell for screenshots. */
export interface OverworldCaptureHandle {
  /** A PNG of the current frame, or null when none could be taken. */
  capturePngBlob(): Promise<Blob | null>;
}

/** The scene's requests to the shell. */
export interface OverworldCallbacks {
  /** Sends the step; may answer the step's sequence number (the world session's `sendStep` does). */
  onStepCommand?: (direction: Direction, running: boolean) => number | void;
  onBlockedHint?: (text: string) => void;
  onInteractOakStarter?: () => void;
  onInteractNpc?: (localIndex: number) => void;
  onOpenPcPanel?: () => void;
}

export interface OverworldCanvasHostProps extends OverworldCallbacks {
  snapshot: WorldSnapshot;
  lastRejection?: MoveRejection | null;
  virtualDirectionHeld?: Direction | null;
  virtualRunHeld?: boolean;
  heldKeyboardMovement?: HeldMovement;
  autoSprint?: boolean;
  showSelfName?: boolean;
  showFpsCounter?: boolean;
  virtualActionTriggerSeq?: number;
  latestNearbyBubble?: NearbyChatBubble | null;
  captureHandleRef?: RefObject<OverworldCaptureHandle | null>;
}
