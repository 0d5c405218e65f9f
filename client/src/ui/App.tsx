export function App() {
  return (
    <main className="flex min-h-screen items-center justify-center bg-slate-900 text-slate-100">
      <h1 className="text-2xl font-semibold" data-testid="app-title">
        tessarel
      </h1>
    </main>
  );
}
