import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AudioManager, uiCueDurationSeconds, type UiCueKind } from "../../src/media/audioManager";

class FakeAudio extends EventTarget {
  static created: FakeAudio[] = [];
  static playOutcome: "start" | "refuse" | "throw" = "start";
  volume = 1;
  constructor(readonly src: string) {
    super();
    FakeAudio.created.push(this);
  }
  play(): Promise<void> {
    if (FakeAudio.playOutcome === "throw") throw new Error("no media stack");
    return FakeAudio.playOutcome === "refuse" ? Promise.reject(new Error("NotAllowedError")) : Promise.resolve();
  }
}

class FakeOscillator {
  type = "sine";
  frequency = { value: 0 };
  onended: (() => void) | null = null;
  connectedTo: unknown = null;
  startAt: number | null = null;
  stopAt: number | null = null;
  connect(node: unknown) {
    this.connectedTo = node;
  }
  start(when: number) {
    this.startAt = when;
  }
  stop(when: number) {
    this.stopAt = when;
  }
}

class FakeGain {
  gain = { value: 1 };
  connectedTo: unknown = null;
  connect(node: unknown) {
    this.connectedTo = node;
  }
}

class FakeAudioContext {
  static created: FakeAudioContext[] = [];
  static failOn: "none" | "createGain" = "none";
  readonly destination = { kind: "destination" };
  readonly currentTime = 2;
  readonly oscillators: FakeOscillator[] = [];
  readonly gains: FakeGain[] = [];
  closed = 0;
  constructor() {
    FakeAudioContext.created.push(this);
  }
  createOscillator() {
    const node = new FakeOscillator();
    this.oscillators.push(node);
    return node;
  }
  createGain() {
    if (FakeAudioContext.failOn === "createGain") throw new Error("gain unsupported");
    const node = new FakeGain();
    this.gains.push(node);
    return node;
  }
  close() {
    this.closed += 1;
    return Promise.reject(new Error("already closed"));
  }
}

