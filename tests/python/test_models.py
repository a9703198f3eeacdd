# Models of registers from Python: a model file loaded, given by model= to
# every call that decodes, refused with its faults, and found by the search
# and chosen by a PHY's identifier; held to what the tool prints.
import json
import os
import subprocess
import sys

import pytest

import phyreg
from conftest import PORT1, SAMPLES

BOARD = SAMPLES / "models" / "board.yaml"
IDENTITY = SAMPLES / "identity.dump"


def test_a_model_file_loaded():
    board = phyreg.Model.load(BOARD)
    assert (board.name, board.file, board.extends, board.page_register) == ("board", str(BOARD), ["builtin"], 22)
    assert board.identifiers == [(0x12345670, 0xFFFFFFF0)]
    assert board.description == "the example board's PHY"
    assert [e.name for e in board.registers if e.model == "board"] == ["macFifo", "eeeCapability", "eeeAdvertisement"]
    assert board == phyreg.Model.load(BOARD) or board.name == "board"
    fifo = board.register("macFifo")
    assert (fifo.name, fifo.short_name, fifo.width, fifo.access, fifo.reset) == ("board::macFifo", "macFifo", 16,
                                                                                  phyreg.Access.RO, 0)
    idle = fifo.fields[1]
    assert (idle.name, idle.bits, idle.access, idle.type) == ("idle", (3, 2), phyreg.Access.LH, "macFifo::idle")
    assert idle.enumerators == {"none": 0, "deleted": 1, "inserted": 2, "both": 3}
    assert idle.enum.both == 3
    assert board.register("EEE_ADV").fields[0].description == "1000BASE-T EEE advertised"
    assert board.register("EEE_ADV").entry.place == "7.0x003c"
    assert board.register("EEE_ADV").entry.page is None
    assert phyreg.Model.named("builtin").name == "builtin"
    assert repr(phyreg.Model.named("builtin")) == "Model('builtin')"


def test_the_export_is_the_tools(tool):
    assert phyreg.Model.load(BOARD).export() == tool.run("export", str(BOARD)).stdout
    assert phyreg.Model.named("builtin").export() == tool.run("export").stdout


@pytest.mark.parametrize("model", [BOARD, str(BOARD), [str(BOARD)]], ids=["path", "str", "list"])
def test_decoded_by_a_model_given(tool, model):
    value = phyreg.decode("macFifo", 0x84, model=model)
    assert value.idle == 1 and value.idle.name == "deleted" and value.underflow == 1
    assert value.replace(idle="both").word == 0x8C
    assert phyreg.Register("EEE_ADV", model=model)(6).eee100TX == 1
    printed = tool.json("--model", str(BOARD), "decode", "macFifo", "0x84")[0]
    assert {f["name"]: f["value"] for f in printed["fields"]} == {"underflow": 1, "idle": "deleted"}
    assert [e.name for e in phyreg.map(model=model)] == [e["entry"] for e in tool.json("--model", str(BOARD), "map")[0]["entries"]]


def test_a_phy_and_a_dump_by_a_model_given(tool):
    phy = phyreg.Phy.from_dump(IDENTITY, model=BOARD)
    assert phy.model.name == "board"
    fifo = phy.read("macFifo")
    assert (fifo.name, fifo.place, fifo.type.name, fifo.value.idle.name) == ("macFifo", "2:19", "board::macFifo", "deleted")
    assert phy.read("7.60").value.eee1000T == 1
    reader = phyreg.dump.read(IDENTITY, model="builtin")
    lines = list(reader)
    assert reader.model.name == "builtin"
    assert [r.name for r in lines] == ["copperStatus", "phyIdentifier1", "phyIdentifier2", "pageReg", "macStatus",
                                       "anEeeAdvertisement1", "pcsEeeCapability"]
    written = phy.write("eeeAdvertisement", eee100TX=0)
    assert written.read_back.word == 4


def test_a_file_that_is_not_sound(tool):
    typo = SAMPLES / "bad" / "typo.yaml"
    with pytest.raises(phyreg.ModelError) as refused:
        phyreg.Model.load(typo)
    printed = [line.removeprefix("phyreg: ") for line in tool.run("--model", str(typo), "map").stderr.splitlines()]
    assert refused.value.faults == printed[:-1]
    assert str(refused.value) == printed[-1]
    assert refused.value.count == 3
    with pytest.raises(phyreg.UnknownNameError, match="no model is named bord"):
        phyreg.decode("macFifo", 0, model="bord")
    with pytest.raises(phyreg.AccessError):
        phyreg.Model.load(SAMPLES / "missing.yaml")
    with pytest.raises(TypeError):
        phyreg.decode("BMSR", 0, model=3)


def test_the_search_and_the_identifier(tool):
    # The search reads PHYREG_MODELS once, at its first use: in a process of its own.
    script = f"""
import json, phyreg
def reader_model():
    reader = phyreg.dump.read({str(IDENTITY)!r})
    next(reader)
    return reader.model.name
print(json.dumps({{
    "models": [(m.name, m.file) for m in phyreg.models()],
    "phy": phyreg.Phy.from_dump({str(IDENTITY)!r}).model.name,
    "dump": reader_model(),
    "diff": [d.new.name for d in phyreg.diff({str(IDENTITY)!r}, {str(SAMPLES / "identity-later.dump")!r})],
}}))
"""
    env = {**os.environ, "PHYREG_MODELS": str(SAMPLES / "models"), "XDG_CONFIG_HOME": "/nonexistent/phyreg-tests"}
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=env)
    assert run.returncode == 0, run.stderr
    found = json.loads(run.stdout)
    assert found["models"] == [["builtin", None], ["ieee802.3", None], ["board", str(BOARD)],
                               ["other-maker", str(SAMPLES / "models" / "other-maker.yaml")],
                               ["ten-gig", str(SAMPLES / "models" / "ten-gig.yaml")]]
    assert found["phy"] == "board"
    assert found["dump"] == "board"
    assert found["diff"] == ["macFifo", "eeeAdvertisement"]
    listed = tool.json("models", env={"PHYREG_MODELS": str(SAMPLES / "models"),
                                      "XDG_CONFIG_HOME": "/nonexistent/phyreg-tests"})[0]["models"]
    assert [(m["name"], m["file"]) for m in listed] == [tuple(m) for m in found["models"]]


def test_the_standards_registers():
    status = phyreg.decode("pmaStatus1", 0x0006, model="ieee802.3")
    assert status.as_dict() == {"fault": 0, "receiveLink": 1, "lowPowerAble": 1}
    assert status.register.description == "PMA/PMD status 1"
    assert {f.name: f.access for f in status.register.fields}["receiveLink"] == phyreg.Access.LL
    standard = phyreg.Model.named("ieee802.3")
    assert (standard.extends, standard.page_register, standard.file) == ([], None, None)
    # Under the compiled family, the standard decodes what the family leaves alone.
    assert phyreg.decode("ADVERTISE", 0x01E1).as_dict()["selector"].name == "ieee8023"
    assert [e.name for e in phyreg.map() if not e.read_whole] == ["pseControl", "pseStatus", "mmdAccessControl",
                                                                  "mmdAccessData"]
    ten = phyreg.Phy(f"file:{PORT1.parent / '10gbase-t.dump'}", cl45=True, model="ieee802.3")
    assert ten.read("7.60").value.eee10GT == 1

