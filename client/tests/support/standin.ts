import { afterAll, beforeAll, beforeEach } from "vitest";
import { startStandinServer, type StandinServer } from "../../e2e/standin";
import { clearServerEndpointOverride, registerAccount, saveServerEndpointOverride } from "../../src/net";

/**
 * Runs the stand-in game server for the tests of one file and points the
 * client's endpoint override at it. Scripts, faults and the log are reset
 * before every test; the data stays for the whole file.
 */
export function useStandin(): () => StandinServer {
  let standin: StandinServer | undefined;
  beforeAll(async () => {
    standin = await startStandinServer({ port: 0 });
    saveServerEndpointOverride(standin.httpBaseUrl, "");
  });
  afterAll(async () => {
    clearServerEndpointOverride();
    await standin?.stop();
  });
  beforeEach(() => standin?.control.reset());
  return () => {
    if (standin === undefined) throw new Error("the stand-in is not running");
    return standin;
  };
}

let accountCount = 0;

/** Registers a fresh account and answers its access token. */
export async function signUp(prefix = "player"): Promise<string> {
  accountCount += 1;
  const answer = await registerAccount({ username: `${prefix}_${accountCount}`, password: "password-123" });
  return answer.accessToken;
}