beforeEach(() => {
  FakeAudio.created = [];
  FakeAudio.playOutcome = "start";
  FakeAudioContext.created = [];
  FakeAudioContext.failOn = "none";
  vi.stubGlobal("Audio", FakeAudio);
  vi.stubGlobal("AudioContext", FakeAudioContext);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

describe("audio settings", () => {
  it("starts from the default volumes and multiplies them", () => {
    const audio = new AudioManager();
    expect(audio.getSettings()).toEqual({ masterVolume: 0.75, sfxVolume: 0.7, muteOnUnfocus: true });
    expect(audio.computeEffectiveSfxVolume()).toBeCloseTo(0.525, 10);
  });

  it.each([
    [1.5, 1],
    [-0.2, 0],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    ["0.5" as unknown as number, 0],
    [0.4, 0.4],
  ])("stores master volume %s as %s", (given, stored) => {
    const audio = new AudioManager();
    audio.updateSettings({ masterVolume: given, sfxVolume: 0.5, muteOnUnfocus: false });
    expect(audio.getSettings().masterVolume).toBe(stored);
    expect(audio.computeEffectiveSfxVolume()).toBeCloseTo(stored * 0.5, 10);
  });

  it("answers a copy of its settings", () => {
    const audio = new AudioManager();
    audio.getSettings().masterVolume = 0;
    expect(audio.getSettings().masterVolume).toBe(0.75);
  });

  it("mutes while unfocused only when asked to", () => {
    const audio = new AudioManager();
    audio.setWindowFocusedForTest(false);
    expect(audio.computeEffectiveSfxVolume()).toBe(0);
    audio.updateSettings({ masterVolume: 0.75, sfxVolume: 0.7, muteOnUnfocus: false });
    expect(audio.computeEffectiveSfxVolume()).toBeCloseTo(0.525, 10);
  });
});

describe("cries", () => {
  it("plays the cry through a local-asset URL at the effective volume and tracks it while it plays", () => {
    const audio = new AudioManager();
    const element = audio.playCryAudio("audio/cries/25.wav") as unknown as FakeAudio;
    expect(element).toBe(FakeAudio.created[0]);
    expect(element.src).toBe("local-asset://localhost/audio/cries/25.wav");
    expect(element.volume).toBeCloseTo(0.525, 10);

    audio.updateSettings({ masterVolume: 0.5, sfxVolume: 0.5, muteOnUnfocus: true });
    expect(element.volume).toBe(0.25);

    element.dispatchEvent(new Event("ended"));
    audio.updateSettings({ masterVolume: 1, sfxVolume: 1, muteOnUnfocus: true });
    expect(element.volume).toBe(0.25);
  });

  it("drops a playing cry to silence on blur and restores it on focus", () => {
    const audio = new AudioManager();
    const element = audio.playCryAudio("local-asset://localhost/audio/cries/1.wav") as unknown as FakeAudio;
    window.dispatchEvent(new Event("blur"));
    expect(element.volume).toBe(0);
    window.dispatchEvent(new Event("focus"));
    expect(element.volume).toBeCloseTo(0.525, 10);
  });

  it("counts a visible document as focused only when it has focus", () => {
    const audio = new AudioManager();
    const element = audio.playCryAudio("audio/cries/4.wav") as unknown as FakeAudio;
    const hasFocus = vi.spyOn(document, "hasFocus").mockReturnValue(false);
    document.dispatchEvent(new Event("visibilitychange"));
    expect(element.volume).toBe(0);
    hasFocus.mockReturnValue(true);
    document.dispatchEvent(new Event("visibilitychange"));
    expect(element.volume).toBeCloseTo(0.525, 10);
  });

  it("leaves focus alone until the first sound", () => {
    const audio = new AudioManager();
    window.dispatchEvent(new Event("blur"));
    expect(audio.computeEffectiveSfxVolume()).toBeCloseTo(0.525, 10);
  });

  it("stops tracking a cry whose playback is refused or fails to load", async () => {
    const audio = new AudioManager();
    FakeAudio.playOutcome = "refuse";
    const refused = audio.playCryAudio("audio/cries/7.wav") as unknown as FakeAudio;
    FakeAudio.playOutcome = "start";
    const broken = audio.playCryAudio("audio/cries/8.wav") as unknown as FakeAudio;
    broken.dispatchEvent(new Event("error"));
    await nextTask();
    audio.updateSettings({ masterVolume: 0.2, sfxVolume: 1, muteOnUnfocus: true });
    expect(refused.volume).toBeCloseTo(0.525, 10);
    expect(broken.volume).toBeCloseTo(0.525, 10);
  });

  it("answers nothing when audio cannot play", () => {
    const audio = new AudioManager();
    FakeAudio.playOutcome = "throw";
    expect(audio.playCryAudio("audio/cries/9.wav")).toBeUndefined();
    vi.stubGlobal("Audio", undefined);
    expect(audio.playCryAudio("audio/cries/9.wav")).toBeUndefined();
  });
});

describe("interface cues", () => {
  it.each<[UiCueKind, number, string]>([
    ["confirm", 660, "sine"],
    ["cancel", 380, "sine"],
    ["screenshot", 880, "sine"],
    ["error", 220, "sawtooth"],
    ["ping", 990, "sine"],
  ])("plays %s at %s Hz as a %s wave through one gain node", (kind, hz, wave) => {
    const audio = new AudioManager();
    audio.playUiCue(kind);
    expect(FakeAudioContext.created).toHaveLength(1);
    const context = FakeAudioContext.created[0]!;
    const oscillator = context.oscillators[0]!;
    const gain = context.gains[0]!;
    expect(oscillator.frequency.value).toBe(hz);
    expect(oscillator.type).toBe(wave);
    expect(gain.gain.value).toBeCloseTo(Math.min(0.18, 0.525 * 0.18), 10);
    expect(oscillator.connectedTo).toBe(gain);
    expect(gain.connectedTo).toBe(context.destination);
    expect(oscillator.startAt).toBe(2);
    expect(oscillator.stopAt).toBeCloseTo(2 + uiCueDurationSeconds, 10);
  });

  it("caps the gain at 0.18 and closes the context when the tone ends", async () => {
    const audio = new AudioManager();
    audio.updateSettings({ masterVolume: 1, sfxVolume: 1, muteOnUnfocus: true });
    audio.playUiCue("confirm");
    const context = FakeAudioContext.created[0]!;
    expect(context.gains[0]!.gain.value).toBe(0.18);
    expect(context.closed).toBe(0);
    context.oscillators[0]!.onended?.();
    expect(context.closed).toBe(1);
    await nextTask();
  });

  it.each([
    ["a volume of 0", { masterVolume: 0, sfxVolume: 1, muteOnUnfocus: true }, true],
    ["a volume of 0.001", { masterVolume: 0.001, sfxVolume: 1, muteOnUnfocus: true }, true],
    ["an unfocused window", { masterVolume: 1, sfxVolume: 1, muteOnUnfocus: true }, false],
  ])("plays nothing at %s", (_name, settings, focused) => {
    const audio = new AudioManager();
    audio.updateSettings(settings);
    audio.setWindowFocusedForTest(focused);
    audio.playUiCue("ping");
    expect(FakeAudioContext.created).toHaveLength(0);
  });

  it("uses the prefixed audio context and does nothing without one", () => {
    const audio = new AudioManager();
    vi.stubGlobal("AudioContext", undefined);
    audio.playUiCue("ping");
    expect(FakeAudioContext.created).toHaveLength(0);
    vi.stubGlobal("webkitAudioContext", FakeAudioContext);
    audio.playUiCue("ping");
    expect(FakeAudioContext.created).toHaveLength(1);
  });

  it("swallows a failing audio graph and closes its context", () => {
    const audio = new AudioManager();
    FakeAudioContext.failOn = "createGain";
    expect(() => audio.playUiCue("error")).not.toThrow();
    expect(FakeAudioContext.created[0]!.closed).toBe(1);
  });
});
