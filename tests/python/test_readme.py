# The documents' Python examples run as they read: each pycon block of the
# README and of docs/ is a doctest, run in the project's folder, the blocks
# of one document one session.
import doctest

import pytest

from conftest import DOCUMENTS, SOURCE, pycon_blocks


def test_every_document_with_examples_is_run():
    found = {str(p.relative_to(SOURCE)) for p in [SOURCE / "README.md", *(SOURCE / "docs").glob("*.md")]
             if pycon_blocks(p.relative_to(SOURCE))}
    assert found == set(DOCUMENTS)


@pytest.mark.parametrize("document, least", DOCUMENTS.items())
def test_the_documents_examples(document, least, monkeypatch):
    blocks = pycon_blocks(document)
    assert len(blocks) >= least
    monkeypatch.chdir(SOURCE)
    session = doctest.DocTestParser().get_doctest("\n".join(blocks), {}, document, document, 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    runner.run(session)
    failed, tried = runner.summarize(verbose=False)
    assert (failed, tried >= 3 * least) == (0, True)
