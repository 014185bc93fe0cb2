"""The release checks' fixtures: a stale object planted in build-package/, the release of
this tree made once per run (scripts/release.sh --snapshot), the same release again from its
own source tarball unpacked elsewhere, the files of the first unpacked, and a throwaway
signing key. --release-work=DIR keeps the releases and the unpacked files in DIR, where the
stage hands them to the installed-game and browser checks; by default they are scratch."""
import json
import os
import shlex
import shutil
import subprocess
import tarfile
from dataclasses import dataclass
from pathlib import Path

import pytest

from harness.builds import add_path_options
from harness.release_runs import WEB_FOLDER, WINDOWS_FOLDER, run_logged, source_info

STALE_SOURCE = "util/UUtils.cpp"
STALE_SYMBOL = "MazeStaleObjectProbe"


def pytest_addoption(parser):
    add_path_options(parser, "release", "the release checks",
                     ("--release-work", "DIR", "the folder the releases and the unpacked files "
                                               "are made in, kept (default: a scratch folder)"))


@dataclass(frozen=True)
class Names:
    """The release's file names for one version."""
    version: str

    @property
    def deb(self):
        return f"maze_{self.version}_amd64.deb"

    @property
    def arm64_deb(self):
        return f"maze_{self.version}_arm64.deb"

    @property
    def windows_zip(self):
        return f"maze-{self.version}-windows-x86_64.zip"

    @property
    def web_zip(self):
        return f"maze-{self.version}-web.zip"

    @property
    def tarball(self):
        return f"maze-{self.version}-src.tar.gz"

    @property
    def files(self):
        return [self.deb, self.arm64_deb, self.windows_zip, self.web_zip, self.tarball,
                "SHA256SUMS"]


@dataclass
class Release:
    """One made release: its run and the VERSION folder it wrote."""
    run: object
    folder: Path


@pytest.fixture(scope="session")
def names(version):
    return Names(version)


@pytest.fixture(scope="session")
def kind(repo):
    """What this tree is: a git checkout, an unpacked source tarball or an archive of a commit."""
    return source_info(repo, "kind")


@pytest.fixture(scope="session")
def epoch(repo):
    return source_info(repo, "epoch")


@pytest.fixture(scope="session")
def release_work(pytestconfig, tmp_path_factory):
    value = pytestconfig.getoption("--release-work")
    if value is None:
        return tmp_path_factory.mktemp("release")
    folder = (pytestconfig.invocation_params.dir / value).resolve()
    folder.mkdir(parents=True, exist_ok=True)
    # An earlier run's releases, of other contents, would be refused: each run makes its own.
    for made in ("one", "two", "second build", "unpacked", "tampered"):
        shutil.rmtree(folder / made, ignore_errors=True)
    return folder


def jobs():
    return os.environ.get("MAZE_JOBS", str(os.cpu_count()))


def compile_other_source(database, source, other):
    """The object of `source` compiled with its own command from CMake, from `other`; returns
    its path. Without its dependency file: make's record of its headers stays the real one's."""
    entry = next(e for e in json.loads(database.read_text())
                 if os.path.samefile(e["file"], source))
    words, rest = [], iter(shlex.split(entry["command"]))
    for word in rest:
        if word in ("-MT", "-MF"):
            next(rest)
        elif word not in ("-MD", "-MMD"):
            words.append(str(other) if word == entry["file"] else word)
    subprocess.run(words, cwd=entry["directory"], check=True, stdin=subprocess.DEVNULL,
                   capture_output=True)
    return Path(entry["directory"]) / words[words.index("-o") + 1]


@dataclass
class StaleObject:
    held: bool
    why: str
    seconds: int


