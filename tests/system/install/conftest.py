"""The install scripts' checks run them against stand-ins for the system's commands
(standins/): each check's PATH starts with a folder holding the stand-ins it names."""
from pathlib import Path

import pytest

STANDINS = Path(__file__).resolve().parent / "standins"


@pytest.fixture(scope="module")
def standin_folder(tmp_path_factory):
    """standin_folder(NAME, COMMAND...): a folder holding only those stand-ins."""
    def make(name, *commands):
        folder = tmp_path_factory.mktemp(name)
        for command in commands:
            (folder / command).symlink_to(STANDINS / command)
        return folder
    return make

