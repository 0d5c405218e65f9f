// Drives the import wizard in the page. `WIZARD_STEP` (defined before this script)
// is "bake": pick the five slots (the file picker answers from the host's scripted
// list) and bake; or "reopen": only wait for the page to show the baked cache.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const waitFor = async (check, ms) => {
  const end = Date.now() + ms;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > end) return null;
    await sleep(25);
  }
};
const q = (selector) => document.querySelector(selector);
const lines = (element) => (element ? element.innerText.split("\n").map((l) => l.trim()).filter(Boolean) : []);
const readyView = () => q('[data-testid="rom-cache-ready-view"]');
const lobby = () => q('[data-testid="account-lobby"]');
const romTabButton = () => [...document.querySelectorAll("header button")].find((b) => /^5 卡带/.test(b.textContent));

// With a lock the shell shows its online tab; the ready view is one click away on the ROM tab.
async function openRomTab(result) {
  result.openedOnLobby = Boolean(await waitFor(lobby, 10000));
  romTabButton()?.click();
  await waitFor(readyView, 10000);
}

async function reportReadyView(result) {
  result.ready = Boolean(readyView());
  result.banner = q('[data-testid="error-banner"]')?.textContent ?? null;
  result.readyLines = lines(readyView());
  result.tabLabel = romTabButton()?.textContent ?? null;
  const images = [...document.querySelectorAll("img")];
  await waitFor(() => images.every((img) => img.complete), 10000);
  result.images = images.map((img) => ({ alt: img.alt, src: img.getAttribute("src"), naturalWidth: img.naturalWidth }));
  return result;
}

async function pickAndBake() {
  const slots = ["slot1_firered", "slot2_emerald", "slot3_black_white", "slot4_heartgold_soulsilver", "slot5_platinum"];
  const bakeButton = () => [...document.querySelectorAll("button")].find((b) => /烘焙/.test(b.textContent));
  const result = { cards: {}, events: [], panelTexts: [] };

  result.importView = Boolean(await waitFor(() => q('[data-testid="rom-import-view"]'), 10000));
  result.bakeEnabledBeforePicks = !bakeButton().disabled;
  for (const slot of slots) {
    const card = () => q('[data-testid="rom-slot-' + slot + '"]');
    const button = () => card().querySelector("button");
    button().click();
    await waitFor(() => !button().disabled && (button().textContent === "重新选择 ROM" || card().querySelector('[role="alert"]')), 60000);
    result.cards[slot] = lines(card());
  }

  // The page's own listener is registered by the bake; this one sees the same events.
  const unlisten = await window.__TESSAREL__.listen("rom-bake-progress", (event) => result.events.push(event.payload));
  const observer = new MutationObserver(() => {
    const text = lines(q('[data-testid="bake-progress"]')).join(" | ");
    if (text && result.panelTexts.at(-1) !== text) result.panelTexts.push(text);
  });
  observer.observe(document.body, { subtree: true, childList: true, characterData: true });

  result.bakeEnabledAfterPicks = !bakeButton().disabled;
  bakeButton().click();
  await sleep(0);
  result.bakeTextWhileBaking = bakeButton()?.textContent ?? null;
  // Ends on the ready view, or on a failed bake (its banner and an idle bake button).
  await waitFor(() => lobby() || (q('[data-testid="error-banner"]') && !bakeButton().disabled), 240000);
  observer.disconnect();
  await unlisten();
  if (lobby()) await openRomTab(result);
  return reportReadyView(result);
}

if (WIZARD_STEP === "reopen") {
  const result = {};
  await openRomTab(result);
  return reportReadyView(result);
}
return pickAndBake();
