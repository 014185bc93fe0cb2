"""The build folders and packages the checks are given as options, and their programs."""
import os
import shutil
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


def add_path_options(parser, group, description, *options):
    """An area's options that name a folder or a file, each unset unless given: one
    (FLAG, METAVAR, HELP) row an option."""
    section = parser.getgroup(group, description)
    for flag, metavar, text in options:
        section.addoption(flag, default=None, metavar=metavar, help=text)


def folder_holding(config, name, default, inner, made_by, holds=Path.is_file):
    """A folder option (as folder_option) that must hold `inner` (a file, or what `holds`
    asks, such as Path.is_dir); `made_by` says what makes it."""
    folder = folder_option(config, name, default)
    if not holds(folder / inner):
        pytest.fail(f"{name}: no {inner} in {folder} ({made_by})")
    return folder


def folder_fixture(name, default):
    """A session fixture: the folder option `name` (folder_option)."""
    @pytest.fixture(scope="session")
    def folder(pytestconfig):
        return folder_option(pytestconfig, name, default)
    return folder


def file_fixture(name):
    """A session fixture: the file option `name` (file_option)."""
    @pytest.fixture(scope="session")
    def path(pytestconfig):
        return file_option(pytestconfig, name)
    return path


def program_fixture(name):
    """A session fixture: the x86-64 build's (--build's) program `name` (built_program)."""
    @pytest.fixture(scope="session")
    def program(build_dir):
        return built_program(build_dir, name)
    return program


def installed_tool(name, package):
    """The path of a program the checks cannot run without; a missing one fails them, naming
    the package that has it."""
    path = shutil.which(name)
    if path is None:
        pytest.fail(f"{name} is not installed (apt-get install {package})")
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
