import { z } from "zod";
import { hotbarSlotIndex } from "./common";
import { ShinyCounter } from "./account";
import { BagPocket, HotbarSlotKind, MapId } from "./enums";
import { PokemonInstance } from "./pokemon";
import {
  defineRecord,
  type Infer,
  intRange,
  listWithDefault,
  nonNegativeInt,
  positiveInt,
  text,
  textLength,
  uuid,
} from "./validation";

export const HotbarSlot = defineRecord(
  "HotbarSlot",
  z.object({
    slotKind: HotbarSlotKind.schema,
    slotIndex: hotbarSlotIndex(),
    itemId: positiveInt(),
    quantity: nonNegativeInt(),
    category: BagPocket.schema,
    itemInstanceId: text().nullish(),
  }),
);
export type HotbarSlot = Infer<typeof HotbarSlot>;

export const BagItem = defineRecord(
  "BagItem",
  z.object({
    itemId: positiveInt(),
    quantity: positiveInt(),
    category: BagPocket.schema,
    sellUnitPrice: nonNegativeInt(),
    destroyable: z.boolean().default(true),
    tradeable: z.boolean().default(true),
  }),
);
export type BagItem = Infer<typeof BagItem>;

export const MartItem = defineRecord(
  "MartItem",
  z.object({
    itemId: positiveInt(),
    identifier: textLength(1),
    unitPriceGold: positiveInt(),
  }),
);
export type MartItem = Infer<typeof MartItem>;

export const RpgState = defineRecord(
  "RpgState",
  z.object({
    characterId: uuid(),
    gold: nonNegativeInt(),
    repelStepsRemaining: nonNegativeInt(),
    respawnMapId: MapId.schema,
    shinyCounter: ShinyCounter.schema,
    badges: z.array(text()),
    defeatedTrainers: z.array(text()),
    hasStarter: z.boolean(),
    followerPokemonId: uuid().nullable().default(null),
    followerEnabled: z.boolean().default(true),
    party: z.array(PokemonInstance.schema),
    bag: z.array(BagItem.schema),
    hotbarSlots: listWithDefault(HotbarSlot.schema),
    currentMartItems: z.array(MartItem.schema),
  }),
);
export type RpgState = Infer<typeof RpgState>;

export const PcState = defineRecord(
  "PcState",
  z.object({
    unlockedBoxes: intRange(1, 32),
    boxCapacity: positiveInt().default(30),
    /** Box names keyed by the box index written as text. */
    boxNames: z.record(z.string(), text()).default(() => ({})),
    pokemon: z.array(PokemonInstance.schema),
  }),
);
export type PcState = Infer<typeof PcState>;
