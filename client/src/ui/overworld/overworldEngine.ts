// Creates the one Phaser engine of an overworld host.
import * as Phaser from "phaser";
import type { KantoOverworldPhaserScene } from "./KantoOverworldPhaserScene";

export const logicalWidth = 800;
export const logicalHeight = 500;

export function createOverworldEngine(parent: HTMLElement, scene: KantoOverworldPhaserScene): Phaser.Game {
  return new Phaser.Game({
    type: Phaser.AUTO,
    parent,
    width: logicalWidth,
    height: logicalHeight,
    pixelArt: true,
    roundPixels: true,
    antialias: false,
    backgroundColor: "#090d16",
    banner: false,
    scale: { mode: Phaser.Scale.RESIZE, autoCenter: Phaser.Scale.CENTER_BOTH },
    scene: [scene],
  });
}
