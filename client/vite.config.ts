import { loadEnv } from "vite";
import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";
import { fileURLToPath } from "node:url";
import { readBuildServerSettings } from "./src/net/buildSettings.ts";

const here = fileURLToPath(new URL(".", import.meta.url));

export default defineConfig(({ mode }) => {
  // The game server's address is fixed at build time by exactly these two settings;
  // a value that fails the URL rules (credentials, query, wrong scheme) stops the build.
  const serverSettings = readBuildServerSettings(loadEnv(mode, here, "GAME_SERVER_"));
  return {
    root: here,
    base: "/",
    plugins: [react(), tailwindcss()],
    envPrefix: ["VITE_"],
    define: {
      "import.meta.env.GAME_SERVER_HTTP_URL": JSON.stringify(serverSettings.GAME_SERVER_HTTP_URL),
      "import.meta.env.GAME_SERVER_WS_URL": JSON.stringify(serverSettings.GAME_SERVER_WS_URL),
    },
    server: { host: "127.0.0.1", port: 5173, strictPort: true },
    build: {
      outDir: fileURLToPath(new URL("../dist", import.meta.url)),
      emptyOutDir: true,
      target: "es2022",
      chunkSizeWarningLimit: 4096,
    },
    test: {
      environment: "jsdom",
      include: ["tests/**/*.test.ts", "tests/**/*.test.tsx"],
      setupFiles: ["tests/setup.ts"],
      // Node 20 has a global WebSocket only behind this flag; the realtime server needs it to resume dropped clients.
      execArgv: Number(process.versions.node.split(".")[0]) < 22 ? ["--experimental-websocket"] : [],
    },
  };
});