@pytest.fixture(scope="session")
def stale_object(repo, release_work):
    """One object in build-package/ (the package stage's build folder) compiled from another
    source than the tree's and newer than its own source, so that make keeps it: what a
    toolchain upgraded under an earlier build, or a compile by hand, leaves behind. It is
    removed afterwards, so that the package stage's next build makes it again."""
    build = repo / "build-package"
    log = release_work / "stale.log"
    configure = run_logged(["cmake", "-S", repo, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                            "-DMAZE_BUILD_TESTS=OFF", "-DMAZE_BUILD_BENCH=OFF",
                            "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"], log)
    planted = None
    if configure.ok:
        first = run_logged(["cmake", "--build", build, f"-j{jobs()}", "--target", "maze"], log)
    if not configure.ok or not first.ok:
        yield StaleObject(False, (configure if not configure.ok else first).tail(), configure.seconds)
        return
    other = release_work / "stale.cpp"
    other.write_text((repo / STALE_SOURCE).read_text()
                     + f'extern "C" int {STALE_SYMBOL}() {{ return 42; }}\n')
    try:
        planted = compile_other_source(build / "compile_commands.json", repo / STALE_SOURCE, other)
        again = run_logged(["cmake", "--build", build, f"-j{jobs()}", "--target", "maze"], log)
        symbols = subprocess.run(["nm", build / "maze"], capture_output=True, text=True).stdout
        held = again.ok and any(line.endswith(f" T {STALE_SYMBOL}") for line in symbols.splitlines())
        yield StaleObject(held, again.tail() if not again.ok else "its symbol is not in build-package/maze",
                          configure.seconds + first.seconds + again.seconds)
    except subprocess.CalledProcessError as error:
        yield StaleObject(False, f"compiling {other}: {error.stderr.decode(errors='replace')[-500:]}", 0)
    finally:
        if planted is not None:
            planted.unlink(missing_ok=True)


@pytest.fixture(scope="session")
def first_release(repo, release_work, names, stale_object):
    """The release of this tree as it is (--snapshot), made with the stale object in place."""
    run = run_logged([repo / "scripts/release.sh", "--snapshot", "--out", release_work / "one"],
                     release_work / "one.log", cwd=repo)
    if not run.ok:
        pytest.fail(f"release of this tree failed:\n{run.tail()}")
    return Release(run, release_work / "one" / names.version)


@pytest.fixture(scope="session")
def tarball_tree(first_release, release_work, names):
    """The first release's source tarball unpacked at another depth, with a blank in the path."""
    elsewhere = release_work / "second build" / "somewhere else"
    elsewhere.mkdir(parents=True, exist_ok=True)
    with tarfile.open(first_release.folder / names.tarball) as tar:
        tar.extractall(elsewhere)
    return elsewhere / f"maze-{names.version}"


def other_environment():
    """(command prefix, what it changes): a time zone given as a rule, which needs no tzdata;
    another locale; umask 077; a private host name where unshare can make one (root)."""
    prefix = ["env", "TZ=NPT-5:45", "LC_ALL=C.UTF-8", "LANG=C.UTF-8",
              "sh", "-c", 'umask 077 && exec "$@"', "sh"]
    note = "the same host name (changing it needs root)"
    if os.geteuid() == 0 and subprocess.run(["unshare", "--uts", "true"],
                                            capture_output=True).returncode == 0:
        prefix += ["unshare", "--uts", "sh", "-c", 'hostname second-build.invalid && exec "$@"', "sh"]
        note = "host name second-build.invalid"
    return prefix, note


@pytest.fixture(scope="session")
def second_release(tarball_tree, release_work, names):
    """The same release from scratch, out of the unpacked source tarball, in another
    environment: (Release, what the environment changed)."""
    prefix, note = other_environment()
    run = run_logged([*prefix, "scripts/release.sh", "--out", release_work / "two"],
                     release_work / "two.log", cwd=tarball_tree)
    if not run.ok:
        pytest.fail(f"the release from its source tarball failed:\n{run.tail()}")
    return Release(run, release_work / "two" / names.version), note


