// Verifies the synthetic images named in `FIXTURES` (defined before this script)
// through the program's command and returns each answer.
const verify = async (slotId, uriOrPath) => {
  try {
    const resolved = await window.__TESSAREL__.invoke("verify_single_rom_slot", { slotId, uriOrPath });
    // Member order as the page sees it; the probe's own result transport does not keep it.
    return { resolved, keys: Object.keys(resolved) };
  } catch (e) {
    return { rejected: e };
  }
};
const result = { slots: {} };
for (const [slotId, path] of Object.entries(FIXTURES.slots)) {
  result.slots[slotId] = await verify(slotId, path);
}
result.fileUri = await verify("slot2_emerald", FIXTURES.emeraldFileUri);
result.wrongSlot = await verify("slot1_firered", FIXTURES.slots.slot2_emerald);
result.missing = await verify("slot1_firered", FIXTURES.missing);
return result;
