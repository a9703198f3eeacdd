# The stubs as a type checker reads them: stubtest holds them to the
# runtime (with only the pybind11 artefacts of stubtest-allowlist.txt
# allowed), and `mypy --strict` checks them, the documents' examples and a
# script that uses every public class (typing/every_class.py), which also
# runs.
import subprocess
import sys

import pytest

from conftest import DOCUMENTS, SOURCE, pycon_blocks

HERE = SOURCE / "tests" / "python"
EVERY_CLASS = HERE / "typing" / "every_class.py"


def run(*args):
    """The interpreter that runs the tests, its output as text; the built module found by PYTHONPATH."""
    return subprocess.run([sys.executable, *args], capture_output=True, text=True, timeout=240)


def mypy_strict(*files):
    return run("-m", "mypy", "--strict", "--cache-dir=/dev/null", "--no-error-summary", *map(str, files))


def readme_examples():
    """The documents' Python examples as one script: the pycon blocks' input lines."""
    blocks = [block for document in DOCUMENTS for block in pycon_blocks(document)]
    return "".join(line[4:] + "\n" for block in blocks for line in block.splitlines()
                   if line.startswith((">>> ", "... ")))


def test_stubtest_finds_the_stubs_true_to_the_module():
    checked = run("-m", "mypy.stubtest", "phyreg", "--allowlist", str(HERE / "stubtest-allowlist.txt"))
    assert (checked.returncode, checked.stdout + checked.stderr) == (0, "Success: no issues found in 2 modules\n")


def test_the_stubs_pass_mypy_strict():
    checked = mypy_strict("-p", "phyreg")
    assert (checked.returncode, checked.stdout + checked.stderr) == (0, "")


def test_the_readmes_examples_pass_mypy_strict(tmp_path):
    script = readme_examples()
    assert "phyreg.Phy.from_dump" in script and "phyreg.dump.read" in script
    (tmp_path / "readme_examples.py").write_text(script)
    checked = mypy_strict(tmp_path / "readme_examples.py")
    assert (checked.returncode, checked.stdout + checked.stderr) == (0, "")


def test_a_script_of_every_class_passes_mypy_strict_and_runs():
    checked = mypy_strict(EVERY_CLASS)
    assert (checked.returncode, checked.stdout + checked.stderr) == (0, "")
    ran = run(str(EVERY_CLASS), str(SOURCE))
    assert (ran.returncode, ran.stdout, ran.stderr) == (0, "every_class: ok\n", "")


@pytest.mark.parametrize("code, error", [
    # The enumeration class is a type, so what uses it is checked.
    ("f = phyreg.Register('BMCR').fields[0]\nif f.enum is not None:\n    f.enum.nope\n",
     'error: "Type[IntEnum]" has no attribute "nope"'),
    ("class Mine(phyreg.Record): ...\n", 'error: Cannot inherit from final class "Record"'),
    ("phyreg.decode('BMCR', 0).word.upper()\n", 'error: "int" has no attribute "upper"'),
], ids=["enum", "final", "word"])
def test_mypy_strict_refuses_what_the_stubs_forbid(tmp_path, code, error):
    (tmp_path / "wrong.py").write_text("import phyreg\n" + code)
    checked = mypy_strict(tmp_path / "wrong.py")
    assert checked.returncode == 1 and error in checked.stdout, checked.stdout + checked.stderr
