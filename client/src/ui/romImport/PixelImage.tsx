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
