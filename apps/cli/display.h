#pragma once
// Choosing the window system before the application object exists.

namespace cli {

// Sets the offscreen platform unless the user chose one.
void preferOffscreen();
// True when a window can be shown: a platform was chosen, or a display is there.
bool canShowWindows();
// True when the platform in use puts windows where a person sees them: not offscreen, not minimal. Once
// the application object exists.
bool platformShowsWindows();

} // namespace cli
