import { describe, expect, it } from "vitest";
import { z } from "zod";
import {
  AccountCredentials,
  AuthResponse,
  ChatMessage,
  ChatTab,
  ContractValidationError,
  CreateCharacterRequest,
  dateTime,
  defineRecord,
  finiteNumber,
  groupWithDefaults,
  integer,
  listWithDefault,
  uuid,
  WorldEnterResponse,
} from "../../src/contract";
import * as fx from "./fixtures";
import { expectFirstIssue, expectValid, withMember } from "./support";

const accepts = (schema: z.ZodType, value: unknown) => schema.safeParse(value).success;

describe("integers and numbers", () => {
  it.each([
    [2 ** 53 - 1, true],
    [-(2 ** 53 - 1), true],
    [0, true],
    [2 ** 53, false],
    [-(2 ** 53), false],
    [1.5, false],
    ["1", false],
    [Number.NaN, false],
    [Number.POSITIVE_INFINITY, false],
    [null, false],
  ])("integer %s -> %s", (value, ok) => {
    expect(accepts(integer(), value)).toBe(ok);
  });

  it.each([
    [1.5, true],
    [-1e308, true],
    [Number.NaN, false],
    [Number.NEGATIVE_INFINITY, false],
    ["0.5", false],
  ])("number %s -> %s", (value, ok) => {
    expect(accepts(finiteNumber(), value)).toBe(ok);
  });
});

describe("uuid", () => {
  it.each([
    ["123e4567-e89b-12d3-a456-426614174000", true], // version 1
    ["123e4567-e89b-82d3-b456-426614174000", true], // version 8, variant b
    ["123E4567-E89B-42D3-A456-426614174000", true], // upper case
    ["123e4567-e89b-42d3-B456-426614174000", true], // upper-case variant digit
    ["00000000-0000-0000-0000-000000000000", true],
    ["ffffffff-ffff-ffff-ffff-ffffffffffff", true],
    ["FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", true],
    ["123e4567-e89b-02d3-a456-426614174000", false], // version 0
    ["123e4567-e89b-92d3-a456-426614174000", false], // version 9
    ["123e4567-e89b-42d3-c456-426614174000", false], // variant c
    ["123e4567-e89b-42d3-7456-426614174000", false], // variant 7
    ["123e4567e89b42d3a456426614174000", false],
    ["{123e4567-e89b-42d3-a456-426614174000}", false],
    ["123e4567-e89b-42d3-a456-42661417400g", false],
    ["", false],
  ])("%s -> %s", (value, ok) => {
    expect(accepts(uuid(), value)).toBe(ok);
  });
});

describe("date-time", () => {
  it.each([
    ["2024-05-01T12:30:45Z", true],
    ["2024-05-01T12:30Z", true], // seconds optional
    ["2024-05-01T12:30:45.123456Z", true],
    ["2024-02-29T00:00:00Z", true],
    ["2000-02-29T00:00:00Z", true],
    ["2024-05-01T12:30:45", false], // no zone
    ["2024-05-01T12:30:45+08:00", false],
    ["2024-05-01T12:30:45+00:00", false],
    ["2024-05-01T12:30Z+08:00", false],
    ["2024-05-01 12:30:45Z", false],
    ["2024-05-01t12:30:45z", false],
    ["2024-05-01T12:30:45.Z", false],
    ["2023-02-29T00:00:00Z", false],
    ["1900-02-29T00:00:00Z", false],
    ["2024-04-31T00:00:00Z", false],
    ["2024-13-01T00:00:00Z", false],
    ["2024-05-01T24:00:00Z", false],
    ["2024-05-01", false],
  ])("%s -> %s", (value, ok) => {
    expect(accepts(dateTime(), value)).toBe(ok);
  });
});

describe("text lengths and trimming", () => {
  it("answers the trimmed value and checks its length after trimming", () => {
    const value = expectValid(AccountCredentials.check({ username: " \t ash_01\u3000\n", password: "  pass word  " }));
    expect(value).toEqual({ username: "ash_01", password: "  pass word  " });
    expect(expectFirstIssue(AccountCredentials.check({ username: "  ab  ", password: "12345678" })).message).toBe(
      "用户名至少 3 个字符",
    );
  });

  it("trims Unicode white space around a character name", () => {
    const value = expectValid(CreateCharacterRequest.check({ name: "\u3000\u00a0小茂\u3000", avatarPreset: "leaf_female" }));
    expect(value.name).toBe("小茂");
  });

  it("counts UTF-16 units where the record does", () => {
    const content = (emoji: number) => ({ ...fx.chatMessage(), content: "😀".repeat(emoji) });
    expect(ChatMessage.check(content(128)).ok).toBe(true); // 256 units
    expect(expectFirstIssue(ChatMessage.check(content(129))).path).toEqual(["content"]);
  });

  it("counts code points in chat tab names, as the tab editor does", () => {
    const tab = (name: string) => ({ id: "custom-1", name, channels: ["normal"] });
    expect(ChatTab.check(tab("🐉".repeat(16))).ok).toBe(true);
    expect(ChatTab.check(tab("龙".repeat(16))).ok).toBe(true);
    expect(expectFirstIssue(ChatTab.check(tab("🐉".repeat(17)))).kind).toBe("too_big");
    expect(expectFirstIssue(ChatTab.check(tab(""))).kind).toBe("too_small");
  });
});

