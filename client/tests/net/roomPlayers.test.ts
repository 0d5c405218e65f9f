import { describe, expect, it } from "vitest";
import { CharacterSummary } from "../../src/contract";
import { readRoomPlayers } from "../../src/net/roomPlayers";
import * as fx from "../contract/fixtures";

function characterWithLead(speciesId: number | null, isShiny = false) {
  const base = fx.character();
  return CharacterSummary.parse({
    ...base,
    leadPokemon: speciesId === null ? null : { ...base.leadPokemon, speciesId, isShiny },
  });
}

const character = characterWithLead(4);

describe("readRoomPlayers", () => {
  it("reads every entry of the players map in order, keyed by session id", () => {
    const full = {
      characterId: fx.ids.otherCharacter,
      accountId: fx.ids.account,
      name: "小茂",
      avatarPreset: "leaf_female",
      x: 7,
      y: 8,
      facing: "left",
      isRunning: true,
      stepSeq: 41,
      gold: 900,
      leadSpeciesId: 133,
      leadIsShiny: true,
      followerVisible: true,
      followerX: 8,
      followerY: 8,
      followerFacing: "left",
      battleMode: "pvp",
      battleRoomId: "battle-9",
    };
    const players = new Map<string, unknown>([
      ["sess-2", full],
      ["sess-1", {}],
    ]);
    expect(readRoomPlayers({ players }, character, "sess-1")).toEqual([
      { sessionId: "sess-2", ...full },
      {
        sessionId: "sess-1",
        characterId: "",
        accountId: "",
        name: "Trainer",
        avatarPreset: "red_male",
        x: 0,
        y: 0,
        facing: "down",
        isRunning: false,
        stepSeq: 0,
        gold: 0,
        leadSpeciesId: 0,
        leadIsShiny: false,
        followerVisible: false,
        followerX: 0,
        followerY: 0,
        followerFacing: "down",
        battleMode: "none",
        battleRoomId: "",
      },
    ]);
  });

  it.each([
    ["an unknown avatar", { avatarPreset: "ash" }, { avatarPreset: "red_male" }],
    ["an unknown battle mode", { battleMode: "raid" }, { battleMode: "none" }],
    ["wrongly typed members", { x: "3", isRunning: 1, name: 5, facing: "north" }, { x: 0, isRunning: false, name: "Trainer", facing: "down" }],
  ])("defaults %s", (_name, raw, expected) => {
    const [player] = readRoomPlayers({ players: new Map([["s", raw]]) }, character, "s");
    expect(player).toMatchObject(expected);
  });

  it.each([
    ["no state", undefined],
    ["no players member", {}],
    ["an empty map", { players: new Map() }],
    ["a list instead of a map", { players: [{ name: "x" }] }],
  ])("makes the one player from the character when there is %s", (_name, state) => {
    expect(readRoomPlayers(state, character, "sess-A")).toEqual([
      {
        sessionId: "sess-A",
        characterId: fx.ids.character,
        accountId: fx.ids.account,
        name: "小赤",
        avatarPreset: "red_male",
        x: 12,
        y: 30,
        facing: "up",
        isRunning: false,
        stepSeq: 0,
        gold: 3000,
        leadSpeciesId: 4,
        leadIsShiny: false,
        followerVisible: true,
        followerX: 12,
        followerY: 30,
        followerFacing: "up",
        battleMode: "none",
        battleRoomId: "",
      },
    ]);
  });

  it.each([
    [493, true, true],
    [494, true, false],
    [null, false, false],
  ])("shows the character's follower for lead species %s only within 1-493", (speciesId, shiny, visible) => {
    const [player] = readRoomPlayers({}, characterWithLead(speciesId, shiny), "s");
    expect(player).toMatchObject({ leadSpeciesId: speciesId ?? 0, leadIsShiny: shiny, followerVisible: visible });
  });
});