def unpack_deb(deb, folder):
    if not (folder / "usr").is_dir():
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(["dpkg-deb", "-x", str(deb), str(folder)], check=True)
    return folder


@pytest.fixture(scope="session")
def deb_root(first_release, release_work, names):
    """The amd64 package's files as dpkg lays them out (not installed)."""
    return unpack_deb(first_release.folder / names.deb, release_work / "unpacked" / "deb")


@pytest.fixture(scope="session")
def arm64_deb_root(first_release, release_work, names):
    return unpack_deb(first_release.folder / names.arm64_deb, release_work / "unpacked" / "deb-arm64")


def unzip(archive, folder, inner):
    if not (folder / inner).is_dir():
        folder.mkdir(parents=True, exist_ok=True)
        subprocess.run(["unzip", "-q", str(archive), "-d", str(folder)], check=True)
    return folder / inner


@pytest.fixture(scope="session")
def windows_folder(first_release, release_work, names):
    """The Windows zip unpacked: the folder that holds maze.exe."""
    return unzip(first_release.folder / names.windows_zip, release_work / "unpacked" / "windows",
                 WINDOWS_FOLDER)


@pytest.fixture(scope="session")
def web_site(first_release, release_work, names):
    """The web zip unpacked: the site's folder, with the zip beside it as maze-web.zip (the
    old browser check serves DIR/../maze-web.zip and wants it to hold exactly DIR's files)."""
    folder = release_work / "unpacked" / "web"
    site = unzip(first_release.folder / names.web_zip, folder, WEB_FOLDER)
    shutil.copyfile(first_release.folder / names.web_zip, folder / "maze-web.zip")
    return site


@dataclass
class Keyring:
    env: dict
    key: str


@pytest.fixture(scope="session")
def keyring(tmp_path_factory):
    """A scratch keyring with a throwaway signing key; its agent is ended afterwards."""
    home = tmp_path_factory.mktemp("gnupg")
    home.chmod(0o700)
    env = dict(os.environ, GNUPGHOME=str(home))
    made = subprocess.run(["gpg", "--batch", "--passphrase", "", "--quick-gen-key",
                           "Maze release test <release-test@example.invalid>", "ed25519", "sign",
                           "never"], env=env, capture_output=True, text=True)
    listing = subprocess.run(["gpg", "--batch", "--list-secret-keys", "--with-colons"], env=env,
                             capture_output=True, text=True).stdout
    key = next((line.split(":")[9] for line in listing.splitlines() if line.startswith("fpr:")), "")
    if not key:
        subprocess.run(["gpgconf", "--kill", "all"], env=env, capture_output=True)
        pytest.fail(f"gpg made no key: {made.stderr[-500:]}")
    yield Keyring(env, key)
    subprocess.run(["gpgconf", "--kill", "all"], env=env, capture_output=True)


@pytest.fixture(scope="session")
def signed_release(second_release, tarball_tree, release_work, keyring):
    """The second build's folder again, now signed: the same contents are no error, and the
    signature is added. (In the unpacked tarball, which nothing changes meanwhile.)"""
    release, _ = second_release
    run = run_logged(["scripts/release.sh", "--out", release_work / "two", "--sign", keyring.key],
                     release_work / "sign.log", cwd=tarball_tree, env=keyring.env)
    return run, release.folder


@pytest.fixture(scope="session")
def tampered_sums(first_release, signed_release, release_work):
    """A folder with the signature and SHA256SUMS with its first byte changed."""
    _, signed = signed_release
    folder = release_work / "tampered"
    folder.mkdir(exist_ok=True)
    if (signed / "SHA256SUMS.asc").is_file():
        shutil.copyfile(signed / "SHA256SUMS.asc", folder / "SHA256SUMS.asc")
    sums = (first_release.folder / "SHA256SUMS").read_text()
    (folder / "SHA256SUMS").write_text(("1" if sums[0] == "0" else "0") + sums[1:])
    return folder
