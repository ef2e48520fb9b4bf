"""woundmap on a skin large enough for its outputs to be made ahead on
threads of their own: the run says what the workers met and writes what
they made, and the lines, files and status are the same, byte for byte, as
those of a run that could start no thread and made each output itself."""

import os
import random

import fault_injection
import harness
from skin_files import make_pak, tga_header

SIDE = 600  # a 24-bit base of this side holds over a MiB: worth the threads
PARTS = ("head_", "body_", "legs_")
OUTPUTS = [f"{prefix}bigp{level}.tga" for prefix in PARTS for level in (1, 2)]


def image(seed, depth, width=SIDE, height=SIDE, top_first=False):
    """Random pixels: alpha of every value in a template, and noise."""
    data = random.Random(seed).randbytes(width * height * depth // 8)
    return tga_header(width, height, depth, descriptor=0x20 if top_first else 0) + data


def large_skin(spoil=None):
    """The files of the skin "big", the template of `spoil` left out and
    legs_p2 of another size."""
    files = {"head_big.tga": image("head", 24), "body_big.tga": image("body", 32),
             "legs_big.tga": image("legs", 32, top_first=True)}
    members = []
    for prefix in PARTS:
        for level in (1, 2):
            name = f"models/actors/thug/{prefix}p{level}.tga"
            if name == spoil:
                continue
            size = (3, 1) if name.endswith("legs_p2.tga") else (SIDE, SIDE)
            members.append((name, image(name, 32, *size, top_first=level == 2)))
    files["woundmap.pak"] = make_pak(members)
    return files


class MadeAheadTest(harness.ScratchTestCase):
    def run_skin(self, env):
        for name in OUTPUTS:
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        status, out = self.run_tool("woundmap", "-Suffix", "big", "-Model", "thug", env=env)
        return status, out, {name: self.read(name) for name in OUTPUTS
                             if os.path.exists(self.path(name))}

    def test_the_workers_results_equal_those_made_one_at_a_time(self):
        for name, data in large_skin("models/actors/thug/body_p1.tga").items():
            self.write(name, data)
        threaded = self.run_skin(fault_injection.shim_env())
        one_at_a_time_env = fault_injection.shim_env()
        one_at_a_time_env["SKINTOOLS_FAULT_THREADS"] = "none"
        one_at_a_time = self.run_skin(one_at_a_time_env)

        status, out, files = threaded
        self.assertEqual(status, 1)
        self.assertIn(b"s_LoadFileChunk: unable to find 'models/actors/thug/body_p1.tga'\n", out)
        self.assertIn(b"Template 'models/actors/thug/legs_p2.tga' is 3x1", out)
        self.assertEqual(sorted(files), sorted(set(OUTPUTS) - {"body_bigp1.tga"}))
        self.assertEqual(threaded, one_at_a_time)

    def test_what_the_workers_read_is_what_the_run_uses(self):
        # The workers' reads of one file fail, and the run says so for each
        # image they loaded from it; a run that made its outputs itself
        # would read every file fine.
        cases = [
            ("head_big.tga", 1, ["s_LoadFileChunk: cannot read 'head_big.tga': Input/output error"],
             OUTPUTS[2:]),
            ("woundmap.pak", 1, ["s_LoadFileChunk: cannot read 'woundmap.pak': Input/output error"]
             * 6, []),
        ]
        for name, data in large_skin().items():
            self.write(name, data)
        for unreadable, status, lines, made in cases:
            with self.subTest(unreadable):
                env = fault_injection.shim_env()
                env["SKINTOOLS_FAULT_WORKER_READS"] = unreadable
                got_status, out, files = self.run_skin(env)
                self.assertEqual(got_status, status)
                text = out.decode()
                self.assertEqual([line for line in text.splitlines() if "cannot read" in line],
                                 lines)
                self.assertEqual(sorted(files), sorted(made))


if __name__ == "__main__":
    harness.main()
