"""Both tools started with standard input, output or error closed, as a
script may start them (`woundmap ... 0<&-`): the three stay taken by the
null device, so no file the tool opens can take one's place. A question
then finds its input at its end and is answered No, the outputs and the
archive are exactly those of a run with the stream open, and the report
is the same wherever it still goes."""

import os
import subprocess

import harness
from skin_files import SIZES, archive, base_file
from test_twinfold import fold_reference, sample_archive
from test_woundmap_threads import OUTPUTS as LARGE_OUTPUTS, large_skin

SMALL_OUTPUTS = [f"{prefix}redp{level}.tga" for prefix in SIZES for level in (1, 2)]
STREAMS = (0, 1, 2)
OLD = b"an old damaged skin"
# Runs with standard input closed on the threaded path: a worker's file
# took descriptor 0 in about one run of ten before.
CLOSED_INPUT_RUNS = 30


def run_closed(cwd, args, closed, stdin=subprocess.DEVNULL):
    """Runs a program with descriptor `closed` closed; (status, what reached
    standard output and error, which the closed one does not share)."""
    read_end, write_end = os.pipe()

    def close_it():
        os.close(closed)

    streams = {"stdin": stdin, "stdout": write_end, "stderr": write_end}
    if closed == 0:
        streams["stdin"] = None
    # A closed standard stream is closed in the child only; the other two
    # still reach the pipe.
    process = subprocess.Popen([harness.program(args[0]), *args[1:]], cwd=cwd,
                               preexec_fn=close_it, **streams)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as reader:
        shown = reader.read()
    return process.wait(timeout=60), shown


class WoundmapStreamsTest(harness.ScratchTestCase):

    def put(self, files):
        for name, data in files.items():
            self.write(name, data)

    def small_skin(self):
        files = {f"{prefix}red.tga": base_file(prefix) for prefix in SIZES}
        files["woundmap.pak"] = archive()
        return files

    def reference(self, suffix, outputs, *extra):
        """What a run with every stream open shows and writes."""
        status, shown = self.run_tool("woundmap", "-Suffix", suffix, "-Model", "thug", *extra)
        made = {name: self.read(name) for name in outputs}
        return status, shown, made

    def test_a_closed_stream_leaves_the_outputs_as_an_open_one_would(self):
        for suffix, files, outputs in (("red", self.small_skin(), SMALL_OUTPUTS),
                                       ("big", large_skin(), LARGE_OUTPUTS)):
            self.put(files)
            # With -Replace no question is asked: the outputs are written,
            # each exactly as with the stream open.
            status, shown, made = self.reference(suffix, outputs, "-Replace")
            self.assertEqual(status, 0, shown)
            # Without it every question meets the end of the input: No.
            for name in outputs:
                self.write(name, OLD)
            kept = self.run_tool("woundmap", "-Suffix", suffix, "-Model", "thug")
            for closed in STREAMS:
                with self.subTest(skin=suffix, closed=closed, replace=True):
                    for name in outputs:
                        os.remove(self.path(name))
                    got_status, got_shown = run_closed(
                        self.dir, ["woundmap", "-Suffix", suffix, "-Model", "thug", "-Replace"],
                        closed)
                    self.assertEqual(got_status, 0, got_shown)
                    self.assertEqual({name: self.read(name) for name in outputs}, made)
                    if closed != 1:
                        self.assertEqual(got_shown, shown)
                    self.assertEqual(sorted(os.listdir(self.dir)), sorted(set(files) | set(outputs)))
                with self.subTest(skin=suffix, closed=closed, replace=False):
                    for name in outputs:
                        self.write(name, OLD)
                    got = run_closed(self.dir, ["woundmap", "-Suffix", suffix, "-Model", "thug"],
                                     closed)
                    self.assertEqual(got[0], kept[0])
                    if closed != 1:
                        self.assertEqual(got[1], kept[1])
                    self.assertEqual([self.read(name) for name in outputs], [OLD] * len(outputs))
            for name in set(files) | set(outputs):
                os.remove(self.path(name))

    def test_questions_with_input_closed_are_answered_no_on_every_run(self):
        self.put(large_skin())
        for name in LARGE_OUTPUTS:
            self.write(name, OLD)
        expected = self.run_tool("woundmap", "-Suffix", "big", "-Model", "thug")
        self.assertIn(b"replace? [Yes/No/Always] No\n", expected[1])
        for run in range(CLOSED_INPUT_RUNS):
            with self.subTest(run=run):
                got = run_closed(self.dir, ["woundmap", "-Suffix", "big", "-Model", "thug"], 0)
                self.assertEqual(got, expected)
                self.assertEqual([self.read(name) for name in LARGE_OUTPUTS],
                                 [OLD] * len(LARGE_OUTPUTS))


class TwinfoldStreamsTest(harness.ScratchTestCase):

    def test_a_closed_stream_leaves_the_fold_as_an_open_one_would(self):
        report, folded = fold_reference(sample_archive())
        for closed in STREAMS:
            with self.subTest(closed=closed):
                self.write("a.pak", sample_archive())
                status, shown = run_closed(self.dir, ["twinfold", "-Source", "a"], closed)
                self.assertEqual(status, 0, shown)
                self.assertEqual(self.read("a.pak"), folded)
                self.assertEqual(os.listdir(self.dir), ["a.pak"])
                if closed != 1:
                    self.assertTrue(shown.endswith(report), shown)


if __name__ == "__main__":
    harness.main()
