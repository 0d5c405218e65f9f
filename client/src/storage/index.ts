export * from "./keys";
export * from "./clientSettingsStore";
export * from "./keybindingStore";
export * from "./stringPackStore";
