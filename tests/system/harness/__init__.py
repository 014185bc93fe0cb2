"""What the system checks share: waits, processes, the X display, the game, frames."""
