// Starts the test host under Xvfb with a probe script and returns the probe's result.
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));
export const repoRoot = resolve(here, "../../..");
const hostBinary = process.env.TESSAREL_TEST_HOST_BIN ?? join(repoRoot, "build/release/tessarel_test_host");

const fixtureGen = process.env.TESSAREL_FIXTURE_GEN_BIN ?? join(repoRoot, "build/test/tessarel_fixture_gen");

// The file the fixture generator writes for each slot.
export const slotImageFiles = {
  slot1_firered: "firered.gba",
  slot2_emerald: "emerald.gba",
  slot3_black_white: "black_white.nds",
  slot4_heartgold_soulsilver: "heartgold_soulsilver.nds",
  slot5_platinum: "platinum.nds",
};

// Writes one synthetic image per slot into `dir`; returns each slot's path.
export function generateSlotImages(dir) {
  execFileSync(fixtureGen, [dir]);
  return Object.fromEntries(Object.entries(slotImageFiles).map(([slot, file]) => [slot, join(dir, file)]));
}

// Writes `probeFile` into `dir` with `fixtures` defined as FIXTURES before it; returns the new path.
export function probeWithFixtures(dir, probeFile, fixtures) {
  const probe = join(dir, probeFile.split("/").pop());
  writeFileSync(probe, `const FIXTURES = ${JSON.stringify(fixtures)};\n` + readFileSync(probeFile, "utf8"));
  return probe;
}

export function makeDataHome() {
  const dir = mkdtempSync(join(tmpdir(), "tessarel-desktop-"));
  return { dir, cleanup: () => rmSync(dir, { recursive: true, force: true }) };
}

export function runProbe(probeFile, { dataHome, dialogAnswers, snapshotDir, timeoutMs = 120000 } = {}) {
  const args = ["-a", "-s", "-screen 0 1400x900x24", hostBinary, "--probe", probeFile];
  if (dialogAnswers) args.push("--dialog-answers", JSON.stringify(dialogAnswers));
  if (snapshotDir) args.push("--snapshot-dir", snapshotDir);
  return new Promise((resolvePromise, reject) => {
    const child = spawn("xvfb-run", args, {
      env: { ...process.env, XDG_DATA_HOME: dataHome ?? process.env.XDG_DATA_HOME ?? tmpdir() },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let out = "";
    let err = "";
    child.stdout.on("data", (d) => (out += d));
    child.stderr.on("data", (d) => (err += d));
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error(`test host timed out; stderr:\n${err}`));
    }, timeoutMs);
    child.on("close", (code) => {
      clearTimeout(timer);
      const line = out.trim().split("\n").pop() ?? "";
      try {
        resolvePromise({ code, result: JSON.parse(line), stderr: err });
      } catch {
        reject(new Error(`no probe result (exit ${code}); stdout:\n${out}\nstderr:\n${err}`));
      }
    });
  });
}
