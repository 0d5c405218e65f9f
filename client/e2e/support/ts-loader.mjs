// Module hooks that let Node run the TypeScript sources of the end-to-end tests:
// extensionless relative imports resolve to .ts/.tsx files, and those files are
// stripped of their types by the bundler's transformer before Node evaluates them.
import { readFile } from "node:fs/promises";
import { fileURLToPath } from "node:url";
import { transformWithOxc } from "vite";

const sourceExtensions = [".ts", ".tsx"];

function isRelative(specifier) {
  return specifier.startsWith("./") || specifier.startsWith("../") || specifier.startsWith("/");
}

export async function resolve(specifier, context, nextResolve) {
  try {
    return await nextResolve(specifier, context);
  } catch (error) {
    if (!isRelative(specifier) || !["ERR_MODULE_NOT_FOUND", "ERR_UNSUPPORTED_DIR_IMPORT"].includes(error?.code)) throw error;
    const candidates = [
      ...sourceExtensions.map((extension) => specifier + extension),
      ...sourceExtensions.map((extension) => `${specifier}/index${extension}`),
    ];
    for (const candidate of candidates) {
      try {
        return await nextResolve(candidate, context);
      } catch {
        // Try the next candidate.
      }
    }
    throw error;
  }
}

export async function load(url, context, nextLoad) {
  if (!url.startsWith("file:") || url.includes("/node_modules/") || !sourceExtensions.some((ext) => url.endsWith(ext))) {
    return nextLoad(url, context);
  }
  const filename = fileURLToPath(url);
  const source = await readFile(filename, "utf8");
  const result = await transformWithOxc(source, filename, { sourcemap: true });
  const map = result.map ? `\n//# sourceMappingURL=data:application/json;base64,${Buffer.from(JSON.stringify(result.map)).toString("base64")}` : "";
  return { format: "module", source: result.code + map, shortCircuit: true };
}
