// Runs the stand-in game server as a process of its own, for tests that are not
// written in TypeScript (the desktop tests). Prints one JSON line with its addresses
// and runs until its standard input closes or it is told to stop. Each line read
// meanwhile is a question answered by one JSON line:
//   {"ask":"received","type":T}  the world and battle messages of that type, in order
//   {"ask":"character","name":N}  the stored character of that name, or null
//   node --import ./e2e/support/register-ts.mjs e2e/standin/cli.ts [--allow-origin ORIGIN]...
import { createInterface } from "node:readline";
import { startStandinServer, type StandinServer } from "./server";

const allowedOrigins: string[] = [];
const args = process.argv.slice(2);
for (let index = 0; index < args.length; index += 1) {
  if (args[index] === "--allow-origin" && args[index + 1] !== undefined) allowedOrigins.push(args[++index]!);
}

const standin = await startStandinServer({ port: 0, ...(allowedOrigins.length > 0 ? { allowedOrigins } : {}) });
process.stdout.write(JSON.stringify({ httpBaseUrl: standin.httpBaseUrl, wsBaseUrl: standin.wsBaseUrl }) + "\n");

let stopping = false;
const stop = () => {
  if (stopping) return;
  stopping = true;
  void standin.stop().finally(() => process.exit(0));
};
function answer(server: StandinServer, line: string): unknown {
  let question: unknown;
  try {
    question = JSON.parse(line);
  } catch {
    return { error: "not JSON" };
  }
  if (typeof question !== "object" || question === null) return { error: "not a question" };
  const { ask, type, name } = question as { ask?: unknown; type?: unknown; name?: unknown };
  if (ask === "received" && typeof type === "string") {
    return server.rooms.realtime.received.filter((message) => message.type === type);
  }
  if (ask === "character" && typeof name === "string") {
    return [...server.store.characters.values()].find((character) => character.name === name) ?? null;
  }
  return { error: "unknown question" };
}

const questions = createInterface({ input: process.stdin });
questions.on("line", (line) => process.stdout.write(JSON.stringify(answer(standin, line)) + "\n"));
questions.on("close", stop);
process.on("SIGTERM", stop);
process.on("SIGINT", stop);
