// The client's one sound player: species cries from the baked cache and short
// synthesised interface cues, with master and effect volumes and muting while
// the window is unfocused.
import { toLocalAssetUrl } from "../bridge";

export type UiCueKind = "confirm" | "cancel" | "screenshot" | "error" | "ping";

export interface UiCueTone {
  frequencyHz: number;
  waveform: OscillatorType;
}

export const uiCueTones: Readonly<Record<UiCueKind, UiCueTone>> = Object.freeze({
  confirm: { frequencyHz: 660, waveform: "sine" },
  cancel: { frequencyHz: 380, waveform: "sine" },
  screenshot: { frequencyHz: 880, waveform: "sine" },
  error: { frequencyHz: 220, waveform: "sawtooth" },
  ping: { frequencyHz: 990, waveform: "sine" },
});

export const uiCueDurationSeconds = 0.065;
const uiCuePeakGain = 0.18;
const silentVolume = 0.001;

export interface AudioSettings {
  masterVolume: number;
  sfxVolume: number;
  muteOnUnfocus: boolean;
}

export const defaultAudioSettings: Readonly<AudioSettings> = Object.freeze({
  masterVolume: 0.75,
  sfxVolume: 0.7,
  muteOnUnfocus: true,
});

type AudioContextConstructor = new () => AudioContext;

declare global {
  interface Window {
    webkitAudioContext?: AudioContextConstructor;
  }
}

/** Clamps to 0..1; anything that is not a finite number becomes 0. */
function clampUnit(value: unknown): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return 0;
  return Math.min(1, Math.max(0, value));
}

function audioContextConstructor(): AudioContextConstructor | null {
  return window.AudioContext ?? window.webkitAudioContext ?? null;
}

function closeQuietly(context: AudioContext): void {
  try {
    void context.close().catch(() => undefined);
  } catch {
    // Already closed, or closing is unsupported.
  }
}

export class AudioManager {
  private state: AudioSettings = { ...defaultAudioSettings };
  private windowFocused = true;
  private readonly activeAudios = new Set<HTMLAudioElement>();
  private focusListenersAttached = false;

  updateSettings(settings: AudioSettings): void {
    this.state = {
      masterVolume: clampUnit(settings.masterVolume),
      sfxVolume: clampUnit(settings.sfxVolume),
      muteOnUnfocus: settings.muteOnUnfocus,
    };
    this.applyVolumeToActiveAudios();
  }

  getSettings(): AudioSettings {
    return { ...this.state };
  }

  setWindowFocusedForTest(focused: boolean): void {
    this.setWindowFocused(focused);
  }

  computeEffectiveSfxVolume(): number {
    if (this.state.muteOnUnfocus && !this.windowFocused) return 0;
    return clampUnit(this.state.masterVolume * this.state.sfxVolume);
  }

  /** Plays a cry from the baked cache; nothing when audio cannot play here. */
  playCryAudio(url: string): HTMLAudioElement | undefined {
    this.attachFocusListeners();
    if (typeof window === "undefined" || typeof window.Audio !== "function") return undefined;
    let audio: HTMLAudioElement | undefined;
    try {
      const element = new window.Audio(toLocalAssetUrl(url));
      audio = element;
      element.volume = this.computeEffectiveSfxVolume();
      this.activeAudios.add(element);
      const forget = () => {
        this.activeAudios.delete(element);
      };
      element.addEventListener("ended", forget);
      element.addEventListener("error", forget);
      const started: Promise<void> | undefined = element.play();
      if (started !== undefined) started.catch(forget);
      return element;
    } catch {
      if (audio !== undefined) this.activeAudios.delete(audio);
      return undefined;
    }
  }

  /** Plays a short synthesised tone in its own audio context. */
  playUiCue(kind: UiCueKind): void {
    this.attachFocusListeners();
    const volume = this.computeEffectiveSfxVolume();
    if (volume <= silentVolume || typeof window === "undefined") return;
    const tone = uiCueTones[kind];
    const Context = audioContextConstructor();
    if (tone === undefined || Context === null) return;
    let context: AudioContext | undefined;
    try {
      context = new Context();
      const ownContext = context;
      const oscillator = ownContext.createOscillator();
      const gain = ownContext.createGain();
      oscillator.type = tone.waveform;
      oscillator.frequency.value = tone.frequencyHz;
      gain.gain.value = Math.min(uiCuePeakGain, volume * uiCuePeakGain);
      oscillator.connect(gain);
      gain.connect(ownContext.destination);
      oscillator.onended = () => closeQuietly(ownContext);
      const now = ownContext.currentTime;
      oscillator.start(now);
      oscillator.stop(now + uiCueDurationSeconds);
    } catch {
      if (context !== undefined) closeQuietly(context);
    }
  }

  private setWindowFocused(focused: boolean): void {
    this.windowFocused = focused;
    this.applyVolumeToActiveAudios();
  }

  private applyVolumeToActiveAudios(): void {
    const volume = this.computeEffectiveSfxVolume();
    for (const audio of this.activeAudios) {
      try {
        audio.volume = volume;
      } catch {
        // A player that rejects a volume keeps its old one.
      }
    }
  }

  private attachFocusListeners(): void {
    if (this.focusListenersAttached || typeof window === "undefined") return;
    this.focusListenersAttached = true;
    window.addEventListener("focus", () => this.setWindowFocused(true));
    window.addEventListener("blur", () => this.setWindowFocused(false));
    if (typeof document !== "undefined") {
      document.addEventListener("visibilitychange", () => {
        this.setWindowFocused(!document.hidden && document.hasFocus());
      });
    }
  }
}

export const audioManager = new AudioManager();
