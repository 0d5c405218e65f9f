import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "./index.css";
import { ClientApp } from "./ui/shell";

const rootElement = document.getElementById("root");
if (rootElement === null) throw new Error("Missing #root mount element in index.html");
createRoot(rootElement).render(
  <StrictMode>
    <ClientApp />
  </StrictMode>,
);
