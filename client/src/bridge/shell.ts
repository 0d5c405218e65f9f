// Typed access to the desktop shell's page-side bridge, the global
// `window.__TESSAREL__` that the shell injects at document start. No other
// client code touches that global.

export interface ShellEvent {
  event: string;
  id: number;
  payload: unknown;
}

export type ShellUnlisten = () => Promise<void>;

export interface ShellFileFilter {
  name: string;
  extensions: string[];
}

export interface ShellOpenFileDialogOptions {
  title?: string;
  filters?: ShellFileFilter[];
  multiple?: boolean;
  directory?: boolean;
}

export interface ShellBridge {
  /** Resolves with the command's JSON answer; rejects with its error value. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: (event: ShellEvent) => void): Promise<ShellUnlisten>;
  /** The chosen path or URI, or null when the user cancels. */
  openFileDialog(options: ShellOpenFileDialogOptions): Promise<string | null>;
  setFullscreen(value: boolean): Promise<void>;
}

declare global {
  interface Window {
    readonly __TESSAREL__?: ShellBridge;
  }
}

/** Raised (as a rejection) by every shell call made outside the desktop shell. */
export class NotNativeRuntimeError extends Error {
  constructor() {
    super("非桌面原生运行环境，无法调用本地服务");
    this.name = "NotNativeRuntimeError";
  }
}

function shellBridge(): ShellBridge | null {
  if (typeof window === "undefined") return null;
  return window.__TESSAREL__ ?? null;
}

/** True only inside the desktop shell, which injects its bridge global into the page. */
export function isNativeRuntime(): boolean {
  return shellBridge() !== null;
}

function requireBridge(): ShellBridge {
  const bridge = shellBridge();
  if (bridge === null) throw new NotNativeRuntimeError();
  return bridge;
}

export async function shellInvoke(cmd: string, args?: Record<string, unknown>): Promise<unknown> {
  const bridge = requireBridge();
  return args === undefined ? bridge.invoke(cmd) : bridge.invoke(cmd, args);
}

export async function shellListen(event: string, handler: (event: ShellEvent) => void): Promise<ShellUnlisten> {
  return requireBridge().listen(event, handler);
}

export async function shellOpenFileDialog(options: ShellOpenFileDialogOptions): Promise<string | null> {
  return requireBridge().openFileDialog(options);
}

export async function shellSetFullscreen(value: boolean): Promise<void> {
  return requireBridge().setFullscreen(value);
}
