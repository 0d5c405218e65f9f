export const settingsStorageKey = "tessarel:settings:v1";
export const qolPrefsStorageKey = "tessarel:qol-prefs:v1";
export const keybindingsStorageKey = "tessarel:keybindings:v1";
export const customStringPackStorageKey = "tessarel:custom-string-pack:v1";
export const serverEndpointOverrideStorageKey = "tessarel:server-endpoint-override:v1";
