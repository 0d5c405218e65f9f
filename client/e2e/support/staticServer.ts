import { readFileSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import http from "node:http";
import type { AddressInfo } from "node:net";
import { extname, resolve, sep } from "node:path";

const mimeTypes: Readonly<Record<string, string>> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".webp": "image/webp",
  ".wav": "audio/wav",
  ".woff2": "font/woff2",
};

const appConfigPath = resolve(import.meta.dirname, "../../../service/config/app.json");

/** The content security policy of the application's window, as the desktop shell applies it. */
export function applicationContentSecurityPolicy(): string {
  const config = JSON.parse(readFileSync(appConfigPath, "utf8")) as { app: { security: { csp: string } } };
  return config.app.security.csp;
}

export interface StaticServer {
  /** Origin of the server, e.g. http://127.0.0.1:41234 */
  readonly origin: string;
  stop(): Promise<void>;
}

/**
 * Serves the files under `root` on 127.0.0.1 under the application's content
 * security policy, so what the policy blocks in the real window fails here too;
 * paths that leave `root` are refused.
 */
export async function serveDirectory(root: string): Promise<StaticServer> {
  const base = resolve(root);
  const csp = applicationContentSecurityPolicy();
  const server = http.createServer((req, res) => {
    void (async () => {
      let pathname: string;
      try {
        pathname = decodeURIComponent(new URL(req.url ?? "/", "http://static").pathname);
      } catch {
        res.writeHead(400).end();
        return;
      }
      const file = resolve(base, `.${pathname.endsWith("/") ? `${pathname}index.html` : pathname}`);
      if (file !== base && !file.startsWith(base + sep)) {
        res.writeHead(403).end();
        return;
      }
      try {
        if (!(await stat(file)).isFile()) throw new Error("not a file");
        const body = await readFile(file);
        res.writeHead(200, {
          "content-type": mimeTypes[extname(file)] ?? "application/octet-stream",
          "cache-control": "no-store",
          "content-security-policy": csp,
        });
        res.end(body);
      } catch {
        res.writeHead(404).end();
      }
    })();
  });
  await new Promise<void>((resolveListen, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolveListen());
  });
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    stop: () =>
      new Promise<void>((resolveClose) => {
        server.close(() => resolveClose());
        server.closeAllConnections();
      }),
  };
}
