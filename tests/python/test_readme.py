# The README's Python section runs as it reads: each pycon block is a
# doctest, run in the project's folder, the blocks one session.
import doctest
import re

from conftest import SOURCE


def test_the_readmes_examples(monkeypatch):
    readme = (SOURCE / "README.md").read_text()
    section = re.search(r"^## Python\n(.*?)^## ", readme, re.S | re.M).group(1)
    blocks = re.findall(r"^```pycon\n(.*?)^```$", section, re.S | re.M)
    assert len(blocks) >= 3
    monkeypatch.chdir(SOURCE)
    session = doctest.DocTestParser().get_doctest("\n".join(blocks), {}, "README.md, Python", "README.md", 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    runner.run(session)
    failed, tried = runner.summarize(verbose=False)
    assert (failed, tried > 10) == (0, True)
