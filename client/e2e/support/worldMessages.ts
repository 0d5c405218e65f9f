// Waiting on the stand-in and reading what a character's world room received.
import assert from "node:assert/strict";
import type { StandinRealtime } from "../standin/realtime";

const defaultTimeout = 10_000;

/** Polls until the probe gives a value. */
export async function until<T>(probe: () => T | undefined, what: string, timeout = defaultTimeout): Promise<T> {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = probe();
    if (value !== undefined) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

/** The payloads of one message type the character's world room received; each passed its record. */
export function sentToWorld(realtime: StandinRealtime, characterId: string, type: string): unknown[] {
  return realtime.received
    .filter((message) => message.room === "world" && message.characterId === characterId && message.type === type)
    .map((message) => {
      assert.equal(message.issues, null, `${type} failed its record`);
      return message.payload;
    });
}
