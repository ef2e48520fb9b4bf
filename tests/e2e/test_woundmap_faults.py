"""woundmap when its output files cannot be written: a disk that is full or
fails (the n-th write, and every later one, fails with ENOSPC or EIO, or
stores only half of its bytes first). Each output that fails is named on a
"Cannot write" line with the reason, no partial file is left, the files
written before it are whole, and the exit status is 1."""

import os
import signal

import fault_injection
import harness
from skin_files import encode_tga, make_pak

SIZES = {"head_": (4, 3), "body_": (3, 5), "legs_": (6, 2)}
OUTPUTS = [f"{prefix}redp{level}.tga" for prefix in SIZES for level in (1, 2)]
WORK_FAILED = 1


def image(width, height, alpha):
    rows = [[(x * 40 % 256, y * 60 % 256, (x + y) * 20 % 256, alpha) for x in range(width)]
            for y in range(height)]
    return encode_tga(width, height, rows, 32)


def skin_files():
    files = {f"{prefix}red.tga": image(*size, 255) for prefix, size in SIZES.items()}
    files["woundmap.pak"] = make_pak(
        [(f"models/actors/thug/{prefix}p{level}.tga", image(*size, 128 * level - 1))
         for prefix, size in SIZES.items() for level in (1, 2)])
    return files


def report(output):
    """The lines after the banner."""
    return output.split(b"\n\n", 1)[1].decode().splitlines()


class WoundmapFaultTest(harness.ScratchTestCase):

    def setUp(self):
        super().setUp()
        self.inputs = skin_files()
        for name, data in self.inputs.items():
            self.write(name, data)

    def run_woundmap(self, env):
        return self.run_tool("woundmap", "-Suffix", "red", "-Model", "thug", env=env)

    def clean_run(self):
        """The calls and the files of a run where nothing fails; the outputs
        are then removed again."""
        log = self.path("counts.log")
        status, output = self.run_woundmap(fault_injection.shim_env(log=log))
        self.assertEqual(status, 0, output)
        self.assertEqual(report(output), [f"Wrote '{name}'" for name in OUTPUTS])
        counts = fault_injection.read_counts(log)
        os.remove(log)
        files = {name: self.read(name) for name in OUTPUTS}
        for name in OUTPUTS:
            os.remove(self.path(name))
        return counts, files

    def test_failed_writes_are_reported_and_leave_no_partial_file(self):
        counts, whole = self.clean_run()
        writes = counts["write"]
        self.assertGreaterEqual(writes, len(OUTPUTS))
        for at in fault_injection.spread(writes, picks=4):
            for error, short in (("ENOSPC", False), ("EIO", False), ("ENOSPC", True)):
                with self.subTest(at=at, error=error, short=short):
                    status, output = self.run_woundmap(
                        fault_injection.shim_env("write", at, error, short))
                    lines = report(output)
                    written = sum(1 for line in lines if line.startswith("Wrote '"))
                    reason = fault_injection.strerror(error)
                    self.assertEqual(lines, [f"Wrote '{name}'" for name in OUTPUTS[:written]]
                                     + [f"Cannot write '{name}': {reason}"
                                        for name in OUTPUTS[written:]])
                    self.assertEqual(status, WORK_FAILED)
                    # The first write belongs to the first file, the last to the last.
                    if at == 1:
                        self.assertEqual(written, 0)
                    if at == writes:
                        self.assertEqual(written, len(OUTPUTS) - 1)
                    self.assertEqual(sorted(os.listdir(self.dir)),
                                     sorted(list(self.inputs) + OUTPUTS[:written]))
                    for name in OUTPUTS[:written]:
                        self.assertEqual(self.read(name), whole[name])
                        os.remove(self.path(name))

    def test_a_failed_write_keeps_the_old_output_it_was_to_replace(self):
        counts, whole = self.clean_run()
        old = b"an old damaged skin"
        for at in fault_injection.spread(counts["write"], picks=3):
            with self.subTest(at=at):
                for name in OUTPUTS:
                    self.write(name, old)
                status, output = self.run_tool(
                    "woundmap", "-Suffix", "red", "-Model", "thug", "-Replace",
                    env=fault_injection.shim_env("write", at, "ENOSPC"))
                lines = report(output)
                written = sum(1 for line in lines if line.startswith("Wrote '"))
                self.assertEqual(status, WORK_FAILED)
                self.assertLess(written, len(OUTPUTS))
                self.assertEqual([self.read(name) for name in OUTPUTS],
                                 [whole[name] for name in OUTPUTS[:written]]
                                 + [old] * (len(OUTPUTS) - written))
                self.assertEqual(sorted(os.listdir(self.dir)),
                                 sorted(list(self.inputs) + OUTPUTS))

    def test_a_kill_at_any_instant_leaves_each_output_old_or_whole(self):
        counts, whole = self.clean_run()
        old = b"an old damaged skin"
        points = [(kind, at, short) for kind in fault_injection.COUNTED
                  for at in range(1, counts[kind] + 1)
                  for short in ((False, True) if kind == "write" else (False,))]
        self.assertGreaterEqual(len(points), 3 * len(OUTPUTS))
        for kind, at, short in points:
            with self.subTest(kind=kind, at=at, short=short):
                for name in os.listdir(self.dir):
                    if name not in self.inputs:
                        os.remove(self.path(name))
                for name in OUTPUTS:
                    self.write(name, old)
                status, _ = self.run_tool(
                    "woundmap", "-Suffix", "red", "-Model", "thug", "-Replace",
                    env=fault_injection.shim_env(kind, at, short=short, kill=True))
                self.assertEqual(status, -signal.SIGKILL)
                # The outputs before the one being made are whole, those
                # after it untouched; the one in hand is old or whole: the old
                # file goes only when the whole new one is renamed over it.
                held = [self.read(n) if os.path.exists(self.path(n)) else None for n in OUTPUTS]
                done = next((i for i, data in enumerate(held) if data != whole[OUTPUTS[i]]),
                            len(OUTPUTS))
                self.assertEqual(held[done] if done < len(OUTPUTS) else old, old)
                self.assertEqual(held[done + 1:], [old] * (len(OUTPUTS) - done - 1))
                # What else is left is the hidden temporary file of that one.
                left = sorted(set(os.listdir(self.dir)) - set(self.inputs) - set(OUTPUTS))
                self.assertLessEqual(len(left), 1, left)
                for name in left:
                    self.assertTrue(name.startswith(f".{OUTPUTS[done]}.new-"), name)

                # A later run is not misled by what the kill left.
                status, output = self.run_tool("woundmap", "-Suffix", "red", "-Model", "thug",
                                               "-Replace")
                self.assertEqual(status, 0, output)
                for name in OUTPUTS:
                    self.assertEqual(self.read(name), whole[name], name)


if __name__ == "__main__":
    harness.main()
