// Runs the stand-in game server as a process of its own, for tests that are not
// written in TypeScript (the desktop tests). Prints one JSON line with its addresses
// and runs until its standard input closes or it is told to stop.
//   node --import ./e2e/support/register-ts.mjs e2e/standin/cli.ts [--allow-origin ORIGIN]...
import { startStandinServer } from "./server";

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
process.stdin.on("end", stop);
process.stdin.on("close", stop);
process.stdin.resume();
process.on("SIGTERM", stop);
process.on("SIGINT", stop);
