"""Signing with a throwaway key, a signature that one changed byte breaks, and the refusals:
each is one line on standard error and status 1, and writes nothing."""
import shutil
import subprocess

import pytest



def gpg_verify(folder, keyring):
    return subprocess.run(["gpg", "--batch", "--verify", "SHA256SUMS.asc", "SHA256SUMS"],
                          cwd=folder, env=keyring.env, capture_output=True, text=True)


def test_release_sh_sign_writes_the_signature_beside_a_release_of_the_same_contents(
        signed_release, note):
    run, folder = signed_release
    assert run.ok, run.tail()
    note("the release", f"signed: {next((l for l in run.log.read_text().splitlines() if 'already in' in l), '')}")
    assert (folder / "SHA256SUMS.asc").is_file()


def test_sha256sums_asc_is_an_ascii_armoured_signature(signed_release):
    _, folder = signed_release
    assert "-----BEGIN PGP SIGNATURE-----" in (folder / "SHA256SUMS.asc").read_text().splitlines()


def test_gpg_verify_accepts_the_signature(signed_release, keyring):
    _, folder = signed_release
    result = gpg_verify(folder, keyring)
    assert "Good signature" in result.stderr + result.stdout, result.stderr


def test_one_changed_byte_in_sha256sums_fails_gpg_verify(tampered_sums, keyring):
    assert (tampered_sums / "SHA256SUMS.asc").stat().st_size > 0
    assert gpg_verify(tampered_sums, keyring).returncode != 0


def release_in(tree, out, *args, env=None):
    """tree's release.sh with --out OUT and args: (its status, its standard error)."""
    result = subprocess.run([tree / "scripts/release.sh", "--out", out, *args], cwd=tree,
                            env=env, capture_output=True, text=True, stdin=subprocess.DEVNULL)
    return result.returncode, result.stderr


def copy_tree(tree, to):
    """A copy of an unpacked source tree without the build folders a check may have left."""
    shutil.copytree(tree, to, symlinks=True,
                    ignore=lambda folder, names: [n for n in names if n.startswith("build")]
                    if folder == str(tree) else [])
    return to


def clone_of_head(repo, to):
    subprocess.run(["git", "clone", "-q", "--no-hardlinks", repo, to], check=True,
                   capture_output=True)
    head = subprocess.run(["git", "rev-parse", "HEAD"], cwd=repo, capture_output=True, text=True,
                          check=True).stdout.strip()
    subprocess.run(["git", "-C", to, "checkout", "-q", "--detach", head], check=True)
    return to


def checkout(repo, tarball, scratch):
    """A clone of this commit stands for a checkout."""
    return clone_of_head(repo, scratch / "clone")


def unpacked_tarball(repo, tarball, scratch):
    return copy_tree(tarball, scratch / "tarball")


def change_readme(tree):
    with open(tree / "README.md", "a") as readme:
        readme.write("changed\n")


def add_stray_file(tree):
    (tree / "stray.txt").touch()


def remove_file_list(tree):
    # A code host's archive of the commit: the unpacked tarball without its list of files.
    (tree / "source-files.sha256").unlink()


# (id, the tree (None: this one), what is changed in it, its arguments, words its one line
# must hold)
REFUSALS = [
    ("a-key-not-in-the-keyring", None, None, ["--sign", "no-such-key@example.invalid"],
     "no secret key"),
    ("a-changed-file-in-a-checkout", checkout, change_readme, [], "not clean"),
    ("an-untracked-file-in-a-checkout", checkout, add_stray_file, [], "not clean"),
    ("a-changed-file-in-an-unpacked-tarball", unpacked_tarball, change_readme, [],
     "not those of the tarball"),
    ("an-archive-of-a-commit-without-its-file-list", unpacked_tarball, remove_file_list, [],
     "cannot be checked"),
]


@pytest.mark.parametrize("make_tree, change, args, words",
                         [case[1:] for case in REFUSALS], ids=[case[0] for case in REFUSALS])
def test_release_sh_refuses_in_one_line_with_status_1_and_writes_nothing(
        repo, kind, tarball_tree, keyring, names, scratch, make_tree, change, args, words):
    if make_tree is checkout and kind != "git":
        pytest.skip(f"a clone of this commit stands for a checkout: this tree is a {kind}")
    tree = repo if make_tree is None else make_tree(repo, tarball_tree, scratch)
    if change is not None:
        change(tree)
    status, err = release_in(tree, scratch / "refused", *args, env=keyring.env)
    assert (status, len(err.splitlines())) == (1, 1), err
    assert words in err
    assert not (scratch / "refused" / names.version).exists()


def test_a_version_released_with_other_contents_stops_it_and_stays(first_release, tarball_tree,
                                                                   tampered_sums, names, scratch):
    # The first release's folder with one checksum changed must stay exactly as it was.
    again = scratch / "again" / names.version
    shutil.copytree(first_release.folder, again)
    shutil.copyfile(tampered_sums / "SHA256SUMS", again / "SHA256SUMS")
    status, err = release_in(tarball_tree, scratch / "again")
    assert (status, len(err.splitlines())) == (1, 1), err
    assert "already released with different contents" in err
    assert (again / "SHA256SUMS").read_bytes() == (tampered_sums / "SHA256SUMS").read_bytes()
