# What the module's tests share: the built tool, whose output they are held
# to, and the project's sample dumps.
import json
import os
import pathlib
import re
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("PHYREG_SOURCE_DIR", pathlib.Path(__file__).parents[2])).resolve()
TOOL = os.path.abspath(os.environ["PHYREG_TOOL"])
SAMPLES = SOURCE / "tests" / "phyreg" / "samples"
PORT1 = SOURCE / "examples" / "port1.dump"
# The documents with Python examples (pycon blocks), and how many blocks each
# has at least.
DOCUMENTS = {"README.md": 1, "docs/python.md": 3}


def pycon_blocks(document):
    """A document's pycon blocks, each its text between the fences."""
    return re.findall(r"^```pycon\n(.*?)^```$", (SOURCE / document).read_text(), re.S | re.M)


class Tool:
    """The built phyreg, run as a person runs it."""

    def __init__(self, path):
        self.path = path

    def run(self, *args, input=None, env=None, cwd=None):
        return subprocess.run([self.path, *args], input=input, capture_output=True, text=True, cwd=cwd,
                              env=None if env is None else {**os.environ, **env})

    def json(self, *args, **kwargs):
        """The JSON documents a command prints, one a line (-j)."""
        run = self.run("-j", *args, **kwargs)
        return [json.loads(line) for line in run.stdout.splitlines()]


def may_administer_networks():
    """Whether this process holds CAP_NET_ADMIN, which the kernel asks of an MII request before its driver does."""
    with open("/proc/self/status") as status:
        capabilities = next(line for line in status if line.startswith("CapEff:"))
    return int(capabilities.split()[1], 16) >> 12 & 1


def lo_refusal(request):
    """What an MII request `request` on lo is refused with, as this process's capabilities have it."""
    if may_administer_networks():
        return f"lo: the interface's driver has no MII access ({request}: Operation not supported)"
    return "lo: MII register access needs CAP_NET_ADMIN (Operation not permitted)"


@pytest.fixture(scope="session")
def tool():
    return Tool(TOOL)


def fields_of(value):
    """A value's fields as the tool's JSON gives them: an enumerator by its name."""
    return {name: getattr(v, "name", v) for name, v in value.as_dict().items()}


@pytest.fixture(autouse=True)
def in_a_scratch_folder(tmp_path, monkeypatch):
    """Each test runs in a folder of its own: nothing it writes lands in the trees."""
    monkeypatch.chdir(tmp_path)
