"""The build folders and packages the checks are given as options, and their programs."""
import os
import subprocess
from pathlib import Path

import pytest

REPO = Path(__file__).resolve().parents[3]


def folder_option(config, name, default):
    """A folder option: relative to where pytest was started; by default under the repo."""
    value = config.getoption(name)
    if value is None:
        return REPO / default
    return (config.invocation_params.dir / value).resolve()


def file_option(config, name):
    """A file the check cannot run without: a missing option or file fails it."""
    value = config.getoption(name)
    if value is None:
        pytest.fail(f"{name} FILE names the file under test (its stage makes it)")
    path = (config.invocation_params.dir / value).resolve()
    if not path.is_file():
        pytest.fail(f"{name}: no file {path}")
    return path


def built_program(folder, name):
    """A program of a build folder; a missing one fails the check (the stage builds it)."""
    program = folder / name
    if not os.access(program, os.X_OK):
        pytest.fail(f"{program} is not built (the stage builds it before the checks)")
    return program


def machine_of(program):
    """The ELF header's Machine field ("AArch64", "Advanced Micro Devices X86-64"), or None."""
    header = subprocess.run(["readelf", "-h", str(program)], capture_output=True, text=True,
                            check=False).stdout
    for line in header.splitlines():
        if line.strip().startswith("Machine:"):
            return line.split(":", 1)[1].strip()
    return None
