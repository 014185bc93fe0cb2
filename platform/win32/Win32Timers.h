// The message-driven timers over SetTimer: Windows sends WM_TIMER only when the queue is
// otherwise empty and never more than one pending, so ticks are not queued or caught up.
#pragma once

class TForm;
class TTimer;

// Arms every enabled timer that is not running and re-arms one whose interval changed;
// stops one that was disabled. Called once the main form is shown, then after every message.
void SyncTimers();
// Stops and forgets every timer of a form that is going away.
void UnregisterTimersOf(const TForm* Owner);
// Stops every timer, when the message loop has ended.
void StopTimers();
