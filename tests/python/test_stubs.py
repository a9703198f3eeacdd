# The type hints beside the module declare exactly its public names: each
# module's functions, classes and constants, and each class's own members.
import ast
import importlib.metadata
import inspect
import pathlib
import re
import sys

import pytest

import phyreg
import phyreg.dump
from conftest import SOURCE

PACKAGE = pathlib.Path(phyreg.__file__).parent


def declared(stub):
    """The public names a stub declares: {name: set of its members, or None for a function or constant}."""
    names = {}
    for node in ast.parse((PACKAGE / stub).read_text()).body:
        if isinstance(node, ast.ClassDef):
            names[node.name] = {n.target.id if isinstance(n, ast.AnnAssign) else
                                n.targets[0].id if isinstance(n, ast.Assign) else n.name
                                for n in node.body if isinstance(n, (ast.FunctionDef, ast.AnnAssign, ast.Assign))}
        elif isinstance(node, ast.FunctionDef):
            names[node.name] = None
        elif isinstance(node, (ast.AnnAssign, ast.Assign)):
            names[node.target.id if isinstance(node, ast.AnnAssign) else node.targets[0].id] = None
        elif isinstance(node, ast.ImportFrom) and node.module is None:  # a submodule, re-exported
            names.update({alias.asname: None for alias in node.names if alias.asname == alias.name})
    return {name: members and {m for m in members if not m.startswith("_")}
            for name, members in names.items() if not name.startswith("_") or name == "__version__"}


def public(module):
    names = {}
    for name, value in vars(module).items():
        if name.startswith("_") and name != "__version__":
            continue
        names[name] = {m for m in vars(value) if not m.startswith("_")} if inspect.isclass(value) else None
    return names


@pytest.mark.parametrize("module, stub", [(phyreg, "__init__.pyi"), (phyreg.dump, "dump.pyi")])
def test_the_stub_declares_the_modules_names(module, stub):
    assert declared(stub) == public(module)


def test_the_stubs_are_installed_beside_the_module():
    assert (PACKAGE / "py.typed").exists()
    assert phyreg.dump is sys.modules["phyreg.dump"]


def test_the_distributions_metadata_is_beside_the_package():
    project = re.search(r"^project\(\w+ VERSION ([0-9.]+) ", (SOURCE / "CMakeLists.txt").read_text(), re.M).group(1)
    assert importlib.metadata.version("phyreg") == phyreg.__version__ == project
    found = [d for d in importlib.metadata.distributions() if d.metadata["Name"] == "phyreg"]
    assert len(found) == 1 and found[0].locate_file("phyreg") == PACKAGE
    assert sorted(p.name for p in (PACKAGE.parent / f"phyreg-{project}.dist-info").iterdir()) == ["METADATA"]
    assert found[0].metadata["Metadata-Version"] == "2.1"


@pytest.mark.parametrize("item", [v for m in (phyreg, phyreg.dump) for k, v in vars(m).items()
                                  if not k.startswith("_") and (inspect.isclass(v) or callable(v))],
                         ids=lambda v: v.__qualname__ if hasattr(v, "__qualname__") else str(v))
def test_everything_public_is_documented(item):
    assert (item.__doc__ or "").strip(), item
    if inspect.isclass(item) and not issubclass(item, BaseException):
        for name, member in vars(item).items():
            if not name.startswith("_") and not isinstance(member, type(phyreg.Access.RW)):
                assert (getattr(member, "__doc__", None) or "").strip(), f"{item.__name__}.{name}"
