// A stand-in for the desktop shell's page-side bridge: records every call in
// order and answers from a script.
import type { ShellBridge, ShellEvent, ShellOpenFileDialogOptions, ShellUnlisten } from "../../src/bridge/shell";

export type ShellCall =
  | { op: "invoke"; cmd: string; args: Record<string, unknown> | undefined; argCount: number }
  | { op: "listen"; event: string }
  | { op: "listening"; event: string }
  | { op: "unlisten"; event: string }
  | { op: "openFileDialog"; options: ShellOpenFileDialogOptions }
  | { op: "setFullscreen"; value: boolean };

type InvokeScript = (args: Record<string, unknown> | undefined, shell: FakeShell) => Promise<unknown>;

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

export class FakeShell {
  readonly calls: ShellCall[] = [];
  readonly commands = new Map<string, InvokeScript>();
  dialogAnswers: (string | null)[] = [];
  listenError: unknown = undefined;
  unlistenError: unknown = undefined;
  private readonly handlers = new Map<number, { event: string; handler: (e: ShellEvent) => void }>();
  private nextId = 1;

  readonly bridge: ShellBridge = Object.freeze({
    invoke: (cmd: string, ...rest: [Record<string, unknown>?]) => {
      const args = rest[0];
      this.calls.push({ op: "invoke", cmd, args, argCount: rest.length });
      const script = this.commands.get(cmd);
      return script ? script(args, this) : Promise.reject(`Command ${cmd} not found`);
    },
    listen: async (event: string, handler: (e: ShellEvent) => void): Promise<ShellUnlisten> => {
      this.calls.push({ op: "listen", event });
      // Registration takes a round trip to the native side.
      await nextTask();
      if (this.listenError !== undefined) throw this.listenError;
      const id = this.nextId++;
      this.handlers.set(id, { event, handler });
      this.calls.push({ op: "listening", event });
      return async () => {
        this.handlers.delete(id);
        this.calls.push({ op: "unlisten", event });
        if (this.unlistenError !== undefined) throw this.unlistenError;
      };
    },
    openFileDialog: async (options: ShellOpenFileDialogOptions) => {
      this.calls.push({ op: "openFileDialog", options });
      return this.dialogAnswers.shift() ?? null;
    },
    setFullscreen: async (value: boolean) => {
      this.calls.push({ op: "setFullscreen", value });
    },
  });

  emit(event: string, payload: unknown): void {
    for (const [id, entry] of this.handlers) {
      if (entry.event === event) entry.handler({ event, id, payload });
    }
  }

  listenerCount(): number {
    return this.handlers.size;
  }

  ops(): string[] {
    return this.calls.map((c) => (c.op === "invoke" ? `invoke:${c.cmd}` : c.op));
  }
}

export function installFakeShell(): FakeShell {
  const shell = new FakeShell();
  Object.defineProperty(window, "__TESSAREL__", { value: shell.bridge, configurable: true });
  return shell;
}

export function removeFakeShell(): void {
  Reflect.deleteProperty(window, "__TESSAREL__");
}
