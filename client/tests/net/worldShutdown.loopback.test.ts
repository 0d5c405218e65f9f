// @vitest-environment node
// A graceful shutdown of the game server closes the world room with the
// realtime library's own close code 4001, which is not a duplicate login.
import { expect, it } from "vitest";
import { enterWorldSession } from "../../src/net";
import { useStandin } from "../support/standin";
import { waitFor } from "../support/waitFor";
import { newWorldPlayer } from "../support/worldPlayer";

const standin = useStandin();

it("reports a graceful server shutdown as a disconnect, not as a kick", async () => {
  const { token, character } = await newWorldPlayer(standin().httpBaseUrl);
  const statuses: string[] = [];
  const disconnects: [number, string][] = [];
  const kicks: unknown[] = [];
  await enterWorldSession({
    accessToken: token,
    character,
    httpBaseUrl: standin().httpBaseUrl,
    wsBaseUrl: standin().wsBaseUrl,
    onSnapshotChange: () => undefined,
    onConnectionStatusChange: (status) => statuses.push(status),
    onMoveRejected: () => undefined,
    onToastMessage: () => undefined,
    onDisconnected: (code, reason) => disconnects.push([code, reason]),
    onKickedByDuplicateLogin: (kick) => kicks.push(kick),
  });
  await waitFor(() => statuses.includes("connected"));
  await standin().stop();
  await waitFor(() => disconnects.length > 0);
  expect(disconnects).toEqual([[4001, ""]]);
  expect(kicks).toEqual([]);
  expect(statuses).toEqual(["connected", "disconnected"]);
});
