// Playing the test page through its automation driver (window.plixDriver):
// exact actions whose frame has run when the call returns, for the tests that
// time what comes after an action (a reload, a kill).
export function driverOf(page) {
  return async (command) => {
    const reply = JSON.parse(await page.evaluate((line) => window.plixDriver(line), JSON.stringify(command)));
    if (!reply.ok) {
      const log = JSON.parse(await page.evaluate(() => window.plixDriver('{"cmd":"state"}'))).log;
      throw new Error(JSON.stringify(command) + ": " + JSON.stringify(reply) + "; the game's log: " + JSON.stringify(log));
    }
    return reply;
  };
}

// The piece's drop on its solved cell, as a finger does it: pressed on its
// handle, lifted, moved to where the lifted piece lands on that cell, let go;
// the frame of the drop has run (and its commit with it) when this returns.
export async function dropOnItsCell(drive, name) {
  const s = await drive({ cmd: "state" });
  const p = s.pieces.find((q) => q.name === name);
  const cell = s.cells[p.solvedIndex];
  const [w, h] = s.unitSize;
  // A lifted piece hangs above the finger: its start unit at pointer + (-w/2 * columns, h * (|rows| + 1)).
  const to = await drive({ cmd: "world_to_screen", x: cell.x + 0.5 * w * p.horizontalUnitCount,
                           y: cell.y - h * (Math.abs(p.verticalUnitCount) + 1) });
  for (const c of [{ cmd: "pointer", x: p.handle[0], y: p.handle[1] }, { cmd: "down" }, { cmd: "frames", n: 1 },
                   { cmd: "pointer", x: p.handle[0] + 5, y: p.handle[1] - 5 }, { cmd: "frames", n: 1 },
                   { cmd: "pointer", x: to.x, y: to.y }, { cmd: "frames", n: 1 }, { cmd: "up" },
                   { cmd: "frames", n: 1 }]) {
    await drive(c);
  }
  const after = await drive({ cmd: "state" });
  if (after.pieces.find((q) => q.name === name).currentStartIndex !== p.solvedIndex) {
    throw new Error("the drop of " + name + " did not land on its cell");
  }
  return after;
}

// The hint button's press; its frame has run when this returns.
export async function useHint(drive) {
  const before = await drive({ cmd: "state" });
  await drive({ cmd: "click", name: "useHintButton" });
  await drive({ cmd: "frames", n: 1 });
  const after = await drive({ cmd: "state" });
  if (after.hintCount !== before.hintCount - 1) throw new Error("the hint was not used: " + after.hintCount);
  return after;
}

// A level opened with every piece but `leave` of them on its cell.
export async function openAlmostSolved(drive, file, leave = 1) {
  await drive({ cmd: "open_level", file });
  await drive({ cmd: "frames", n: 30, dt: 0.02 });
  let s = await drive({ cmd: "state" });
  const todo = s.pieces.filter((p) => p.currentStartIndex !== p.solvedIndex);
  for (const p of todo.slice(0, Math.max(0, todo.length - leave))) s = await dropOnItsCell(drive, p.name);
  await drive({ cmd: "frames", n: 30, dt: 0.02 });  // the drops' animations
  return drive({ cmd: "state" });
}
