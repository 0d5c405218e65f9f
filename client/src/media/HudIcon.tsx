// The icon component of every interface part: a fixed vocabulary of kinds, some
// drawn as line icons and the rest as a dashed placeholder.
import type { CSSProperties, ReactElement } from "react";
import {
  ArrowDown,
  ArrowLeft,
  ArrowLeftRight,
  ArrowUp,
  Backpack,
  BookOpen,
  BookmarkPlus,
  Camera,
  Check,
  ChevronDown,
  ChevronLeft,
  ChevronRight,
  ChevronUp,
  ChevronsUp,
  CircleQuestionMark,
  Clock,
  Coins,
  Compass,
  Copy,
  EyeOff,
  FileText,
  Footprints,
  Info,
  Layers,
  Lock,
  LockOpen,
  LogOut,
  Map as MapIcon,
  Menu,
  MessageSquare,
  Monitor,
  Radio,
  RotateCcw,
  Search,
  Send,
  Settings,
  Shield,
  Sparkles,
  Swords,
  Timer,
  Trash,
  Trophy,
  User,
  Users,
  Volume2,
  VolumeX,
  X,
  Zap,
  type LucideIcon,
} from "lucide-react";

export const hudIconKinds = [
  "ability", "back", "bag", "battery", "battle", "bolt", "channel", "chat", "check", "chevron-down",
  "chevron-left", "chevron-right", "chevron-up", "client", "clock", "close", "coin", "community", "copy", "crown",
  "customization", "dex", "drag", "egg", "encounter", "exit", "expand", "external", "eye-off", "field",
  "follower", "forgot-password", "forgot-user", "friends", "gift", "grid", "gtl", "help", "info", "layout-column",
  "layout-row", "link", "lock", "logout", "lure", "mail", "map", "matchmaking", "memory", "menu",
  "mods", "move-down", "move-front", "move-up", "nature", "nearby", "network", "others", "pages", "party",
  "pc", "pin", "player", "player-search", "pvp", "recycle", "register", "repel", "reset", "resize",
  "safari", "search", "send", "settings", "shield", "sign", "signup", "slot-follow", "sound", "sound-off",
  "stats", "stopwatch", "summary", "support", "swap", "take", "team", "teleport", "tools", "trainer",
  "trophy", "unlock", "unsummon", "vip",
] as const;

export type HudIconKind = (typeof hudIconKinds)[number];

const lineIcons: Readonly<Partial<Record<HudIconKind, LucideIcon>>> = Object.freeze({
  back: ArrowLeft,
  close: X,
  check: Check,
  menu: Menu,
  settings: Settings,
  search: Search,
  info: Info,
  help: CircleQuestionMark,
  reset: RotateCcw,
  copy: Copy,
  "chevron-up": ChevronUp,
  "chevron-down": ChevronDown,
  "chevron-left": ChevronLeft,
  "chevron-right": ChevronRight,
  lock: Lock,
  unlock: LockOpen,
  logout: LogOut,
  exit: LogOut,
  clock: Clock,
  bag: Backpack,
  party: Users,
  pc: Monitor,
  dex: BookOpen,
  map: MapIcon,
  pvp: Swords,
  battle: Swords,
  channel: Layers,
  chat: MessageSquare,
  send: Send,
  sound: Volume2,
  "sound-off": VolumeX,
  "eye-off": EyeOff,
  shield: Shield,
  coin: Coins,
  bolt: Zap,
  trophy: Trophy,
  nearby: Radio,
  network: Camera,
  register: BookmarkPlus,
  repel: Sparkles,
  follower: Footprints,
  "slot-follow": Footprints,
  "move-up": ArrowUp,
  "move-down": ArrowDown,
  "move-front": ChevronsUp,
  summary: FileText,
  encounter: Compass,
  stopwatch: Timer,
  player: User,
  recycle: Trash,
  swap: ArrowLeftRight,
});

function lineIconOf(kind: string): LucideIcon | undefined {
  return Object.hasOwn(lineIcons, kind) ? lineIcons[kind as HudIconKind] : undefined;
}

/** True when the kind is drawn as a line icon rather than the placeholder. */
export function isHudIconImplemented(kind: string): boolean {
  return lineIconOf(kind) !== undefined;
}

export interface HudIconProps {
  kind: HudIconKind;
  size?: number;
  label?: string;
  className?: string;
  style?: CSSProperties;
}

function joinClasses(base: string, extra: string | undefined): string {
  return extra ? `${base} ${extra}` : base;
}

function accessibilityProps(label: string | undefined) {
  return label ? { role: "img", "aria-label": label } : { "aria-hidden": true as const };
}

export function HudIcon({ kind, size = 16, label, className, style }: HudIconProps): ReactElement {
  const Icon = lineIconOf(kind);
  if (Icon !== undefined) {
    return (
      <Icon
        size={size}
        strokeWidth={2}
        className={joinClasses("inline-block shrink-0", className)}
        style={style}
        data-hud-icon={kind}
        data-hud-icon-status="implemented"
        {...accessibilityProps(label)}
      />
    );
  }
  return (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      width={size}
      height={size}
      viewBox="0 0 16 16"
      fill="none"
      className={joinClasses("inline-block shrink-0 opacity-60", className)}
      style={style}
      data-hud-icon={kind}
      data-hud-icon-status="placeholder"
      {...accessibilityProps(label)}
    >
      {label ? <title>{label}</title> : null}
      <rect x={2} y={2} width={12} height={12} rx={2.5} stroke="currentColor" strokeWidth={1.4} strokeDasharray="2 1.5" />
      <circle cx={8} cy={8} r={2} fill="currentColor" opacity={0.7} />
    </svg>
  );
}
