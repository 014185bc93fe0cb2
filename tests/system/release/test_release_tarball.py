"""The source tarball: this tree's files under maze-VERSION/ and their manifest, and the
source facts it carries."""
import subprocess
import tarfile

from harness.release_runs import source_info


def git_lines(repo, *args, **run_args):
    return subprocess.run(["git", *args], cwd=repo, capture_output=True, text=True, check=True,
                          **run_args).stdout.splitlines()


def tree_files(repo, kind, scratch):
    """The files a release of this tree must hold."""
    if kind == "git":
        # The snapshot's files: tracked or untracked, but not those deleted from the work tree.
        listed = set(git_lines(repo, "ls-files", "--cached", "--others", "--exclude-standard"))
        return listed - set(git_lines(repo, "ls-files", "--deleted"))
    if kind == "tarball":
        return {line[66:] for line in (repo / "source-files.sha256").read_text().splitlines()}
    # An archive: every file but those .gitignore leaves out, as git check-ignore reads it.
    subprocess.run(["git", "init", "-q", "--bare", scratch / "ignore.git"], check=True)
    found = subprocess.run(["find", ".", "-type", "f", "-printf", "%P\\n"], cwd=repo,
                           capture_output=True, text=True, check=True).stdout
    verdicts = git_lines(repo, f"--git-dir={scratch / 'ignore.git'}", "--work-tree=.",
                         "-c", "core.excludesFile=/dev/null", "check-ignore", "--stdin", "-n",
                         "-v", input=found)
    return {line[len("::\t"):] for line in verdicts if line.startswith("::\t")}


def test_the_tarball_holds_exactly_this_trees_files_and_their_manifest(first_release, names,
                                                                       repo, kind, scratch):
    with tarfile.open(first_release.folder / names.tarball) as tar:
        listing = sorted(member.name for member in tar.getmembers() if not member.isdir())
    expected = sorted(f"maze-{names.version}/{name}"
                      for name in tree_files(repo, kind, scratch) | {"source-files.sha256"})
    assert listing == expected


def test_its_source_files_sha256_verifies_every_file_of_the_unpacked_tarball(tarball_tree):
    result = subprocess.run(["sha256sum", "--quiet", "--strict", "-c", "source-files.sha256"],
                            cwd=tarball_tree, capture_output=True, text=True)
    assert result.returncode == 0, result.stdout + result.stderr


def test_its_source_info_holds_a_commit_and_the_source_date_epoch(tarball_tree, epoch):
    assert source_info(tarball_tree, "kind") == "tarball"
    assert source_info(tarball_tree, "epoch") == epoch
