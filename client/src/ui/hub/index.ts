export { RpgHubPanel } from "./RpgHubPanel";
export type { RpgHubPanelProps } from "./RpgHubPanelProps";
export { type HubTab, hubTabIds } from "./hubRules";
export { WorldHubPanel } from "./WorldHubPanel";
