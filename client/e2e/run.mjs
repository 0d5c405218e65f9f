// Runs every end-to-end test file (e2e/**/*.e2e.ts) with Node's test runner.
import { spawnSync } from "node:child_process";
import { readdirSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

function findTests(directory) {
  return readdirSync(directory, { withFileTypes: true }).flatMap((entry) => {
    const path = join(directory, entry.name);
    if (entry.isDirectory()) return entry.name === "node_modules" ? [] : findTests(path);
    return entry.name.endsWith(".e2e.ts") ? [path] : [];
  });
}

const selected = process.argv.slice(2);
const files = selected.length > 0 ? selected : findTests(here).sort();
if (files.length === 0) {
  console.error("no end-to-end tests found");
  process.exit(1);
}

const nodeMajor = Number(process.versions.node.split(".")[0]);
const flags = [
  "--enable-source-maps",
  // Node 20 has a global WebSocket only behind this flag; the realtime client needs it.
  ...(nodeMajor < 22 ? ["--experimental-websocket"] : []),
  "--import",
  join(here, "support", "register-ts.mjs"),
  "--test",
  "--test-concurrency=1",
];
console.log(`end-to-end tests: ${files.map((file) => relative(process.cwd(), file)).join(", ")}`);
const result = spawnSync(process.execPath, [...flags, ...files], { stdio: "inherit" });
process.exit(result.status ?? 1);
