// Bakes the synthetic images named in `FIXTURES` (defined before this script)
// through the program's command while listening to its progress event, then
// asks for the cache state.
const waitFor = async (check, ms = 5000) => {
  const end = Date.now() + ms;
  while (!check()) {
    if (Date.now() > end) return false;
    await new Promise((r) => setTimeout(r, 20));
  }
  return true;
};
const events = [];
const unlisten = await window.__TESSAREL__.listen("rom-bake-progress", ({ payload }) => events.push(payload));
const result = {};
try {
  result.manifest = await window.__TESSAREL__.invoke("bake_all_rom_slots", { request: { slotUris: FIXTURES.slots } });
} catch (e) {
  result.bakeError = e;
}
result.sawFinalEvent = await waitFor(() => events.some((e) => e.overallPercent === 100));
result.events = events;
result.state = await window.__TESSAREL__.invoke("get_rom_cache_state", {});
await unlisten();
return result;
