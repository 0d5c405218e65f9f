// A baked cache image, loaded through the local-asset scheme and scaled without smoothing.
import { toLocalAssetUrl } from "../../bridge";

export interface PixelImageProps {
  /** A cache-relative path or a local-asset URL. */
  path: string;
  alt: string;
  className?: string;
}

export function PixelImage({ path, alt, className = "" }: PixelImageProps) {
  return <img src={toLocalAssetUrl(path)} alt={alt} className={"[image-rendering:pixelated] " + className} />;
}

/** The cache path of a species' battle front sprite. */
export function battleFrontSpritePath(speciesId: number, shiny = false): string {
  return "sprites/battle/" + speciesId + (shiny ? "_front_shiny.webp" : "_front.webp");
}
