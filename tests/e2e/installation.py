"""What an installation of the suite holds, and a check that its programs
work from a folder of their own: woundmap on the installed sample skin with
the installed templates, twinfold on a small archive."""

import gzip
import os
import shutil
import subprocess

from harness import versions
from skin_files import SIZES, Tga, expected_output, read_pak
from test_twinfold import fold_reference, sample_archive
from test_woundmap import screen_lines

SAMPLE = [f"{prefix}sample.tga" for prefix in SIZES]
SAMPLE_OUTPUTS = [f"{prefix}samplep{level}.tga" for prefix in SIZES for level in (1, 2)]

# Relative to the installation's prefix.
INSTALLED_FILES = {
    "bin/woundmap",
    "bin/twinfold",
    "share/woundmap/woundmap.pak",
    *(f"share/woundmap/sample/{name}" for name in SAMPLE),
    "share/man/man1/woundmap.1.gz",
    "share/man/man1/twinfold.1.gz",
    "share/doc/skintools/README.md",
    "share/doc/skintools/copyright",
    "share/doc/skintools/changelog.gz",
    "share/bash-completion/completions/woundmap",
    "share/bash-completion/completions/twinfold",
}


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def run(command, folder):
    result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    return result.returncode, result.stdout


class InstallationChecks:
    """Mixed into a test case; `prefix` is the root of an installation."""

    def assert_holds_the_suite(self, prefix, build_dir, source_dir):
        self.assertEqual(files_under(prefix), INSTALLED_FILES)
        for program in ("woundmap", "twinfold"):
            self.assertTrue(os.access(os.path.join(prefix, "bin", program), os.X_OK))
            installed = read_file(os.path.join(prefix, "share/man/man1", program + ".1.gz"))
            self.assertEqual(gzip.decompress(installed),
                             read_file(os.path.join(build_dir, "man", program + ".1")))
            # No name or time inside: every build installs the same bytes.
            self.assertEqual(installed[3:9], b"\0\0\0\0\0\x02", "no flags, no time, level 9")
        changelog = gzip.decompress(
            read_file(os.path.join(prefix, "share/doc/skintools/changelog.gz"))).decode()
        self.assertTrue(changelog.startswith(f"skintools ({versions()['suite']}) "), changelog)
        self.assertEqual(read_file(os.path.join(prefix, "share/doc/skintools/README.md")),
                         read_file(os.path.join(source_dir, "README.md")))

    def assert_programs_work(self, prefix, work):
        """Runs both installed programs in `work`, a folder outside the
        installation holding no woundmap.pak."""
        os.makedirs(work, exist_ok=True)
        data = os.path.join(prefix, "share", "woundmap")
        for name in SAMPLE:
            shutil.copy(os.path.join(data, "sample", name), work)

        status, out = run([os.path.join(prefix, "bin", "woundmap"), "-Suffix", "sample",
                           "-Model", "thug"], work)
        self.assertEqual(screen_lines(out), [f"Wrote '{name}'" for name in SAMPLE_OUTPUTS])
        self.assertEqual(status, 0)
        archive = read_file(os.path.join(data, "woundmap.pak"))
        members = {name.rstrip(b"\0").decode(): archive[offset:offset + size]
                   for name, offset, size in read_pak(archive)[2]}
        for output in SAMPLE_OUTPUTS:
            member = members[f"models/actors/thug/{output[:5]}p{output[-5]}.tga"]
            base = Tga(read_file(os.path.join(work, output[:5] + "sample.tga")))
            self.assertEqual(read_file(os.path.join(work, output)),
                             expected_output(base, Tga(member)), output)

        with open(os.path.join(work, "data.pak"), "wb") as f:
            f.write(sample_archive())
        report, folded = fold_reference(sample_archive())
        status, out = run([os.path.join(prefix, "bin", "twinfold"), "-Source", "data"], work)
        self.assertTrue(out.endswith(report), out)
        self.assertEqual(status, 0)
        self.assertEqual(read_file(os.path.join(work, "data.pak")), folded)
