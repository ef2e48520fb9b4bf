"""The packages `make package` builds: a Debian package, unpacked into a
scratch root with dpkg -x, and a .tar.gz. Each holds exactly the suite's
files, carries the suite's version, and its programs run from where it was
unpacked. The Debian package depends on the C and C++ runtimes only."""

import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest

import harness
from installation import InstallationChecks

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUNTIME_PACKAGES = {"libc6", "libgcc-s1", "libstdc++6"}


def output_of(*command):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, timeout=300).stdout.decode()


class PackageTest(harness.ScratchTestCase, InstallationChecks):

    @classmethod
    def setUpClass(cls):
        cls.packages = tempfile.mkdtemp(prefix="skintools-packages-")
        subprocess.run([shutil.which("cpack"), "--config",
                        os.path.join(harness.BUILD_DIR, "CPackConfig.cmake"), "-B", cls.packages],
                       check=True, stdout=subprocess.DEVNULL, timeout=300)
        cls.version = harness.versions()["suite"]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.packages, ignore_errors=True)

    def test_debian_package(self):
        architecture = output_of("dpkg", "--print-architecture").strip()
        deb = os.path.join(self.packages, f"skintools_{self.version}_{architecture}.deb")
        fields = {name: output_of("dpkg-deb", "-f", deb, name).strip()
                  for name in ("Package", "Version", "Architecture", "Depends")}
        self.assertEqual(fields["Package"], "skintools")
        self.assertEqual(fields["Version"], self.version)
        self.assertEqual(fields["Architecture"], architecture)
        depends = {re.match(r"[a-z0-9.+-]+", d.strip()).group(0)
                   for d in fields["Depends"].split(",")}
        self.assertEqual(depends, RUNTIME_PACKAGES)
        # No maintainer scripts or configuration files: dpkg -r leaves nothing.
        control = self.path("control")
        subprocess.run(["dpkg-deb", "-e", deb, control], check=True)
        self.assertEqual(sorted(os.listdir(control)), ["control", "md5sums"])

        root = self.path("root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        self.assertEqual(os.listdir(root), ["usr"])
        self.assert_holds_the_suite(os.path.join(root, "usr"), harness.BUILD_DIR, SOURCE_DIR)
        self.assert_programs_work(os.path.join(root, "usr"), self.path("skin"))

    def test_debian_package_passes_lintian(self):
        if not shutil.which("lintian"):
            self.skipTest("lintian is not installed (apt-get install lintian)")
        architecture = output_of("dpkg", "--print-architecture").strip()
        deb = os.path.join(self.packages, f"skintools_{self.version}_{architecture}.deb")
        # Every tag lintian shows by default (errors, warnings); its remark
        # about running as root goes to standard error.
        checked = subprocess.run(["lintian", deb], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        self.assertEqual(checked.stdout.decode(), "")
        self.assertEqual(checked.returncode, 0, checked.stderr.decode())

    def test_tar_archive_unpacks_anywhere(self):
        name = f"skintools-{self.version}-Linux"
        with tarfile.open(os.path.join(self.packages, name + ".tar.gz")) as archive:
            archive.extractall(self.path("unpacked"))
        self.assertEqual(os.listdir(self.path("unpacked")), [name])
        prefix = os.path.join(self.path("unpacked"), name)
        self.assert_holds_the_suite(prefix, harness.BUILD_DIR, SOURCE_DIR)
        self.assert_programs_work(prefix, self.path("skin"))


if __name__ == "__main__":
    harness.main()
