"""The running game in Firefox ESR as a player drives it (tests/web/firefox/live.js), judged
against maze-capture as in Chromium."""


def test_firefox_held_right_arrow_walks_as_maze_capture_r40(firefox_step, right_walk_end, note):
    play = firefox_step("play")
    note("firefox: ticks per second while playing", f"{play['ticksPerSecond']:.1f}")
    assert tuple(play["walked"]) == right_walk_end, f"from {play['start']}"
    assert play["walked"][0] > play["start"][0]


def test_firefox_esc_release_ends_the_game_and_play_again_starts_a_new_one(firefox_step,
                                                                           capture):
    count, state, since_load = firefox_step("play")["again"]
    # The timer runs at most one tick in 10 ms since the page's load: a count carried on from
    # the old game cannot fit.
    assert count <= since_load / 10 + 1, f"ticks {count} {since_load:.0f} ms after the load"
    assert state == capture(count, "", 1)[3], f"after {count} ticks"


def test_firefox_level_2_equals_maze_capture_level_2(firefox_step, capture):
    count, state, _ = firefox_step("level2")
    assert state == capture(count, "", 2)[3], f"after {count} ticks"


def test_firefox_controller_dpad_right_walks_as_the_held_right_arrow(firefox_step,
                                                                    right_walk_end):
    pad = firefox_step("controller")
    assert tuple(pad["walked"]) == right_walk_end, f"from {pad['start']}"


def test_firefox_touch_down_walks_a_slide_onto_end_lets_go_and_a_press_on_end_ends(firefox_step):
    touched = firefox_step("touch")
    assert touched["slid"][1] > touched["start"][1], "the finger on the down arrow walked"
    assert touched["stopped"], "slid onto End, the player stops"
    assert not touched["endedBySlide"], "lifted on End after a slide, the game still runs"
    assert touched["endedByPress"], "a press and lift on End ends the game"


def test_firefox_reload_after_a_first_visit_plays_with_the_server_gone(firefox_step):
    assert firefox_step("offline").get("reloaded") is True
