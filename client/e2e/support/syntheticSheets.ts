// Small PNG pictures and sounds standing in for baked files, made in code, for the
// browser tests to serve as "local-asset" files.
import { deflateSync } from "node:zlib";

type Rgba = readonly [number, number, number, number];

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Uint8Array): number {
  let crc = 0xffffffff;
  for (const byte of bytes) crc = crcTable[(crc ^ byte) & 0xff]! ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Uint8Array): Buffer {
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), 8 + data.length);
  return out;
}

/** An RGBA picture that paints itself pixel by pixel. */
export class Picture {
  readonly pixels: Uint8Array;

  constructor(
    readonly width: number,
    readonly height: number,
  ) {
    this.pixels = new Uint8Array(width * height * 4);
  }

  fill(x: number, y: number, w: number, h: number, colour: Rgba): this {
    for (let py = Math.max(0, y); py < Math.min(this.height, y + h); py += 1) {
      for (let px = Math.max(0, x); px < Math.min(this.width, x + w); px += 1) this.pixels.set(colour, (py * this.width + px) * 4);
    }
    return this;
  }

  png(): Buffer {
    const header = Buffer.alloc(13);
    header.writeUInt32BE(this.width, 0);
    header.writeUInt32BE(this.height, 4);
    header.set([8, 6, 0, 0, 0], 8);
    const rows = Buffer.alloc((this.width * 4 + 1) * this.height);
    for (let y = 0; y < this.height; y += 1) {
      rows[y * (this.width * 4 + 1)] = 0;
      rows.set(this.pixels.subarray(y * this.width * 4, (y + 1) * this.width * 4), y * (this.width * 4 + 1) + 1);
    }
    return Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
      chunk("IHDR", header),
      chunk("IDAT", deflateSync(rows)),
      chunk("IEND", new Uint8Array()),
    ]);
  }
}

function hue(index: number): Rgba {
  const palette: Rgba[] = [
    [74, 140, 84, 255],
    [122, 96, 72, 255],
    [92, 112, 140, 255],
    [160, 150, 110, 255],
    [60, 110, 60, 255],
    [140, 80, 80, 255],
  ];
  return palette[index % palette.length]!;
}

/** A bottom metatile sheet: 256 wide, each metatile a tinted square with a darker edge. */
export function bottomSheet(rows = 4): Buffer {
  const picture = new Picture(256, rows * 16);
  for (let m = 0; m < rows * 16; m += 1) {
    const x = (m % 16) * 16;
    const y = Math.floor(m / 16) * 16;
    const [r, g, b] = hue(m);
    picture.fill(x, y, 16, 16, [r * 0.7, g * 0.7, b * 0.7, 255]).fill(x + 1, y + 1, 14, 14, [r, g, b, 255]);
  }
  return picture.png();
}

/** A top metatile sheet: transparent but for a small mark on every metatile. */
export function topSheet(rows = 4): Buffer {
  const picture = new Picture(256, rows * 16);
  for (let m = 0; m < rows * 16; m += 1) picture.fill((m % 16) * 16 + 6, Math.floor(m / 16) * 16 + 2, 4, 3, [250, 250, 250, 200]);
  return picture.png();
}

/** A trainer sheet of nine 16 × 32 frames: a body with the head shifted by facing. */
export function trainerSheet(body: Rgba): Buffer {
  const picture = new Picture(9 * 16, 32);
  for (let frame = 0; frame < 9; frame += 1) {
    const x = frame * 16;
    const lean = frame === 2 || frame >= 7 ? -2 : 0;
    picture.fill(x + 4, 14, 8, 14, body).fill(x + 5 + lean, 6, 6, 8, [250, 220, 180, 255]).fill(x + 4, 28, 3 + (frame % 2), 4, [30, 30, 60, 255]).fill(x + 9, 28, 3, 4, [30, 30, 60, 255]);
  }
  return picture.png();
}

/** A follower sheet of eight 32 × 32 frames. */
export function followerSheet(colour: Rgba): Buffer {
  const picture = new Picture(8 * 32, 32);
  for (let frame = 0; frame < 8; frame += 1) picture.fill(frame * 32 + 8, 12 + (frame % 2), 16, 16, colour).fill(frame * 32 + 12, 16, 3, 3, [0, 0, 0, 255]);
  return picture.png();
}

/** The 32 × 32 item-ball icon. */
export function pokeBallIcon(): Buffer {
  return new Picture(32, 32).fill(8, 8, 16, 8, [220, 40, 40, 255]).fill(8, 16, 16, 8, [240, 240, 240, 255]).fill(14, 14, 4, 4, [20, 20, 20, 255]).png();
}

/** A 64 × 64 battle front sprite: a round body with two eyes. */
export function battleFrontSprite(colour: Rgba): Buffer {
  return new Picture(64, 64)
    .fill(16, 20, 32, 32, colour)
    .fill(20, 16, 24, 40, colour)
    .fill(24, 28, 4, 4, [20, 20, 20, 255])
    .fill(36, 28, 4, 4, [20, 20, 20, 255])
    .png();
}

/** A short silent mono 8-bit WAV standing in for a baked cry. */
export function silentCry(sampleCount = 800): Buffer {
  const header = Buffer.alloc(44);
  header.write("RIFF", 0, "ascii");
  header.writeUInt32LE(36 + sampleCount, 4);
  header.write("WAVEfmt ", 8, "ascii");
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(8000, 24);
  header.writeUInt32LE(8000, 28);
  header.writeUInt16LE(1, 32);
  header.writeUInt16LE(8, 34);
  header.write("data", 36, "ascii");
  header.writeUInt32LE(sampleCount, 40);
  return Buffer.concat([header, Buffer.alloc(sampleCount, 0x80)]);
}
