"""./play.sh and ./test.sh, each on a new machine of its own, as a newcomer runs them."""

# A new machine installs the packages and builds the game before the window can show.
INSTALL_AND_BUILD_S = 1800
# Every stage on a new machine; CI allows 90 minutes for the whole run.
WHOLE_TEST_S = 75 * 60


def test_play_sh_opens_its_640_by_480_window_and_ends_on_the_esc_release(
        new_machine, x_display, note):
    game = new_machine("./play.sh", display=x_display)
    window = game.find_window(INSTALL_AND_BUILD_S)
    note("new machines", f"./play.sh: the window Form1 after {game.seconds_in_root():.0f} s "
                         "in the root")
    assert x_display.client_size(window) == (640, 480)
    game.press_escape(window)
    assert game.wait_exit(60) == 0


def test_test_sh_passes_every_stage(new_machine, note):
    run = new_machine("./test.sh")
    status = run.wait_exit(WHOLE_TEST_S)
    note("new machines", f"./test.sh: status {status} after {run.seconds_in_root():.0f} s "
                         "in the root")
    assert status == 0, f"./test.sh on a new machine: status {status}; its end:\n{run.log(30)}"
