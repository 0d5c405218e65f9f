export { BattleOverlay, type BattleOverlayProps } from "./BattleOverlay";
export { BattleSpriteCard, type BattleSpriteCardProps } from "./BattleSpriteCard";
export { ForfeitConfirmDialog, type ForfeitConfirmDialogProps } from "./ForfeitConfirmDialog";
export {
  battleSpriteUrl,
  battleStatusBadge,
  formatBattleClock,
  shouldShowDamagePercent,
  typeAccentTable,
} from "./battleRules";
