// Runs inside the page of the test host; the returned object is printed as JSON.
const waitFor = async (check, ms = 5000) => {
  const end = Date.now() + ms;
  while (!check()) {
    if (Date.now() > end) return false;
    await new Promise((r) => setTimeout(r, 20));
  }
  return true;
};
const result = {};
result.origin = location.origin;
result.title = document.title;
result.rootRendered = await waitFor(() => document.getElementById("root")?.childElementCount > 0);
result.bridgePresent = typeof window.__TESSAREL__?.invoke === "function";
// What the page's own load raised, before this probe provokes a violation of its own.
await new Promise((r) => setTimeout(r, 50));
result.loadViolations = window.__policyViolations ? [...window.__policyViolations] : "not recorded";

// A script from another origin is refused by the policy.
result.foreignScript = await new Promise((resolve) => {
  const s = document.createElement("script");
  let violated = false;
  document.addEventListener("securitypolicyviolation", (e) => {
    if (e.blockedURI.includes("127.0.0.1:9")) violated = true;
  });
  s.src = "http://127.0.0.1:9/evil.js";
  s.onload = () => resolve("loaded");
  s.onerror = () => setTimeout(() => resolve(violated ? "refused-by-policy" : "error"), 50);
  document.head.appendChild(s);
});

// An inline style attribute is allowed.
const probe = document.createElement("div");
probe.setAttribute("style", "width: 123px");
document.body.appendChild(probe);
result.inlineStyleWidth = getComputedStyle(probe).width;

// Program commands reach the dispatcher; unknown ones are rejected by the shell.
try {
  await window.__TESSAREL__.invoke("no_such_command", {});
  result.unknownCommand = "resolved";
} catch (e) {
  result.unknownCommand = e;
}
// A facility outside the grant is refused; a granted one answers.
try {
  await window.__TESSAREL__.invoke("plugin:fs|write_file", { path: "/tmp/x" });
  result.fsWrite = "allowed";
} catch (e) {
  result.fsWrite = "refused";
}
// The program's own commands need no grant and answer JSON.
result.cacheState = await window.__TESSAREL__.invoke("get_rom_cache_state", {});
try {
  await window.__TESSAREL__.invoke("verify_single_rom_slot", { slotId: "slot9", uriOrPath: "/x" });
} catch (e) {
  result.badSlot = e;
}
result.appName = await window.__TESSAREL__.invoke("plugin:app|name", {});
const unlisten = await window.__TESSAREL__.listen("rom-bake-progress", () => {});
result.listened = typeof unlisten === "function";
await unlisten();
return result;
