import { z } from "zod";
import { maxSpeciesId } from "./constants";
import { defineRecord, type Infer, intRange, text } from "./validation";

// Ranges that recur across records.

export function speciesId(): z.ZodInt {
  return intRange(1, maxSpeciesId);
}

export function pokemonLevel(): z.ZodInt {
  return intRange(1, 100);
}

/** A channel (line) of a map: 1 to 99. */
export function channelId(): z.ZodInt {
  return intRange(1, 99);
}

/** A position in the party: 1 to 6. */
export function partySlotIndex(): z.ZodInt {
  return intRange(1, 6);
}

/** A PC box: 0 to 31. */
export function boxIndex(): z.ZodInt {
  return intRange(0, 31);
}

/** A place inside a PC box: 0 to 29. */
export function boxSlot(): z.ZodInt {
  return intRange(0, 29);
}

/** A hotbar slot: 1 to 9. */
export function hotbarSlotIndex(): z.ZodInt {
  return intRange(1, 9);
}

/** A move slot a new move replaces: 0 to 3. */
export function replaceMoveSlotIndex(): z.ZodInt {
  return intRange(0, 3);
}

export const LocalizedText = defineRecord(
  "LocalizedText",
  z.object({
    "zh-Hans": text(),
    en: text(),
  }),
);
export type LocalizedText = Infer<typeof LocalizedText>;

/** An object that is not an array: a JSON object or a record like one. */
export function isPlainRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

/**
 * The game server's ticket for joining a realtime room. Opaque: it is answered as
 * the very object that was received, every member kept, for the realtime client.
 */
export const SeatReservation = defineRecord(
  "SeatReservation",
  z.custom<Record<string, unknown>>(isPlainRecord, { error: "Invalid seat reservation: expected an object" }),
);
export type SeatReservation = Infer<typeof SeatReservation>;
