import { describe, expect, it } from "vitest";
import { GuildOverview, SocialOverview, SocialPreferences } from "../../src/contract";
import * as fx from "./fixtures";
import { expectFirstIssue, expectValid, withMember } from "./support";

describe("whereabouts in social and guild records", () => {
  it("keep a map id the client does not know, so the window can show it", () => {
    const overview = withMember(fx.socialOverview(), ["friends", 0], "mapId", "MAP_CERULEAN_CITY");
    expect(expectValid(SocialOverview.check(overview)).friends[0]?.mapId).toBe("MAP_CERULEAN_CITY");
    const guild = withMember(fx.guildOverview(), ["guild", "members", 0], "mapId", "MAP_SAFFRON_CITY");
    expect(expectValid(GuildOverview.check(guild)).guild?.members[0]?.mapId).toBe("MAP_SAFFRON_CITY");
  });

  it.each<[string, unknown, boolean]>([
    ["mapId", "", false],
    ["mapId", 3, false],
    ["channelId", null, true],
    ["channelId", 100, false],
    ["characterName", "名".repeat(17), false],
    ["sinceIso", "2024-05-03T09:00:00+08:00", false],
    ["sinceIso", "2024-05-03T09:00:00", false],
    ["sinceIso", "2024-05-03T09:00:00.250Z", true],
  ])("friend %s = %s -> %s", (member, value, ok) => {
    expect(SocialOverview.check(withMember(fx.socialOverview(), ["friends", 0], member, value)).ok).toBe(ok);
  });
});

describe("guild records", () => {
  it.each<[string, readonly (string | number)[], string, unknown, boolean]>([
    ["tag of one", ["guild"], "tag", "K", false],
    ["tag of four", ["guild"], "tag", "KANT", true],
    ["name of one", ["guild"], "name", "队", false],
    ["motto of 201", ["guild"], "motto", "m".repeat(201), false],
    ["max members 501", ["guild"], "maxMembers", 501, false],
    ["no member", ["guild"], "memberCount", 0, false],
    ["no guild", [], "guild", null, true],
    ["invite tag of five", ["guild", "outgoingInvites", 0], "guildTag", "KANTO", false],
    ["invite expiry with an offset", ["guild", "outgoingInvites", 0], "expiresAtIso", "2024-05-10T08:00:00+08:00", false],
  ])("%s", (_label, path, member, value, ok) => {
    expect(GuildOverview.check(withMember(fx.guildOverview(), path, member, value)).ok).toBe(ok);
  });

  it("reports where in the overview a member failed", () => {
    const input = withMember(fx.guildOverview(), ["guild", "members", 0], "role", "owner");
    expect(expectFirstIssue(GuildOverview.check(input)).path).toEqual(["guild", "members", 0, "role"]);
  });
});

describe("SocialPreferences", () => {
  it("fills each preference with false", () => {
    expect(SocialPreferences.parse({ autoRejectGuildInvites: true })).toEqual({
      autoRejectFriendRequests: false,
      autoRejectGuildInvites: true,
      autoRejectDuelRequests: false,
    });
  });
});
