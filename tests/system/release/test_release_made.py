"""The release rebuilt by someone else: made from this tree with a stale object planted in
build-package/, then again out of its own source tarball elsewhere, in another environment;
both must be the same bytes, and the stale object must not reach the package."""
import filecmp
import shutil
import subprocess

DIFFOSCOPE_LINES = 60


def test_the_tools_the_checks_use_are_installed():
    tools = ["diffoscope", "gpg", "gpgconf", "unzip", "lintian", "dpkg-deb",
             "x86_64-w64-mingw32-objdump", "qemu-aarch64-static", "wine", "xdotool", "import"]
    assert [tool for tool in tools if not shutil.which(tool)] == []


def test_build_package_holds_a_stale_object_that_make_kept(stale_object):
    # util/UUtils.cpp's object, compiled from another source and newer than its own.
    assert stale_object.held, stale_object.why


def test_the_release_of_this_tree_is_made(first_release, kind, note):
    note("the release", f"release of this {kind} tree made in {first_release.run.seconds} s: "
                        f"{first_release.run.head()}")
    assert first_release.folder.is_dir()


def test_the_same_release_is_made_from_its_source_tarball_elsewhere(second_release,
                                                                    tarball_tree, note):
    release, environment = second_release
    note("the release", f"the same release from its source tarball, from scratch in "
                        f"'{tarball_tree}', TZ=NPT-5:45, LC_ALL=C.UTF-8, umask 077, "
                        f"{environment}: {release.run.seconds} s")
    assert release.folder.is_dir()


def diffoscope_summary(first, second, names):
    lines = []
    for name in names.files:
        if name == "SHA256SUMS" or filecmp.cmp(first / name, second / name, shallow=False):
            continue
        result = subprocess.run(["timeout", "600", "diffoscope", "--no-progress", "--text", "-",
                                 first / name, second / name], capture_output=True, text=True)
        lines.append(f"diffoscope {name} (first {DIFFOSCOPE_LINES} lines):")
        lines += (result.stdout + result.stderr).splitlines()[:DIFFOSCOPE_LINES]
    return "\n".join(lines)


def test_both_builds_sha256sums_are_the_same_bytes(first_release, second_release, names, note):
    first, second = first_release.folder, second_release[0].folder
    for label, folder in (("first", first), ("second", second)):
        note("the release", f"SHA256SUMS of the {label} build:")
        for line in (folder / "SHA256SUMS").read_text().splitlines():
            note("the release", f"  {line}")
    same = (first / "SHA256SUMS").read_bytes() == (second / "SHA256SUMS").read_bytes()
    assert same, diffoscope_summary(first, second, names)


def test_the_amd64_package_is_the_clean_builds_despite_the_stale_object(first_release,
                                                                         second_release, names):
    first, second = first_release.folder / names.deb, second_release[0].folder / names.deb
    assert first.read_bytes() == second.read_bytes()