describe("defaults in depth", () => {
  const Probe = defineRecord(
    "Probe",
    z.object({
      version: z.literal(1),
      group: groupWithDefaults(
        z.object({
          volume: z.number().default(0.75),
          inner: groupWithDefaults(z.object({ enabled: z.boolean().default(true) })),
          keywords: listWithDefault(z.string()),
        }),
      ),
    }),
  );

  it("fills an absent group, and the groups inside it, with every default", () => {
    expect(Probe.parse({ version: 1 })).toEqual({
      version: 1,
      group: { volume: 0.75, inner: { enabled: true }, keywords: [] },
    });
    expect(Probe.parse({ version: 1, group: { volume: 0.5 } })).toEqual({
      version: 1,
      group: { volume: 0.5, inner: { enabled: true }, keywords: [] },
    });
  });

  it("answers new default objects and lists on every parse", () => {
    const first = Probe.parse({ version: 1 });
    first.group.keywords.push("leaked");
    first.group.inner.enabled = false;
    expect(Probe.parse({ version: 1 })).toEqual({
      version: 1,
      group: { volume: 0.75, inner: { enabled: true }, keywords: [] },
    });
  });

  it("fills defaults of records nested in lists", () => {
    const character = fx.character() as Record<string, unknown>;
    delete character.rivalName;
    delete character.playTimeSeconds;
    const answer = { accessToken: "t", expiresInSeconds: 60, account: fx.account(), characters: [character] };
    const [summary] = AuthResponse.parse(answer).characters;
    expect(summary?.rivalName).toBe("青绿");
    expect(summary?.playTimeSeconds).toBe(0);
  });
});

describe("validator forms", () => {
  it("the checking form answers the issues with path, kind and message", () => {
    const result = AccountCredentials.check({ username: "ab", password: 12345678 });
    expect(result).toEqual({
      ok: false,
      issues: [
        { path: ["username"], kind: "too_small", message: "用户名至少 3 个字符" },
        { path: ["password"], kind: "invalid_type", message: expect.any(String) },
      ],
    });
  });

  it("the throwing form raises an error that carries the issues", () => {
    let caught: unknown;
    try {
      AccountCredentials.parse({ username: "ab", password: "12345678" });
    } catch (error) {
      caught = error;
    }
    expect(caught).toBeInstanceOf(ContractValidationError);
    const error = caught as ContractValidationError;
    expect(error.name).toBe("ContractValidationError");
    expect(error.record).toBe("AccountCredentials");
    expect(error.issues).toEqual([{ path: ["username"], kind: "too_small", message: "用户名至少 3 个字符" }]);
    expect(error.message).toContain("username");
  });

  it("never puts a token, a password or a seat reservation into the error", () => {
    const secrets = ["tok-SECRET-81", "hunter-SECRET", "rt-SECRET-7781"];
    const failures = [
      () =>
        AuthResponse.parse({
          accessToken: secrets[0],
          expiresInSeconds: 0,
          account: { ...fx.account(), id: secrets[0] },
          characters: [],
        }),
      () => AccountCredentials.parse({ username: "a", password: secrets[1] + "x".repeat(200) }),
      () =>
        WorldEnterResponse.parse({
          seatReservation: withMember(fx.seatReservation(), [], "reconnectionToken", secrets[2]),
          mapId: secrets[2],
          resolvedChannelId: 0,
          mapBundle: null,
          devToolsEnabled: "no",
        }),
    ];
    for (const fail of failures) {
      let caught: ContractValidationError | undefined;
      try {
        fail();
      } catch (error) {
        caught = error as ContractValidationError;
      }
      expect(caught).toBeInstanceOf(ContractValidationError);
      const exposed = [caught?.message, String(caught), caught?.stack, JSON.stringify(caught), JSON.stringify(caught?.issues)];
      for (const text of exposed) for (const secret of secrets) expect(text ?? "").not.toContain(secret);
    }
  });
});
