// Reads baked files through the local-asset scheme and checks the image policy.
const loadImage = (src) =>
  new Promise((resolve) => {
    const img = new Image();
    let violated = false;
    const onViolation = (e) => {
      if (src.startsWith(e.blockedURI) || e.blockedURI.startsWith(src.slice(0, 20))) violated = true;
    };
    document.addEventListener("securitypolicyviolation", onViolation);
    img.onload = () => resolve(`loaded ${img.naturalWidth}x${img.naturalHeight}`);
    img.onerror = () => setTimeout(() => resolve(violated ? "refused-by-policy" : "error"), 50);
    img.src = src;
  });
const result = {};
const res = await fetch("local-asset://localhost/probe/hello.json");
result.jsonStatus = res.status;
result.jsonType = res.headers.get("content-type");
result.json = await res.json();
// Error answers carry no headers, so the page sees them as failed loads.
const readable = async (url) => {
  try {
    const r = await fetch(url);
    return `status ${r.status}`;
  } catch {
    return "not readable";
  }
};
result.missing = await readable("local-asset://localhost/probe/missing.json");
result.traversal = await readable("local-asset://localhost/probe/%2e%2e/%2e%2e/secret.json");
result.localImage = await loadImage("local-asset://localhost/probe/pixel.webp");
result.dataImage = await loadImage(
  "data:image/webp;base64,UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA==",
);
result.foreignImage = await loadImage("http://127.0.0.1:9/pixel.png");
return result;
