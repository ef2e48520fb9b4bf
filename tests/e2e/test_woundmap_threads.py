"""woundmap on a skin large enough for its outputs to be made ahead on
threads of their own: the run says what the workers met and writes what
they made, and the lines, files and status are the same, byte for byte, as
those of a run that could start no thread and made each output itself."""

import hashlib
import os
import random
import subprocess
import unittest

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


def without_threads(env):
    env["SKINTOOLS_FAULT_THREADS"] = "none"
    return env


class MadeAheadTest(harness.ScratchTestCase):
    def assert_same_runs(self, got, expected):
        """Status and lines alike, and the same files with the same bytes
        (compared by digest: a diff of megabytes would take ages)."""
        self.assertEqual(got[:2], expected[:2])
        digests = [{name: hashlib.sha256(data).hexdigest() for name, data in run[2].items()}
                   for run in (got, expected)]
        self.assertEqual(digests[0], digests[1])

    def run_skin(self, env, address_space_mib=None):
        """(status, output, {output file: bytes}) of a run on the skin "big",
        under an address-space limit when one is given."""
        for name in OUTPUTS:
            if os.path.exists(self.path(name)):
                os.remove(self.path(name))
        command = [harness.program("woundmap"), "-Suffix", "big", "-Model", "thug"]
        if address_space_mib:
            command = ["bash", "-c", f'ulimit -v {address_space_mib * 1024} && exec "$0" "$@"',
                       *command]
        result = subprocess.run(command, cwd=self.dir, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                timeout=120)
        return result.returncode, result.stdout, {name: self.read(name) for name in OUTPUTS
                                                  if os.path.exists(self.path(name))}

    def test_the_workers_results_equal_those_made_one_at_a_time(self):
        for name, data in large_skin("models/actors/thug/body_p1.tga").items():
            self.write(name, data)
        threaded = self.run_skin(fault_injection.shim_env())
        one_at_a_time = self.run_skin(without_threads(fault_injection.shim_env()))

        status, out, files = threaded
        self.assertEqual(status, 1)
        self.assertIn(b"s_LoadFileChunk: unable to find 'models/actors/thug/body_p1.tga'\n", out)
        self.assertIn(b"Template 'models/actors/thug/legs_p2.tga' is 3x1", out)
        self.assertEqual(sorted(files), sorted(set(OUTPUTS) - {"body_bigp1.tga"}))
        self.assert_same_runs(threaded, one_at_a_time)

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


    @unittest.skipIf(os.environ.get("SKINTOOLS_SANITIZED"),
                     "a sanitized program cannot run under an address-space limit")
    def test_under_a_memory_limit_the_threads_make_what_one_at_a_time_makes(self):
        # Bases of 2048 x 2048 (16 MiB decoded): the workers, were they to
        # take as much as they like, would need several times what the run
        # needs alone. From the least memory in which the run makes all six
        # outputs one at a time, upwards, the threaded run makes the same.
        side = 2048
        files = {f"{prefix}big.tga": image(prefix, 32, side, side) for prefix in PARTS}
        files["woundmap.pak"] = make_pak([
            (f"models/actors/thug/{prefix}p{level}.tga",
             image(f"{prefix}{level}", 32, side, side)) for prefix in PARTS for level in (1, 2)])
        for name, data in files.items():
            self.write(name, data)
        env = fault_injection.shim_env()
        serial_env = without_threads(fault_injection.shim_env())

        def serial_makes_all(limit):
            return self.run_skin(serial_env, limit)[0] == 0

        low, high = 16, 1024
        self.assertTrue(serial_makes_all(high))
        while high - low > 4:
            middle = (low + high) // 2
            low, high = (low, middle) if serial_makes_all(middle) else (middle, high)
        serial = self.run_skin(serial_env, high)
        for extra in (0, 16, 48, 96, 192):
            with self.subTest(limit_mib=high + extra):
                self.assert_same_runs(self.run_skin(env, high + extra), serial)


if __name__ == "__main__":
    harness.main()
