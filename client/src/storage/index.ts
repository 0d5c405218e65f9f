export * from "./keys";
export * from "./clientSettingsStore";
export * from "./keybindingStore";
export * from "./stringPackStore";
export { clearServerEndpointOverride, loadServerEndpointOverride, saveServerEndpointOverride } from "../net/endpoint";
