"""`cmake --install` into a scratch prefix: exactly the suite's files, at
paths relative to the prefix, and programs that work from any folder, also
after the whole installation is moved elsewhere."""

import os
import shutil
import subprocess

import harness
from installation import InstallationChecks

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


class InstallTest(harness.ScratchTestCase, InstallationChecks):

    def test_installation_works_where_it_is_put_and_where_it_is_moved(self):
        prefix = self.path("first prefix")
        result = subprocess.run([shutil.which("cmake"), "--install", harness.BUILD_DIR,
                                 "--prefix", prefix], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assert_holds_the_suite(prefix, harness.BUILD_DIR, SOURCE_DIR)
        self.assert_programs_work(prefix, self.path("skin"))

        moved = self.path("moved")
        os.rename(prefix, moved)
        self.assert_programs_work(moved, self.path("another skin"))


if __name__ == "__main__":
    harness.main()
