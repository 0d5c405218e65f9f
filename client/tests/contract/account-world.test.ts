import { describe, expect, it } from "vitest";
import {
  AuthResponse,
  CharacterSummary,
  MapChannelInfo,
  MapTransfer,
  QueueTicket,
  SeatReservation,
  WorldEnterResponse,
} from "../../src/contract";
import * as fx from "./fixtures";
import { expectFirstIssue, expectValid, withMember, withoutMember } from "./support";

describe("CharacterSummary", () => {
  it.each([
    ["rivalName", "青绿"],
    ["startingRegion", "kanto"],
    ["playTimeSeconds", 0],
    ["badgeCount", 0],
    ["pokedexSeenCount", 0],
    ["pokedexCaughtCount", 0],
  ])("fills an absent %s with %s", (member, value) => {
    const summary = expectValid(CharacterSummary.check(withoutMember(fx.character(), [], member)));
    expect(summary).toEqual({ ...fx.character(), [member]: value });
  });

  it.each<[string, unknown, boolean]>([
    ["leadPokemon", null, true],
    ["leadPokemon", undefined, false],
    ["slotIndex", 4, false],
    ["slotIndex", 0, false],
    ["gold", -1, false],
    ["rivalName", null, false],
  ])("%s = %s -> %s", (member, value, ok) => {
    const input = value === undefined ? withoutMember(fx.character(), [], member) : withMember(fx.character(), [], member, value);
    expect(CharacterSummary.check(input).ok).toBe(ok);
  });
});

describe("AuthResponse", () => {
  const answer = (characters: unknown[]) => ({ accessToken: "tok", expiresInSeconds: 60, account: fx.account(), characters });

  it("takes up to three characters", () => {
    expect(AuthResponse.check(answer([fx.character(), fx.character(), fx.character()])).ok).toBe(true);
    const issue = expectFirstIssue(AuthResponse.check(answer([fx.character(), fx.character(), fx.character(), fx.character()])));
    expect(issue).toMatchObject({ path: ["characters"], kind: "too_big" });
  });

  it("refuses an empty token and a zero lifetime", () => {
    expect(expectFirstIssue(AuthResponse.check({ ...answer([]), accessToken: "" })).path).toEqual(["accessToken"]);
    expect(expectFirstIssue(AuthResponse.check({ ...answer([]), expiresInSeconds: 0 })).path).toEqual(["expiresInSeconds"]);
  });
});

describe("seat reservations", () => {
  it("are handed on as the very object received, every member kept", () => {
    const reservation = { ...fx.seatReservation(), protocolExtension: { nested: [1, { deep: true }] } };
    const answer = {
      seatReservation: reservation,
      mapId: "MAP_PALLET_TOWN",
      resolvedChannelId: 1,
      mapBundle: fx.mapBundle(),
      devToolsEnabled: true,
    };
    const entered = WorldEnterResponse.parse(answer);
    expect(entered.seatReservation).toBe(reservation);
    expect(entered.seatReservation).toEqual({ ...fx.seatReservation(), protocolExtension: { nested: [1, { deep: true }] } });
  });

  it.each([null, [], "seat", 7, undefined])("refuse %s", (value) => {
    expect(SeatReservation.check(value).ok).toBe(false);
  });
});

describe("queue and channels", () => {
  const ticket = () => ({
    queued: true,
    ticketId: "qt-00000001",
    characterId: fx.ids.character,
    preferredChannelId: 1,
    position: 1,
    queueLength: 1,
    estimatedWaitSeconds: 0,
    pollAfterMs: 1,
  });

  it.each<[string, unknown, boolean]>([
    ["position", 0, false],
    ["queueLength", 0, false],
    ["pollAfterMs", 0, false],
    ["ticketId", "qt-0001", false],
    ["preferredChannelId", 99, true],
  ])("QueueTicket %s = %s -> %s", (member, value, ok) => {
    expect(QueueTicket.check(withMember(ticket(), [], member, value)).ok).toBe(ok);
  });

  it("fills maxClients with 60", () => {
    expect(MapChannelInfo.parse({ channelId: 1, onlineCount: 0 })).toEqual({ channelId: 1, onlineCount: 0, maxClients: 60 });
  });

  it("takes a map transfer without a bundle", () => {
    const transfer = {
      seatReservation: fx.seatReservation(),
      transferTicket: "tt-12345678",
      targetMapId: "MAP_ROUTE1",
      resolvedChannelId: 1,
      spawnX: 0,
      spawnY: 0,
      facing: "left",
    };
    const value = expectValid(MapTransfer.check(transfer));
    expect("mapBundle" in value).toBe(false);
  });
});
